// Templates that read persons, on the report fixture: the person and
// life-event values, the photos and the path macros of tree texts, and what
// the publication filter lets through.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/image_codec.h"
#include "app/translate.h"
#include "model/publicatie_filter.h"
#include "persoon_tags_proef.h"
#include "platform/file_io.h"
#include "settings/configuratie.h"

namespace {

using fixtures::Familie;
using fixtures::RapportFamilie;
using persoon_tags_proef::RapportProef;
using persoon_tags_proef::Uitkomst;

// Runs short templates on one shared family tree and compares the log, the error count and the
// files written with exact expected values. Each test makes a RapportProef, whose tree serves all
// its runs, while every call of Draai gets an output root of its own and returns what was left in
// it. The settings, the picture codec and the injected write fault are global: a test that changes
// one must put it back, through FilterAan or by hand, or later runs see it.
struct Geval {
  const char* naam;
  uint32_t start;
  const char* sjabloon;
  // Compared with the whole log byte for byte, so a sign outside ASCII stands here in its one-byte
  // code, such as \xB1 for the plus-minus sign.
  const char* verwacht;
};

// Each row runs in a new output root, so no row sees files of another. The error count must be 0
// as well, so a template that is meant to report an error does not fit in such a table. The EXPECT
// checks let the remaining rows run after a failure.
void DraaiTabel(RapportProef& proef, const Geval* gevallen, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const Geval& g = gevallen[i];
    const Uitkomst uit = proef.Draai(g.start, g.sjabloon);
    EXPECT_EQ(uit.u.log, g.verwacht) << g.naam;
    EXPECT_EQ(uit.u.fouten, 0) << g.naam;
  }
}

// The publication filter on, masking persons that may not be published
// with the replacement name of the settings.
class FilterAan {
 public:
  // The settings are copied in the initialiser list, before the body changes them; a copy taken
  // later would make the destructor put back the filter's own values.
  explicit FilterAan(const char* vervanging) : bewaard_(Configuratie.Voorkeur), scope_(0) {
    VOORKEUR_REC& v = Configuratie.Voorkeur;
    v.PrivacyfilterAan = 1;
    v.PrivacyJaren[0] = 100;
    v.PrivacyJaren[1] = 75;
    v.PrivacyJaren[2] = 0;
    v.PrivacyUitsluiten = 0;
    v.PrivacyAlleenNaam = 0;
    v.PrivacyAanduiding = 1;
    v.PrivacyRapport = 0;
    ZetVeldTekst(v.TekstNietPubliek, vervanging);
  }
  // Puts back the whole settings record, the replacement name included. This body runs before the
  // members are destroyed, so the settings are restored before scope_ ends.
  ~FilterAan() { Configuratie.Voorkeur = bewaard_; }
  // A copy would write its saved settings back a second time, at its own end.
  FilterAan(const FilterAan&) = delete;
  FilterAan& operator=(const FilterAan&) = delete;

 private:
  VOORKEUR_REC bewaard_;
  PrivacycontroleScope scope_;
};

// A quoted list picks a word by the value of the tag: _SEX gives "man" for M, "vrouw" for V and
// "onbekend" for ?. With "n;j" the first word means no and the second yes, so _MALE followed by
// _FEMA gives "nj" for a woman.
TEST(PersoonTags, PersonAndLifeEventValues) {
  RapportProef proef;
  // Gerrit's age runs to his death: born about 1900 and dead on 03-03-1950 gives 50, with a sign
  // before it because the birth is not exact. Draai fixes today at 1 January 2026, so that an age
  // counted to the present stays the same.
  const Geval kGevallen[] = {
      {"names and code", Familie::kMaria, "_CODEINTE/_NAME/_NAMEFIRS/_NAMEPREF/_SURN/_CODE/",
       "2/Maria/Maria/de/Vries//"},
      {"sex without and with words", Familie::kPieter, "_SEX _SEX(\"man;vrouw;onbekend\")",
       "M man"},
      {"sex of a woman", Familie::kEls, "_SEX _SEX(\"man;vrouw;onbekend\")", "V vrouw"},
      {"sex not given", RapportFamilie::kOuderOnbekend, "_SEX _SEX(\"man;vrouw;onbekend\")",
       "? onbekend"},
      {"male and female", Familie::kEls, "_MALE(\"n;j\")_FEMA(\"n;j\")", "nj"},
      {"burial kind of a person not deceased", RapportFamilie::kKarel,
       "_BURITYPE(\"b0;b1;b2\") _CREM(\"n;j\") _DEAT(\"n;j\")", "b0 n n"},
      {"burial kind of a deceased person", RapportFamilie::kGerrit,
       "_BURITYPE(\"b0;b1;b2\") _CREM(\"n;j\") _BURI(\"n;j\") _DEAT(\"n;j\")", "b1 j n j"},
      {"baptism place without date", RapportFamilie::kKarel, "_BAPT(\"n;j\") [_BAPTDATE] _BAPTPLAC",
       "j [] Zwolle"},
      {"age from a birth about 1900", RapportFamilie::kGerrit, "[_AGE]", "[\xB1 50]"},
      {"age counted from a baptism", Familie::kAnna, "[_AGE]", "[~ 124]"},
      {"age of a deceased person without dates", RapportFamilie::kOuderOnbekend, "[_AGE]", "[]"},
      {"age at a tag's date", Familie::kJan, "[_AGE(_DEATDATE)] [_AGE(_BAPTDATE)]", "[70] []"},
      {"age with a parameter that is no tag", Familie::kJan, "[_AGE(\"x\")]", "[]"},
      {"birth and death records", RapportFamilie::kGerrit,
       "_BIRTTIME/_BIRTLENG/_BIRTWEIG/_BIRTSOUR/_BIRRDATE/_BIRRSOUR/_BAPTSOUR/_BIRTPLAC\n"
       "_DEATTIME/_DEATCAUS/_DEATSOUR/_DEARDATE/_DEARSOUR/_BURISOUR/_CREMSOUR/_DEATDATE",
       "10:30/51/3500/familiebijbel/02-06-1900/geboorteakte 12/doopboek/Kampen\n"
       "23:05/tyfus/overlijdensakte 7/04-03-1950/aangifte 7/crematieregister/crematieregister/"
       "03-03-1950"},
      {"missing birth and death records", Familie::kPieter,
       "[_BIRTTIME][_BIRTWEIG][_BIRTSOUR][_DEATCAUS][_DEARDATE][_BURISOUR]", "[][][][][][]"},
      {"flags", Familie::kLevenloos, "_STIL(\"n;j\")_CHILLESS(\"n;j\")_RELALESS(\"n;j\")", "jnn"},
      {"private mark in the default privacy mode", Familie::kJan, "_PRIV(\"n;j\")", "n"},
      {"link as a test and as a text", Familie::kPieter,
       "_LINK?_BEGI\nja\n_ELSE\nnee\n_END\n[_LINK]", "nee\n[smit_pieter_5.txt]"},
      {"protected parts not shown", Familie::kPieter, "_PREFPROT(\"n;j\")", "n"},
      {"photo values", Familie::kPieter, "_PHOTTITL/_PHOTHEIG/_PHOTWIDT",
       "Pieter <aan> zee/100/100"},
      {"no photo", Familie::kTom, "[_PHOT][_PHOTTITL]", "[][]"},
  };
  // The size is taken here, where kGevallen is still an array; inside DraaiTabel it is only a
  // pointer.
  DraaiTabel(proef, kGevallen, std::size(kGevallen));
}

TEST(PersoonTags, ANoteCopiesTheFilesOfItsPathMacrosOnce) {
  RapportProef proef;
  const Uitkomst uit = proef.Draai(RapportFamilie::kGerrit, "_NOTE\n_NOTE");
  EXPECT_EQ(uit.u.log, "Akte: \"\\akte gerrit.txt\"  & meer\nAkte: \"\\akte gerrit.txt\"  & meer");
  // The list also names the output folder itself, with a slash at its end. A second copy under
  // another name would show up here as an extra entry.
  EXPECT_EQ(uit.u.bestanden, (std::vector<std::string>{"7/", "7/akte gerrit.txt"}));
  // A missing file makes at() throw, so it fails the test instead of comparing as empty text.
  EXPECT_EQ(uit.inhoud.at("7/akte gerrit.txt"), "akte");
}

// An empty replacement gives "[//19]" and "N.N." gives "[N.N.//19]": the surname never falls back
// to the real one, the first name stays empty and the internal code is still shown.
TEST(PersoonTags, AMaskedSurnameIsTheReplacementNameEvenWhenEmpty) {
  RapportProef proef;
  for (const char* vervanging : {"", "N.N."}) {
    // Made anew in each pass, so the real settings are back before the next replacement name is
    // set.
    FilterAan filter(vervanging);
    const Uitkomst uit = proef.Draai(Familie::kTom, "_CHILBEGI[_SURN/_NAME/_CODEINTE]_CHILEND");
    EXPECT_EQ(uit.u.log, std::string("[") + vervanging + "//19]");
    EXPECT_EQ(uit.u.bestanden, std::vector<std::string>{"7/"});
  }
}

// Counts the pictures decoded and written: a BMP is placed by writing it
// again as JPEG.
class TelCodec : public ImageCodec {
 public:
  // Reads no file: the size is the same for any path, which is where the height of 30 in the
  // expected log comes from.
  bool Size(const std::string&, int& b, int& h) override {
    b = 40;
    h = 30;
    return true;
  }
  bool Decode(const std::string&, Beeld& beeld) override {
    beeld.breedte = 40;
    beeld.hoogte = 30;
    // Three bytes for each pixel, 40 * 30 * 3 = 3600, so the buffer agrees with the width and
    // height above.
    beeld.rgb.assign(40 * 30 * 3, 0);
    return true;
  }
  bool EncodeJpeg(const Beeld&, const std::string& pad, int) override {
    ++geschreven;
    // A real file must appear at this path, since the test also checks the list of files in the
    // output root.
    std::ofstream(pad, std::ios::binary) << "jpeg";
    return true;
  }
  int geschreven = 0;
};

TEST(PersoonTags, APhotoIsPlacedOncePerRunOutsideALoop) {
  RapportProef proef;
  TelCodec codec;
  // The global pointer now refers to a local object, so it has to be cleared before this test
  // returns.
  SetImageCodec(&codec);
  const Uitkomst uit =
      proef.Draai(RapportFamilie::kGerrit, "_PHOT _PHOT _PHOTBEGI\n_PHOT _PHOTHEIG\n_PHOTEND");
  SetImageCodec(nullptr);
  EXPECT_EQ(uit.u.log, "gerrit.jpg gerrit.jpg gerrit.jpg 30\n");
  // Three uses of _PHOT, two outside the loop and one inside it, share a single written file.
  EXPECT_EQ(codec.geschreven, 1);
  EXPECT_EQ(uit.u.bestanden, (std::vector<std::string>{"7/", "7/gerrit.jpg"}));
}

// A picture that is missing, refused or whose copy fails is named in the
// log and not in the report, and has no size.
TEST(PersoonTags, APictureThatIsNotCopiedIsLoggedAndLeftOut) {
  RapportProef proef;
  const std::string map = proef.fam.MateriaalMap();
  // The expected log below depends on this file being gone, so the test stops here if it cannot be
  // removed.
  ASSERT_TRUE(std::filesystem::remove(map + "pieter.png"));
  // The fault is set on the safe name in the output folder, while the source "a b.jpg" stays
  // readable; this makes the copy fail and not the lookup. The log names the source.
  platform::InjectFault(platform::FaultOp::Write, "/7/a_b.jpg");
  // _PHOT stands on the second template line, hence "regel 2". The message ends with a line break
  // in the middle of the bracketed text, and the empty name and sizes leave only "//]" after it.
  const Uitkomst uit =
      proef.Draai(Familie::kPieter, "_PHOTBEGI\n[_PHOT/_PHOTHEIG/_PHOTWIDT]\n_PHOTEND");
  platform::ClearFaults();
  // A file missing in the material folder and beside the tree is named in
  // the material folder.
  EXPECT_EQ(uit.u.log, "[Materiaal niet gekopieerd: " + map +
                           "a b.jpg, op regel 2 van proef.hsj\n//]\n"
                           "[Materiaal niet gekopieerd: " +
                           map + "pieter.png, op regel 2 van proef.hsj\n//]\n");
  // The failed write leaves no partial file behind.
  EXPECT_EQ(uit.u.bestanden, std::vector<std::string>{"7/"});
  // Named without copying: only the picture that is there.
  EXPECT_EQ(proef.Draai(Familie::kPieter, "_PHOTBEGI[_PHOTNOCY]_PHOTEND").u.log, "[a_b.jpg][]");
  // Outside the material folder: refused, before and after the attempt (a
  // size of 0 shows as nothing).
  EXPECT_EQ(proef.Draai(RapportFamilie::kKarel, "[_PHOTHEIG/_PHOTWIDT][_PHOT][_PHOTHEIG/_PHOTWIDT]")
                .u.log,
            "[/][Materiaal niet gekopieerd: " + proef.fam.fam.Map().string() +
                "/buiten.jpg, op regel 1 van proef.hsj\n][/]");
}

// "a b.jpg" and "a_b.jpg" have one safe name; the second picture must not
// overwrite the first.
TEST(PersoonTags, TwoPicturesWithOneSafeNameGetTwoNames) {
  RapportProef proef;
  // Pieter's own pictures come first, then one for each relation, then his first picture again.
  // That last use must give "a_b.jpg" once more and not a third name, so a name belongs to the
  // source file and not to the moment of use.
  const Uitkomst uit = proef.Draai(
      Familie::kPieter, "_PHOTBEGI\n_PHOT\n_PHOTEND\n_RELABEGI\n[_PHOT]\n_RELAEND\n_PHOT");
  EXPECT_EQ(uit.u.log, "a_b.jpg\npieter.png\n[a_b_2.jpg]\n[]\na_b.jpg");
  // The contents tell the two sources apart, which the names alone could not.
  EXPECT_EQ(uit.inhoud.at("7/a_b.jpg"), "jpeg van Pieter");
  EXPECT_EQ(uit.inhoud.at("7/a_b_2.jpg"), "jpeg van Els");
  EXPECT_EQ(uit.inhoud.at("7/pieter.png"), "png van Pieter");
}

// The output folder is the run's own: placing a photo sets neither the
// report folder of the settings nor the run's root.
TEST(PersoonTags, APhotoChangesNoSettingAndNoRunParameter) {
  RapportProef proef;
  const std::string map = Configuratie.Voorkeur.RapportMap.Pad();
  std::string root;
  const Uitkomst uit = proef.Draai(Familie::kPieter, "_PHOT", "TXT",
                                   [&](ExportResultaten& res) { root = res.data_map; });
  EXPECT_EQ(uit.u.log, "a_b.jpg");
  EXPECT_EQ(Configuratie.Voorkeur.RapportMap.Pad(), map);
  EXPECT_EQ(uit.u.bestanden, (std::vector<std::string>{"7/", "7/a_b.jpg"}));
}

TEST(RapportPrivacy, TheSameReportWithAndWithoutTheFilter) {
  RapportProef proef;
  const char* sjabloon =
      "_CHILBEGI[_NAMEFIRS _SURN/_BIRTDATE/_BIRTWEIG/_FACTBEGI _FACTEDUC _FACTEND/_NOTE]_CHILEND";
  // This run has to come first, because the filter set below stays on until the test ends.
  EXPECT_EQ(proef.Draai(Familie::kTom, sjabloon).u.log,
            "[Noor Smit/01-01-2000/3100/ rechten /<NT><script>x</script></NT>]");
  FilterAan filter("N.N.");
  // The empty first name leaves the space before "N.N.". Birth date, weight, facts and note are
  // all empty, so only their four slashes remain; the fact loop does not even give its own spaces.
  EXPECT_EQ(proef.Draai(Familie::kTom, sjabloon).u.log, "[ N.N.////]");
}

// "<NT>" switches escaping off only in the template's own text.
TEST(RapportPrivacy, MarkupInATreeTextIsEscapedWhole) {
  RapportProef proef;
  EXPECT_EQ(proef.Draai(RapportFamilie::kNoor, "_NOTE", "HTML").u.log,
            "&lt;NT&gt;&lt;script&gt;x&lt;/script&gt;&lt;/NT&gt;");
  EXPECT_EQ(proef.Draai(RapportFamilie::kNoor, "_NOTE", "XML").u.log,
            "&#60;NT&#62;&#60;script&#62;x&#60;/script&#62;&#60;/NT&#62;");
  // The markers in the template's own word list vanish and let the bold tag through, while the
  // angle brackets in the photo title, which comes from the tree, are escaped in the same line.
  EXPECT_EQ(
      proef.Draai(Familie::kPieter, "_SEX(\"<NT><b>m</b></NT>;v;o\") _PHOTTITL", "HTML").u.log,
      "<b>m</b> Pieter &lt;aan&gt; zee");
}

TEST(RapportPrivacy, FilesOutsideTheirFolderAreNotCopied) {
  RapportProef proef;
  const Uitkomst uit = proef.Draai(RapportFamilie::kKarel, "_NOTE/_PHOT/_PHOTTITL");
  EXPECT_EQ(uit.u.bestanden, std::vector<std::string>{"7/"});
  const std::string map = proef.fam.MateriaalMap();
  // The note keeps both paths in its text although neither file is copied, and only link.txt gets
  // a message. The photo's title is still given after its file was refused.
  EXPECT_EQ(uit.u.log, "Materiaal niet gekopieerd: " + map +
                           "link.txt, op regel 1 van proef.hsj\n"
                           "Zie \"\\..\\..\\secret.txt\" en \"\\link.txt\"/"
                           "Materiaal niet gekopieerd: " +
                           proef.fam.fam.Map().string() +
                           "/buiten.jpg, op regel 1 van proef.hsj\n/buiten");
  // A refused file is logged but does not count as a template error.
  EXPECT_EQ(uit.u.fouten, 0);
}

TEST(PersoonTags, TheMessagesAreInTheTranslationTable) {
  Translate engels;
  ASSERT_TRUE(
      engels.Load(HELMROD_SOURCE_DIR "/data/Helmrod sjablonen/Language Helmrod/english.atr", ""));
  // A text that comes back unchanged is taken as absent from the table, so a translation equal to
  // the Dutch text would fail here too.
  for (const char* tekst : {"Materiaal niet gekopieerd: ", "_RELAINT zonder geldige relatie",
                            "_RELAPLAC zonder geldige relatie", "_RELANOTE zonder geldige relatie",
                            "_MARL zonder geldige relatie", "_MARC zonder geldige relatie",
                            "_MARCDATE zonder geldige relatie", "_MARCPLAC zonder geldige relatie",
                            "_MARCSOUR zonder geldige relatie"})
    EXPECT_NE(engels.Tekst(tekst), tekst) << tekst;
}

}  // namespace
