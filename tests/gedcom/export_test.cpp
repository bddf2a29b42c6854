// The GEDCOM export of the family fixture and of small changes to it: the
// golden files, a table of edge cases, and the pointer check of every file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/datum.h"
#include "app/tekenvouw.h"
#include "export_hulp.h"
#include "model/personen.h"
#include "model/publicatie_filter.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "records/archive.h"
#include "records/codes.h"
#include "records/feit.h"
#include "records/geboorte.h"
#include "records/huwelijk.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "store/stamboom_header.h"
#include "store/txt_file.h"

namespace {

using export_hulp::AllePersonen;
using export_hulp::ControleerPointers;
using export_hulp::Exporteer;
using export_hulp::Record;
using export_hulp::Regels;
using export_hulp::Tel;
using fixtures::Familie;
using gedcom::ExportOpties;
using gedcom::UitvoerSet;

// Month and day may be left out and then go in as 0, which gives a date of less precision: D(1940)
// holds a year alone, while D(1923, 8, 1) comes out of the export as "1 AUG 1923".
uint32_t D(int jaar, int maand = 0, int dag = 0) {
  return Datum::Maak(jaar, maand, dag).GetWaarde();
}

// Changes one person the way the store expects it: the record is copied out of the index, w works
// on a second copy, and SavePersoon gets both the old and the new state. A failed ASSERT leaves
// only this helper, so the calling test runs on with a recorded failure.
void WijzigPersoon(Familie& f, uint32_t id, const std::function<void(PERSOON&)>& w) {
  const PERSOON* p = f.Index().FindPersoon(id);
  ASSERT_NE(p, nullptr);
  const PERSOON_REC oud = f.Index().Kopie(*p);
  PERSOON_REC nieuw = oud;
  w(nieuw.persoon);
  ASSERT_TRUE(f.Boom().SavePersoon(oud, nieuw, false));
}

// Reads the stored relation first, so that the fields w leaves alone keep the fixture's values
// when the whole record is written back. The relation is looked up by its id together with both
// partners, so a and b must be the two partners of that relation.
void WijzigRelatie(Familie& f, uint32_t relatie, uint32_t a, uint32_t b,
                   const std::function<void(HUWELIJK&)>& w) {
  HUWELIJK h{};
  f.Boom().GetHuwelijk(relatie, a, b, h);
  w(h);
  ASSERT_TRUE(f.Boom().UpdateHuwelijk(h));
}

// Adds a new fact to a person. Owner and kind are filled in before w runs, so a callback sets only
// the fields its case is about, and an empty callback gives a fact without any text.
void Feit(Familie& f, uint32_t persoon, int soort, const std::function<void(FEIT&)>& w) {
  FEIT feit;
  feit.personId = persoon;
  feit.type = soort;
  w(feit);
  ASSERT_TRUE(f.Boom().AddFeit(persoon, feit));
}

// Texts that the four sets hold differently, and a note that tries to
// start a record of its own.
void VoegBijzondereTekstenToe(Familie& f) {
  // The bytes are Windows-1252: F6 is an o with umlaut and 80 the euro sign, so each output set
  // has to treat them in its own way. The single @ must come out doubled, and the text after the
  // CR LF looks like the first line of an INDI record.
  WijzigPersoon(f, Familie::kJan, [&](PERSOON& p) {
    p.note =
        f.Tekst(kPoolNotitie, "Smid in K\xF6ln, 1 \x80 per dag; e-mail jan@smit\r\n0 @X@ INDI");
    p.birthPlace = f.Tekst(kPoolPlaats, "'s-Hertogenbosch");
  });
}

// ---- golden files ----

struct GoudenGeval {
  // Name of a file in tests/gedcom/data. The instantiation below also cuts the test's name out of
  // it, so it has to start with "export_familie_" and end in ".ged".
  const char* bestand;
  UitvoerSet set;
  bool uitbreidingen;
};

class Gouden : public ::testing::TestWithParam<GoudenGeval> {};

// Compares a whole export, byte for byte, with a stored file. The submitter is filled in
// completely and carries an accented letter in its name, so the SUBM record passes through the
// set's conversion as well. Exporteer has by then also compared the same export written in parts.
TEST_P(Gouden, FamilyFixtureMatchesItsGoldenFile) {
  const GoudenGeval& g = GetParam();
  Familie f;
  VoegBijzondereTekstenToe(f);
  ExportOpties opties;
  opties.set = g.set;
  opties.uitbreidingen = g.uitbreidingen;
  opties.indiener.naam = "Ren\xE9 Smit";
  opties.indiener.straat = "Kerkstraat 1";
  opties.indiener.postcode = "3511 AA";
  opties.indiener.plaats = "Utrecht";
  opties.indiener.telefoon = "030-1234567";
  opties.indiener.email = "rene@example.org";
  const auto u = Exporteer(f, opties, AllePersonen(f));
  ASSERT_TRUE(u.resultaat.Gereed()) << u.resultaat.reden;
  ControleerPointers(u.bytes);
  // Checks both directions: the UTF-8 file must start with the byte order mark, and a file in one
  // of the other three sets must not.
  EXPECT_EQ(u.bytes.rfind("\xEF\xBB\xBF", 0) == 0, g.set == UitvoerSet::Utf8);

  const std::filesystem::path gouden =
      std::filesystem::path(HELMROD_SOURCE_DIR) / "tests/gedcom/data" / g.bestand;
  // With this environment variable set, the golden file in the source tree is replaced by the new
  // output. The stream is a temporary, closed at the end of the statement, so the comparison below
  // already reads the new file and agrees with it. Only a run without the variable tests against
  // the earlier contents, so look at the difference before keeping a rewritten file.
  if (std::getenv("HELMROD_GOUDEN_SCHRIJVEN") != nullptr) {
    std::ofstream(gouden, std::ios::binary) << u.bytes;
  }
  EXPECT_EQ(u.bytes, gedcom_hulp::LeesBestand(gouden)) << g.bestand;
}

// All four sets run with the extensions on; the fifth case repeats ANSI with them off, so a
// difference between the two ANSI files comes from the extensions alone.
INSTANTIATE_TEST_SUITE_P(
    Export, Gouden,
    ::testing::Values(GoudenGeval{"export_familie_ansi.ged", UitvoerSet::Ansi, true},
                      GoudenGeval{"export_familie_ansel.ged", UitvoerSet::Ansel, true},
                      GoudenGeval{"export_familie_ascii.ged", UitvoerSet::Ascii, true},
                      GoudenGeval{"export_familie_utf8.ged", UitvoerSet::Utf8, true},
                      GoudenGeval{"export_familie_zonder_uitbreidingen.ged", UitvoerSet::Ansi,
                                  false}),
    [](const auto& info) {
      std::string n = info.param.bestand;
      // Cuts off the 15 characters of "export_familie_" and the 4 of ".ged": the 23 characters of
      // "export_familie_ansi.ged" leave 23 - 19 = 4, "ansi". What is left must be unique and hold
      // only letters, digits and underscores, as GoogleTest demands of a test name.
      n = n.substr(15, n.size() - 19);
      return n;
    });

// A path variable whose folder is named in Cyrillic, Polish and Japanese,
// in a note: the UTF-8 export writes the folder with every letter, cut
// into CONC lines of at most 255 bytes only between two letters; ANSI
// writes what it lacks folded, as for a typed letter, and reports each
// letter. Never the marks of the folder's stored form.
TEST(Export, AMacroFolderInAnotherScriptKeepsItsLetters) {
  // The bytes are UTF-8. The literal is broken before the "d" because a hex escape takes every hex
  // digit that follows it: written in one piece, \xB3d would be read as one number too large for a
  // char.
  const std::string naam =
      "\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B "
      "\xC5\x81\xC3\xB3"
      "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC";
  for (const UitvoerSet set : {UitvoerSet::Utf8, UitvoerSet::Ansi}) {
    SCOPED_TRACE(static_cast<int>(set));
    Familie f;
    const std::string map = (f.Map() / naam).string();
    // The folder goes into the tree header as path variable 1, which the note below names as
    // $HELMROD1.
    ASSERT_TRUE(StamboomHeader::SetPad(f.Boom().Header().pathVariable1, map));
    // Long enough that the limit falls inside a two-byte letter of the name.
    const std::string lang(248 - (f.Map().string().size() + 2) - 11, 'x');
    // The x's, a space, the scratch folder and a separator fill 248 - 11 = 237 of the 248 bytes
    // that a 255-byte line has left after "1 CONT ". The name gets 11 bytes, and byte 11 is the
    // first half of its sixth Cyrillic letter, so a cut that only counts bytes would split that
    // letter.
    WijzigPersoon(f, Familie::kJan, [&](PERSOON& p) {
      p.note = f.Tekst(kPoolNotitie, "zie $HELMROD1\\foto.jpg\r\n" + lang + " $HELMROD1");
    });
    ExportOpties opties;
    opties.set = set;
    const auto u = Exporteer(f, opties, AllePersonen(f));
    ASSERT_TRUE(u.resultaat.Gereed()) << u.resultaat.reden;
    EXPECT_EQ(u.bytes.find_first_of("\x1E\x1F"), std::string::npos);
    // The folder as the set holds it.
    const std::string inSet =
        set == UitvoerSet::Utf8 ? map : GevouwenProgrammaTekst(platform::PathToMessageText(map));
    const size_t begin = u.bytes.find("1 CONC zie ");
    ASSERT_NE(begin, std::string::npos);
    // The lines of the note; the first in golden bytes.
    std::vector<std::string> regels;
    // The note's lines are those from its first text line up to the first line that is neither
    // CONC nor CONT. There must be three at least: the line with foto.jpg, the CONT line of the
    // second paragraph, and one CONC line or more for what did not fit.
    for (const std::string& r : Regels(u.bytes.substr(begin))) {
      if (r.rfind("1 CONC ", 0) != 0 && r.rfind("1 CONT ", 0) != 0) break;
      regels.push_back(r);
    }
    ASSERT_GE(regels.size(), 3u);
    EXPECT_EQ(regels[0], "1 CONC zie " + inSet + "\\foto.jpg");
    EXPECT_EQ(regels[1].substr(0, 7), "1 CONT ");
    std::string tweede;
    // Starts at 1, so the 255-byte limit is checked for the second paragraph only. Its pieces are
    // joined again without their 7-character prefixes, and the comparison after the loop then
    // shows that no byte was lost, doubled or added at a cut.
    for (size_t i = 1; i < regels.size(); ++i) {
      EXPECT_LE(regels[i].size(), 255u) << i;
      if (i > 1) {
        EXPECT_EQ(regels[i].substr(0, 7), "1 CONC ");
      }
      // Every line whole in its set: no letter cut in two.
      if (set == UitvoerSet::Utf8) {
        // The conversion serves here only as a check of the UTF-8. Cyrillic and Japanese letters
        // are reported as unmapped too, which is expected of Windows-1252; only an entry marked
        // malformed tells of a sequence cut in half.
        const auto fouten = platform::Utf8ToCp1252(regels[i]).unmapped;
        EXPECT_TRUE(std::none_of(fouten.begin(), fouten.end(), [](const platform::Unmapped& m) {
          return m.malformed;
        })) << regels[i];
      }
      tweede += regels[i].substr(7);
    }
    EXPECT_EQ(tweede, lang + " " + inSet);
    if (set == UitvoerSet::Utf8) {
      // The cut fell inside the folder's name, between two letters.
      ASSERT_EQ(regels.size(), 3u);
      const std::string rest = regels[2].substr(7);
      // A rest shorter than the name means that the cut fell inside it; the next check then
      // compares the rest with the tail of the name of that length.
      EXPECT_LT(rest.size(), naam.size());
      EXPECT_EQ(naam.substr(naam.size() - rest.size()), rest);
      EXPECT_TRUE(u.resultaat.tekens.empty());
    } else {
      ASSERT_FALSE(u.resultaat.tekens.empty());
      // U+0414 is the first letter of the folder's name, stored as the bytes D0 94, so the reports
      // follow the order of the text.
      EXPECT_NE(u.resultaat.tekens.front().Tekst(set).find("(U+0414)"), std::string::npos)
          << u.resultaat.tekens.front().Tekst(set);
    }
  }
}

// ASCII is the narrowest of the four sets, so each accented letter added here has to be reported.
// The name is given to Truus and the note to Jan to show that a report carries the pointer of the
// record in which the letter stands: the INDI record for a name, the NOTE record for a note.
TEST(Export, ReportsWhatItWroteAndWhatTheSetCouldNotHold) {
  Familie f;
  VoegBijzondereTekstenToe(f);
  WijzigPersoon(f, Familie::kTruus,
                [&](PERSOON& p) { p.givenNames = f.Tekst(kPoolVoornaam, "Zo\xEB"); });
  ExportOpties opties;
  opties.set = UitvoerSet::Ascii;
  const auto u = Exporteer(f, opties, AllePersonen(f));
  ASSERT_TRUE(u.resultaat.Gereed());
  // This counts the persons written and is not the highest id: Truus is one of the 17 and has the
  // pointer @I18@.
  EXPECT_EQ(u.resultaat.personen, 17u);
  EXPECT_EQ(u.resultaat.families, 4u);
  EXPECT_EQ(u.resultaat.notities, 2u);
  EXPECT_EQ(u.resultaat.Kop(), "GEDCOM export gereed");
  // The diaeresis of Truus's name, then the umlaut and the euro sign of
  // Jan's note.
  ASSERT_EQ(u.resultaat.tekens.size(), 3u);
  EXPECT_EQ(u.resultaat.tekens[0].teken, 0xEB);
  EXPECT_EQ(u.resultaat.tekens[0].wie, "@I" + std::to_string(Familie::kTruus) + "@");
  EXPECT_EQ(u.resultaat.tekens[1].teken, 0xF6);
  // The report holds the Windows-1252 byte as the tree stores it, 0x80 for the euro sign, and not
  // the Unicode number 0x20AC.
  EXPECT_EQ(u.resultaat.tekens[2].teken, 0x80);
  EXPECT_EQ(u.resultaat.tekens[1].wie,
            "@N" + std::to_string(f.Index().FindPersoon(Familie::kJan)->note) + "@");
}

TEST(Export, TreeTextReachesTheFileOnlyAsContinuationLines) {
  Familie f;
  VoegBijzondereTekstenToe(f);
  const auto u = Exporteer(f, ExportOpties{}, AllePersonen(f));
  const auto regels = Regels(u.bytes);
  const std::string n = std::to_string(f.Index().FindPersoon(Familie::kJan)->note);
  const auto note = Record(regels, "0 @N" + n + "@ NOTE");
  // Three lines: the record's own first line, then one for each of the two lines of the note.
  // Every @ in the text is doubled, so "@X@" cannot be read as a pointer.
  ASSERT_EQ(note.size(), 3u);
  EXPECT_EQ(note[1], "1 CONC Smid in K\xF6ln, 1 \x80 per dag; e-mail jan@@smit");
  EXPECT_EQ(note[2], "1 CONT 0 @@X@@ INDI");
  // Tel compares whole lines, so the CONT line that contains nearly the same text does not count
  // here.
  EXPECT_EQ(Tel(regels, "0 @X@ INDI"), 0u);
}

// A text's sort form is the text it links to: "Smit" sorted as "Smid"
// writes its AS line; "Smid", only the sort form of another, writes none.
TEST(Export, ASortFormGoesWithTheTextThatLinksToIt) {
  Familie f;
  TxtFile* achternamen = f.Boom().Pool(PoolSlot(kPoolAchternaam));
  const uint32_t smit = f.Index().FindPersoon(Familie::kJan)->surname;
  // The link runs from "Smit" to "Smid". Henk gets "Smid" itself as his surname, so one export
  // shows both ends of the link, and the last check shows that it is not followed backwards.
  ASSERT_TRUE(achternamen->SetLink(smit, f.Tekst(kPoolAchternaam, "Smid"), true));
  WijzigPersoon(f, Familie::kHenk,
                [&](PERSOON& p) { p.surname = f.Tekst(kPoolAchternaam, "Smid"); });
  const auto regels = Regels(Exporteer(f, ExportOpties{}, AllePersonen(f)).bytes);
  const auto jan = Record(regels, "0 @I" + std::to_string(Familie::kJan) + "@ INDI");
  const auto naam = std::find(jan.begin(), jan.end(), "1 NAME Jan/Smit/");
  ASSERT_NE(naam, jan.end());
  // The sort line must follow its NAME line directly, because a level 2 line belongs to the level
  // 1 line before it. Both iterators are checked before they are read, since either may be the end
  // of the record.
  ASSERT_NE(naam + 1, jan.end());
  EXPECT_EQ(*(naam + 1), "2 _SURNAS Smid");
  const auto henk = Record(regels, "0 @I" + std::to_string(Familie::kHenk) + "@ INDI");
  EXPECT_EQ(Tel(henk, "2 _SURNAS Smid"), 0u);
  EXPECT_EQ(Tel(regels, "2 _SURNAS Smit"), 0u);
}

// Here the empty list goes straight to the exporter and means nobody, unlike an empty list from a
// case of the table below, which the Rand test replaces by all persons. The SUBM record is written
// even though no detail of the submitter is filled in.
TEST(Export, EmptyListGivesHeadSubmitterAndTrailerOnly) {
  Familie f;
  const auto u = Exporteer(f, ExportOpties{}, {});
  ASSERT_TRUE(u.resultaat.Gereed());
  const auto regels = Regels(u.bytes);
  ASSERT_FALSE(regels.empty());
  EXPECT_EQ(regels.front(), "0 HEAD");
  EXPECT_EQ(regels.back(), "0 TRLR");
  for (const std::string& r : regels) {
    if (r.rfind("0 ", 0) == 0) {
      EXPECT_TRUE(r == "0 HEAD" || r == "0 @U1@ SUBM" || r == "0 TRLR") << r;
    }
  }
}

// ---- the file name ----

TEST(ExportNaam, GedIsAddedUnlessTheNameEndsInIt) {
  // The ending counts in any mix of capitals, must be the whole last ending (".gedcom" gets ".ged"
  // behind it), and is not looked for in a folder's name. The folder for material is made from the
  // name as typed: "/a/boom.txt" gives "/a/boom.txt (Materiaal)" and not "/a/boom.txt.ged
  // (Materiaal)".
  struct {
    const char* getypt;
    const char* bestand;
    const char* map;
  } gevallen[] = {
      {"/a/boom", "/a/boom.ged", "/a/boom (Materiaal)"},
      {"/a/boom.GeD", "/a/boom.GeD", "/a/boom.GeD (Materiaal)"},
      {"/a/boom.txt", "/a/boom.txt.ged", "/a/boom.txt (Materiaal)"},
      {"/a/boom.gedcom", "/a/boom.gedcom.ged", "/a/boom.gedcom (Materiaal)"},
      {"/a.ged/boom", "/a.ged/boom.ged", "/a.ged/boom (Materiaal)"},
  };
  for (const auto& g : gevallen) {
    EXPECT_EQ(gedcom::GedcomExporter::BestandsNaam(g.getypt), g.bestand);
    EXPECT_EQ(gedcom::GedcomExporter::MateriaalMap(g.getypt), g.map);
  }
}

// 300 letters and ".ged" make 304 characters, over the limit of 255 that the message has to
// mention. Exporteer repeats the export with ".deel" behind the name, and those runs must be
// refused with the same reason.
TEST(ExportNaam, ANameTooLongIsRefusedBeforeAnythingIsWritten) {
  Familie f;
  const auto u = Exporteer(f, ExportOpties{}, AllePersonen(f), std::string(300, 'x'));
  EXPECT_FALSE(u.resultaat.Gereed());
  EXPECT_NE(u.resultaat.reden.find("255"), std::string::npos);
  // Counts the temporary files as well as the finished ones, so an export that had begun to write
  // and then stopped would be noticed too.
  size_t bestanden = 0;
  for (const auto& e : std::filesystem::directory_iterator(f.Map()))
    bestanden += e.path().extension() == ".tmp" || e.path().extension() == ".ged";
  EXPECT_EQ(bestanden, 0u);
}

// ---- edge cases ----

struct RandGeval {
  // Becomes the last part of the test's name, so it takes only letters and digits and must differ
  // from that of the other cases.
  const char* naam;
  // Changes the tree and the options; returns the persons to export (empty
  // for all).
  std::function<std::vector<uint32_t>(Familie&, ExportOpties&)> maak;
  const char* record;  // the record looked at, "" for the whole file
  // Lines that must stand exactly once in the part looked at; those of niet must not stand there
  // at all. Both are compared as whole lines, so a trailing blank matters and "1 MARR" does not
  // match a longer line.
  std::vector<std::string> wel;
  std::vector<std::string> niet;
};

// Each case gets a fixture and options of its own from the Rand test, so what one case changes
// does not reach another and their order is free.
std::vector<RandGeval> RandGevallen() {
  const auto fam = [](uint32_t r) { return "0 @F" + std::to_string(r) + "@ FAM"; };
  // These strings are static because a case keeps only the pointer from c_str(), and the tests
  // read it long after this function has returned. As plain locals they would leave the cases with
  // dangling pointers.
  static const std::string f1 = fam(Familie::kRelatieElsPieter);
  static const std::string f2 = fam(Familie::kRelatieSophiePieter);
  static const std::string f3 = fam(Familie::kRelatieJanMaria);
  static const std::string f4 = fam(Familie::kRelatieKeesAnna);
  return {
      {"SubmitterWithoutNameButCity",
       [](Familie&, ExportOpties& o) {
         // With no street before it, the city belongs in the ADDR line itself instead of in a CONT
         // line below an empty address. The missing name is written as "Unknown".
         o.indiener.plaats = "Utrecht";
         return std::vector<uint32_t>{};
       },
       "0 @U1@ SUBM",
       {"1 NAME Unknown", "1 ADDR Utrecht"},
       {"2 CONT Utrecht"}},
      {"SubmitterStreetAndCity",
       [](Familie&, ExportOpties& o) {
         o.indiener.naam = "Ans";
         o.indiener.straat = "Dorpsstraat 3";
         o.indiener.postcode = "1234 AB";
         o.indiener.plaats = "Ede";
         // The fax number has only an extension tag, _FAX, so with the extensions switched off it
         // must drop out while the address stays.
         o.indiener.fax = "0318-1";
         o.uitbreidingen = false;
         return std::vector<uint32_t>{};
       },
       "0 @U1@ SUBM",
       {"1 NAME Ans", "1 ADDR Dorpsstraat 3", "2 CONT 1234 AB Ede"},
       {"1 _FAX 0318-1"}},
      {"HeadPointsToTheSubmitter",
       [](Familie&, ExportOpties&) { return std::vector<uint32_t>{}; },
       "0 HEAD",
       {"1 SUBM @U1@"},
       {"1 SUBM Unknown"}},
      {"BannsOnlyAreMarb",
       [](Familie& f, ExportOpties&) {
         WijzigRelatie(f, Familie::kRelatieJanMaria, Familie::kJan, Familie::kMaria,
                       [](HUWELIJK& h) {
                         // Clearing the church date leaves the banns as the event under test: they
                         // must give a MARB with their own date, and neither MARR nor MARL may
                         // appear without a date of its own.
                         h.churchDate = 0;
                         h.bannsDate = D(1923, 8, 1);
                       });
         return std::vector<uint32_t>{};
       },
       f3.c_str(),
       {"1 MARB", "2 DATE 1 AUG 1923"},
       {"1 MARR", "1 MARL"}},
      {"NoticeOfARegisteredPartnershipIsMarb",
       [](Familie& f, ExportOpties&) {
         WijzigRelatie(f, Familie::kRelatieKeesAnna, Familie::kKees, Familie::kAnna,
                       [](HUWELIJK& h) {
                         // For this form the church date is written as the date of the MARB event.
                         // The MARR event keeps the date 1924, which is not set here and so comes
                         // from the fixture.
                         h.form = kGeregistreerdPartnerschap;
                         h.churchDate = D(1923, 12, 1);
                       });
         return std::vector<uint32_t>{};
       },
       f4.c_str(),
       {"1 MARB", "2 DATE 1 DEC 1923", "1 MARR", "2 TYPE registered", "2 DATE 1924"},
       {}},
      {"DivorceKind2WithoutDate",
       [](Familie& f, ExportOpties&) {
         WijzigRelatie(f, Familie::kRelatieKeesAnna, Familie::kKees, Familie::kAnna,
                       [](HUWELIJK& h) { h.SetScheiding(kGeregistreerd); });
         return std::vector<uint32_t>{};
       },
       f4.c_str(),
       {"1 DIV", "2 TYPE geregistreerd"},
       {}},
      {"LivingTogetherWithoutDataIsMarrPartners",
       [](Familie& f, ExportOpties&) {
         WijzigRelatie(f, Familie::kRelatieSophiePieter, Familie::kPieter, Familie::kSophie,
                       [](HUWELIJK& h) {
                         // Without these two dates the relation has no dated event left, yet it
                         // must still be visible as a MARR with the type "partners".
                         h.bannsDate = 0;
                         h.divorceDate = 0;
                       });
         return std::vector<uint32_t>{};
       },
       f2.c_str(),
       {"1 MARR", "2 TYPE partners"},
       {"1 DIV", "1 MARB", "2 DATE"}},
      {"FamilyWithOnlyAWife",
       [](Familie&, ExportOpties&) {
         // Jan is left out. The family still ties Maria to both children, but it must not point to
         // Jan, who has no record in this file, and the marriage event goes as well.
         return std::vector<uint32_t>{Familie::kMaria, Familie::kWillem, Familie::kGreet};
       },
       f3.c_str(),
       {"1 WIFE @I2@", "1 CHIL @I16@", "1 CHIL @I17@"},
       {"1 HUSB @I1@", "1 MARR"}},
      {"SourceCitedTwiceIsOneRecord",
       [](Familie& f, ExportOpties&) {
         const uint32_t bron = f.Tekst(kPoolBron, "Akte 12");
         // The birth is read before it is changed so that its other fields stay as they were.
         // Tom's birth and the civil marriage then cite the same text id, and since a wanted line
         // may occur only once, a second SOUR record would fail the case.
         GEBOORTE g{};
         f.Boom().GetGeboorte(Familie::kTom, g);
         g.birthSource = bron;
         EXPECT_TRUE(f.Boom().UpdateGeboorte(g));
         WijzigRelatie(f, Familie::kRelatieElsPieter, Familie::kPieter, Familie::kEls,
                       [&](HUWELIJK& h) { h.civilSource = bron; });
         return std::vector<uint32_t>{};
       },
       "",
       {"0 @S1@ SOUR", "2 CONC Akte 12"},
       {}},
      {"ProtectedSourceWithTheOptionOff",
       [](Familie& f, ExportOpties&) {
         // Source and note are protected from the first character to the last, so nothing of them
         // is left to write. Record and citation have to vanish together: a citation alone would
         // point to nothing, which ControleerPointers reports.
         const uint32_t bron = f.Tekst(kPoolBron, "[*geheim*]");
         WijzigRelatie(f, Familie::kRelatieElsPieter, Familie::kPieter, Familie::kEls,
                       [&](HUWELIJK& h) {
                         h.civilSource = bron;
                         h.note = f.Tekst(kPoolNotitie, "[*verborgen*]");
                       });
         return std::vector<uint32_t>{};
       },
       "",
       {},
       {"2 SOUR @S1@", "0 @S1@ SOUR", "2 NOTE @N2@"}},
      {"ProtectedPartWithTheOptionOn",
       [](Familie& f, ExportOpties& o) {
         // With the option on, only the marks [* and *] are dropped and the words between them
         // stay, so "open [*verborgen*]" becomes "open verborgen".
         o.beveiligdeTekst = true;
         WijzigRelatie(f, Familie::kRelatieElsPieter, Familie::kPieter, Familie::kEls,
                       [&](HUWELIJK& h) { h.note = f.Tekst(kPoolNotitie, "open [*verborgen*]"); });
         return std::vector<uint32_t>{};
       },
       "",
       {"1 CONC open verborgen"},
       {}},
      {"PrefixEndingInAnApostrophe",
       [](Familie& f, ExportOpties&) {
         // A prefix that ends in an apostrophe is joined to the surname without a blank,
         // "d'Vries", where "de" gives "de Vries" in the next case.
         WijzigPersoon(f, Familie::kMaria,
                       [&](PERSOON& p) { p.prefix = f.Tekst(kPoolVoorvoegsel, "d'"); });
         return std::vector<uint32_t>{};
       },
       "0 @I2@ INDI",
       {"1 NAME Maria/d'Vries/"},
       {}},
      {"PrefixInItsOwnLine",
       [](Familie&, ExportOpties& o) {
         o.voorvoegselApart = true;
         return std::vector<uint32_t>{};
       },
       "0 @I2@ INDI",
       {"1 NAME Maria/de Vries/", "2 SPFX de"},
       {}},
      {"TwoPartnersOfOneSex",
       [](Familie& f, ExportOpties&) {
         // Both partners are now men, yet the family needs one HUSB and one WIFE line. Pieter must
         // take the first and Els the second, and neither may fall out or appear twice.
         WijzigPersoon(f, Familie::kEls, [](PERSOON& p) { p.sex = kMan; });
         return std::vector<uint32_t>{Familie::kPieter, Familie::kEls};
       },
       f1.c_str(),
       {"1 HUSB @I5@", "1 WIFE @I6@"},
       {}},
      {"OneFamsForARelationMetTwice",
       [](Familie&, ExportOpties&) { return std::vector<uint32_t>{}; },
       "0 @I5@ INDI",
       {"1 FAMS @F1@", "1 FAMS @F2@", "1 FAMC @F3@"},
       {}},
      {"OneFamcWithThePediOfTheFirstParentLink",
       [](Familie&, ExportOpties&) { return std::vector<uint32_t>{}; },
       "0 @I10@ INDI",
       {"1 FAMC @F2@"},
       {"2 PEDI adopted"}},
      {"BirthParentLinkSortsBeforeAnAdoptionStoredFirst",
       [](Familie& f, ExportOpties&) {
         // Only Bram's link to Pieter becomes an adoption; nothing else about his parents is
         // changed. The single FAMC line must then not be marked as adopted.
         Koppeling k = f.Boom().GetKoppelingTussen(Familie::kBram, Familie::kPieter, kOuder);
         EXPECT_TRUE(f.Boom().SetKoppelingSubsoort(k, kAdoptie));
         return std::vector<uint32_t>{};
       },
       "0 @I13@ INDI",
       {"1 FAMC @F2@"},
       {"2 PEDI adopted"}},
      {"EmptyOccupation",
       [](Familie& f, ExportOpties&) {
         // The fact exists but has no text, so its line ends in the blank after the tag, and no
         // sort form may be written for it.
         Feit(f, Familie::kLisa, kFeitBeroep, [](FEIT&) {});
         return std::vector<uint32_t>{};
       },
       "0 @I9@ INDI",
       {"1 OCCU "},
       {"2 _OCCUAS "}},
      {"OnePhotoOfSeveral",
       [](Familie& f, ExportOpties& o) {
         o.eenFoto = true;
         // The filter on public material is switched off so that it cannot be the reason why the
         // second photo is missing; only eenFoto may leave it out.
         o.alleenPubliek = false;
         ARCHIVE foto;
         foto.personId = Familie::kPieter;
         foto.kind = kFoto;
         foto.path = f.Tekst(kPoolMateriaal, "tweede.jpg");
         foto.position = 3;
         EXPECT_TRUE(f.Boom().AddMateriaal(Familie::kPieter, foto));
         return std::vector<uint32_t>{};
       },
       "0 @I5@ INDI",
       {"2 FILE pieter.jpg", "2 FORM jpg"},
       {"2 FILE tweede.jpg", "2 FILE akte.pdf"}},
      {"WitnessKinds17And18WriteNothing",
       [](Familie& f, ExportOpties&) {
         f.Koppel(Familie::kHenk, Familie::kTom, kIsGetuigeDoop, 0, 0);
         f.Koppel(Familie::kHenk, Familie::kGreet, kIsGetuigeBegrafenis, 0, 0);
         // The indexes are written after the last Koppel, here as in the test of damaged records;
         // keep that order when you add links.
         f.SchrijfIndexen();
         return std::vector<uint32_t>{};
       },
       "0 @I11@ INDI",
       {"1 ASSO @F1@", "2 RELA civil", "1 ASSO @I8@", "2 RELA birth registration"},
       {"2 RELA baptize", "1 ASSO @I17@"}},
      {"WitnessesOffWriteNoAsso",
       [](Familie&, ExportOpties& o) {
         // The case above shows that the same two ASSO lines are written with the default options,
         // so their absence here is due to this switch.
         o.getuigen = false;
         return std::vector<uint32_t>{};
       },
       "0 @I11@ INDI",
       {},
       {"1 ASSO @F1@", "1 ASSO @I8@"}},
      {"MentionKeepsItsOccupationAndFactsTheirPlace",
       [](Familie& f, ExportOpties&) {
         // Value, occupation and place each have a line of their own: the occupation stands behind
         // _MENT, the value becomes the TYPE and the place the PLAC. With the extensions off, as
         // in the next case, the value moves to an EVEN line, "vermelding" becomes the TYPE and
         // the place is not written.
         Feit(f, Familie::kTruus, kFeitVermelding, [&](FEIT& x) {
           x.value = f.Tekst(kPoolVermeld, "Bevolkingsregister");
           x.occupation = f.Tekst(kPoolBeroep, "naaister");
           x.place = f.Tekst(kPoolPlaats, "Zeist");
         });
         return std::vector<uint32_t>{};
       },
       "0 @I18@ INDI",
       {"1 _MENT naaister", "2 TYPE Bevolkingsregister", "2 PLAC Zeist"},
       {"2 TYPE vermelding"}},
      {"ExtensionsOff",
       [](Familie& f, ExportOpties& o) {
         o.uitbreidingen = false;
         Feit(f, Familie::kTruus, kFeitVermelding, [&](FEIT& x) {
           x.value = f.Tekst(kPoolVermeld, "Bevolkingsregister");
           x.place = f.Tekst(kPoolPlaats, "Zeist");
         });
         WijzigPersoon(f, Familie::kGreet, [](PERSOON& p) { p.burialKind = kVermist; });
         return std::vector<uint32_t>{};
       },
       "",
       {"1 EVEN Bevolkingsregister", "2 TYPE vermelding", "2 TYPE vermist", "2 DATE 12 OCT 1995"},
       {"1 _NEW", "2 PLAC Zeist", "1 _HELMROD_VRM "}},
      {"ALongPlaceGoesOnInAConcLine",
       [](Familie& f, ExportOpties&) {
         // "2 PLAC " takes 7 of the 255 bytes, so 248 letters fit and the other 52 go into a CONC
         // line. That line is at level 3, one below the PLAC line it continues.
         WijzigPersoon(f, Familie::kGreet, [&](PERSOON& p) {
           p.birthPlace = f.Tekst(kPoolPlaats, std::string(300, 'A'));
         });
         return std::vector<uint32_t>{};
       },
       "0 @I17@ INDI",
       {"2 PLAC " + std::string(248, 'A'), "3 CONC " + std::string(52, 'A')},
       {}},
      {"BurialKindWithItsOwnTag",
       [](Familie& f, ExportOpties&) {
         // This kind of burial replaces BURI by a tag of its own, and the burial date of the
         // fixture has to move along with it.
         WijzigPersoon(f, Familie::kGreet, [](PERSOON& p) { p.burialKind = kTerBeschikking; });
         return std::vector<uint32_t>{};
       },
       "0 @I17@ INDI",
       {"1 _HELMROD_TBS ", "2 DATE 12 OCT 1995"},
       {"1 BURI "}},
  };
}

class Rand : public ::testing::TestWithParam<RandGeval> {};

TEST_P(Rand, WritesTheExpectedLines) {
  const RandGeval& g = GetParam();
  Familie f;
  ExportOpties opties;
  std::vector<uint32_t> personen = g.maak(f, opties);
  if (personen.empty()) personen = AllePersonen(f);
  const auto u = Exporteer(f, opties, personen);
  ASSERT_TRUE(u.resultaat.Gereed()) << u.resultaat.reden;
  ControleerPointers(u.bytes);
  const auto alle = Regels(u.bytes);
  const auto regels = std::string(g.record).empty() ? alle : Record(alle, g.record);
  // Without this check a mistyped or missing record would make all the lines of niet pass, since
  // nothing can be found in an empty list.
  ASSERT_FALSE(regels.empty()) << g.record;
  for (const std::string& r : g.wel) EXPECT_EQ(Tel(regels, r), 1u) << r;
  for (const std::string& r : g.niet) EXPECT_EQ(Tel(regels, r), 0u) << r;
  // Looks through the whole file and not only the record of the case, so that with the extensions
  // off a tag starting with an underscore is found wherever it stands.
  if (!opties.uitbreidingen) {
    for (const std::string& r : alle) {
      gedcom::RegelDelen d;
      ASSERT_TRUE(gedcom::SplitsRegel(r, d));
      EXPECT_NE(d.tag.substr(0, 1), "_") << r;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Export, Rand, ::testing::ValuesIn(RandGevallen()),
                         [](const auto& info) { return std::string(info.param.naam); });

// ---- privacy and groups ----

TEST(ExportPrivacy, AMaskedPersonCarriesNoTextAndNoWitnessNamesAHiddenOne) {
  Familie f;
  VOORKEUR_REC& v = Configuratie.Voorkeur;
  // v refers to the program's global preferences, which the other tests share. They are put back
  // after the export and before the first ASSERT of this test, because a failing ASSERT leaves the
  // test at once and would carry the privacy filter into the tests that follow.
  const VOORKEUR_REC bewaard = v;
  v.PrivacyfilterAan = 1;
  v.PrivacyJaren[0] = 100;
  v.PrivacyJaren[1] = 75;
  v.PrivacyJaren[2] = 0;
  v.PrivacyAlleVoorwaarden = 0;
  v.PrivacyUitsluiten = 0;
  v.PrivacyAlleenNaam = 0;
  v.PrivacyAanduiding = 1;
  // Sophie has to be masked as well, for the check below that the events of her relation with
  // Pieter stay out of the file.
  WijzigPersoon(f, Familie::kSophie, [](PERSOON& p) { p.birthDate = D(1940); });
  WijzigPersoon(f, Familie::kTom, [&](PERSOON& p) {
    p.note = f.Tekst(kPoolNotitie, "geheime notitie");
    p.birthPlace = f.Tekst(kPoolPlaats, "Amersfoort");
  });
  gedcom::ExportResultaat r;
  std::string bytes;
  {
    // The scope covers the export alone; result and bytes are copied out of the block so that the
    // checks run after it has ended.
    PrivacycontroleScope scope(0);
    const auto u = Exporteer(f, ExportOpties{}, AllePersonen(f));
    r = u.resultaat;
    bytes = u.bytes;
  }
  v = bewaard;
  ASSERT_TRUE(r.Gereed());
  ControleerPointers(bytes);
  const auto regels = Regels(bytes);
  const auto tom = Record(regels, "0 @I8@ INDI");
  ASSERT_FALSE(tom.empty());
  EXPECT_EQ(Tel(tom, "1 NAME /Niet publiek/"), 1u);
  EXPECT_EQ(Tel(tom, "1 SEX M"), 1u);
  EXPECT_EQ(Tel(tom, "1 FAMC @F1@"), 1u);
  for (const std::string& l : tom) {
    EXPECT_TRUE(l.find("BIRT") == std::string::npos && l.find("NOTE") == std::string::npos &&
                l.find("_NEW") == std::string::npos)
        << l;
  }
  // The note would have a NOTE record of its own, outside Tom's, so these two texts are looked for
  // in the whole file.
  EXPECT_EQ(bytes.find("geheime notitie"), std::string::npos);
  EXPECT_EQ(bytes.find("Amersfoort"), std::string::npos);
  // Tom stays his parents' child in the file.
  EXPECT_EQ(Tel(Record(regels, "0 @F1@ FAM"), "1 CHIL @I8@"), 1u);
  // Sophie is masked too: her relation shows its partners, not its events.
  EXPECT_EQ(Tel(Record(regels, "0 @I7@ INDI"), "1 NAME /Niet publiek/"), 1u);
  const auto f2 = Record(regels, "0 @F2@ FAM");
  EXPECT_EQ(Tel(f2, "1 WIFE @I7@"), 1u);
  for (const std::string& l : f2) EXPECT_EQ(l.find("DATE"), std::string::npos) << l;
  // Henk witnessed Tom's birth registration: Tom is hidden, so no link.
  EXPECT_EQ(Tel(Record(regels, "0 @I11@ INDI"), "1 ASSO @I8@"), 0u);
}

TEST(ExportGroep, HalfTheFixtureNamesOnlyRecordsOfTheFile) {
  Familie f;
  // Henk's witnessed persons and Pieter's parents are left out.
  const std::vector<uint32_t> groep = {Familie::kPieter, Familie::kEls,  Familie::kHenk,
                                       Familie::kLisa,   Familie::kDaan, Familie::kKees,
                                       Familie::kTruus,  Familie::kGreet};
  const auto u = Exporteer(f, ExportOpties{}, groep);
  ASSERT_TRUE(u.resultaat.Gereed());
  ControleerPointers(u.bytes);
  const auto regels = Regels(u.bytes);
  EXPECT_EQ(u.resultaat.personen, groep.size());
  const auto henk = Record(regels, "0 @I11@ INDI");
  EXPECT_EQ(Tel(henk, "1 ASSO @F1@"), 1u);  // Pieter and Els are both in it
  EXPECT_EQ(Tel(henk, "1 ASSO @I8@"), 0u);  // Tom is not
  EXPECT_EQ(Tel(Record(regels, "0 @I5@ INDI"), "1 FAMC @F3@"), 0u);
  EXPECT_EQ(Record(regels, "0 @F2@ FAM").size(), 3u);  // husband, Daan, no wife
}

// Henk is a witness of the relation of Pieter and Els. In the test above both are in the list and
// the ASSO line stands; here Els is missing, and that alone must remove it.
TEST(ExportGroep, WitnessOfARelationWithOnePartnerOutsideIsLeftOut) {
  Familie f;
  const auto u = Exporteer(f, ExportOpties{}, {Familie::kPieter, Familie::kHenk});
  ControleerPointers(u.bytes);
  EXPECT_EQ(Tel(Record(Regels(u.bytes), "0 @I11@ INDI"), "1 ASSO @F1@"), 0u);
}

// ---- damaged trees ----

TEST(ExportSchade, DamagedRecordsAreLeftOutWithALogLine) {
  Familie f;
  // A link to a person that does not exist, a relation without its record,
  // a note id its pool lacks (twice) and a person id of the list that
  // names nobody.
  f.Koppel(Familie::kLisa, 99, kOuder, 77);
  f.Koppel(Familie::kWillem, Familie::kGreet, kPartner, 55);
  f.SchrijfIndexen();
  WijzigPersoon(f, Familie::kDaan, [](PERSOON& p) { p.note = 4242; });
  WijzigPersoon(f, Familie::kTruus, [](PERSOON& p) { p.note = 4242; });
  std::vector<uint32_t> lijst = AllePersonen(f);
  // The unknown id goes in after the first three persons, so the export has to continue with the
  // valid ones behind it.
  lijst.insert(lijst.begin() + 3, 999);
  const auto u = Exporteer(f, ExportOpties{}, lijst);
  ASSERT_TRUE(u.resultaat.Gereed());
  ControleerPointers(u.bytes);
  const auto& log = u.resultaat.log;
  const auto bevat = [&](const std::string& stuk) {
    return std::any_of(log.begin(), log.end(),
                       [&](const std::string& l) { return l.find(stuk) != std::string::npos; });
  };
  EXPECT_TRUE(bevat("ontbrekende persoon 99"));
  EXPECT_TRUE(bevat("relatie 55 heeft geen relatiegegevens"));
  // Two persons refer to the same missing text, but it must be reported once. Exporteer compares
  // the logs too, so the same holds when the persons are spread over several parts.
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& l) {
                            return l.find("tekst 4242 ontbreekt") != std::string::npos;
                          }),
            1);
  EXPECT_TRUE(bevat("persoon 999 bestaat niet"));
  const auto regels = Regels(u.bytes);
  EXPECT_EQ(Tel(Record(regels, "0 @I9@ INDI"), "1 FAMC @F77@"), 0u);
  EXPECT_EQ(Tel(Record(regels, "0 @F55@ FAM"), "2 TYPE not given"), 1u);
  // The families go by id, the one beyond the tree's relations too.
  std::vector<unsigned> fams;
  for (const std::string& l : regels) {
    unsigned id = 0;
    // sscanf returns 1 as soon as the number is read, whatever follows it. That is enough, because
    // only lines that begin with "0 @F" get that far; references to families stand at a deeper
    // level.
    if (std::sscanf(l.c_str(), "0 @F%u@ FAM", &id) == 1) fams.push_back(id);
  }
  EXPECT_TRUE(std::is_sorted(fams.begin(), fams.end()));
  EXPECT_GT(fams.size(), 2u);
  EXPECT_EQ(fams.back(), 55u);
}

}  // namespace

namespace {

// ---- the options taken from the preferences ----

TEST(ExportOpties, EachPreferenceBitReachesItsOwnOption) {
  using Zet = void (VOORKEUR_REC::*)(bool);
  // One row ties the setter of a preference, as a pointer to a member function, to a function that
  // reads the option it should reach. A new export preference needs a row here to be covered.
  struct Geval {
    const char* naam;
    Zet zet;
    std::function<bool(const ExportOpties&)> lees;
  } gevallen[] = {
      {"uitbreidingen", &VOORKEUR_REC::SetGedcomUitbreidingen,
       [](auto& o) { return o.uitbreidingen; }},
      {"beveiligd", &VOORKEUR_REC::SetGedcomBeveiligdeTekst,
       [](auto& o) { return o.beveiligdeTekst; }},
      {"bron", &VOORKEUR_REC::SetGedcomBron, [](auto& o) { return o.bron; }},
      {"code", &VOORKEUR_REC::SetGedcomCode, [](auto& o) { return o.code; }},
      {"getuigen", &VOORKEUR_REC::SetGedcomGetuigen, [](auto& o) { return o.getuigen; }},
      {"materiaal", &VOORKEUR_REC::SetGedcomMateriaal, [](auto& o) { return o.materiaal; }},
      {"publiek", &VOORKEUR_REC::SetGedcomAlleenPubliek, [](auto& o) { return o.alleenPubliek; }},
      {"eenFoto", &VOORKEUR_REC::SetGedcomEenFoto, [](auto& o) { return o.eenFoto; }},
      {"kopie", &VOORKEUR_REC::SetGedcomFotoKopie, [](auto& o) { return o.fotoKopie; }},
      {"geboorte", &VOORKEUR_REC::SetGedcomNotitieGeboorte,
       [](auto& o) { return o.notitieGeboorte; }},
      {"overlijden", &VOORKEUR_REC::SetGedcomNotitieOverlijden,
       [](auto& o) { return o.notitieOverlijden; }},
      {"persoon", &VOORKEUR_REC::SetGedcomNotitiePersoon, [](auto& o) { return o.notitiePersoon; }},
      {"diversen", &VOORKEUR_REC::SetGedcomNotitieDiversen,
       [](auto& o) { return o.notitieDiversen; }},
      {"relatie", &VOORKEUR_REC::SetGedcomNotitieRelatie, [](auto& o) { return o.notitieRelatie; }},
      {"spfx", &VOORKEUR_REC::SetGedcomVoorvoegselApart,
       [](auto& o) { return o.voorvoegselApart; }},
      {"adres", &VOORKEUR_REC::SetGedcomFeitAdres, [](auto& o) { return o.feit[kFeitAdres]; }},
      {"beroep", &VOORKEUR_REC::SetGedcomFeitBeroep, [](auto& o) { return o.feit[kFeitBeroep]; }},
      {"religie", &VOORKEUR_REC::SetGedcomFeitReligie,
       [](auto& o) { return o.feit[kFeitReligie]; }},
      {"overig", &VOORKEUR_REC::SetGedcomFeitOverig,
       [](auto& o) { return o.feit[kFeitCategorie]; }},
      {"functie", &VOORKEUR_REC::SetGedcomFeitFunctie,
       [](auto& o) { return o.feit[kFeitFunctie]; }},
      {"heerlijkheid", &VOORKEUR_REC::SetGedcomFeitHeerlijkheid,
       [](auto& o) { return o.feit[kFeitHeerlijkheid]; }},
      {"onderscheiding", &VOORKEUR_REC::SetGedcomFeitOnderscheiding,
       [](auto& o) { return o.feit[kFeitOnderscheiding]; }},
      {"opleiding", &VOORKEUR_REC::SetGedcomFeitOpleiding,
       [](auto& o) { return o.feit[kFeitOpleiding]; }},
      {"predikaat", &VOORKEUR_REC::SetGedcomFeitPredikaat,
       [](auto& o) { return o.feit[kFeitPredikaat]; }},
      {"titel", &VOORKEUR_REC::SetGedcomFeitTitel, [](auto& o) { return o.feit[kFeitTitel]; }},
      {"vermelding", &VOORKEUR_REC::SetGedcomFeitVermelding,
       [](auto& o) { return o.feit[kFeitVermelding]; }},
  };
  VOORKEUR_REC alles{};
  for (const Geval& g : gevallen) (alles.*g.zet)(true);
  // Starts from all preferences on and switches off one at a time. Exactly one option may then be
  // false, so a setter wired to the wrong option shows up twice: its own option stays on and
  // another goes off.
  for (const Geval& g : gevallen) {
    VOORKEUR_REC v = alles;
    (v.*g.zet)(false);
    const ExportOpties o = ExportOpties::UitVoorkeur(v);
    // The address of a row tells whether h is the row switched off, which is why both loops take
    // their rows by reference; copies would have addresses of their own.
    for (const Geval& h : gevallen) EXPECT_EQ(h.lees(o), &h != &g) << g.naam << " / " << h.naam;
  }
  // The set: the radio buttons in the encoder's order; none gives no CHAR line.
  struct {
    Zet zet;
    UitvoerSet set;
  } sets[] = {{&VOORKEUR_REC::SetGedcomAnsi, UitvoerSet::Ansi},
              {&VOORKEUR_REC::SetGedcomAnsel, UitvoerSet::Ansel},
              {&VOORKEUR_REC::SetGedcomAscii, UitvoerSet::Ascii},
              {&VOORKEUR_REC::SetGedcomUtf8, UitvoerSet::Utf8}};
  for (const auto& s : sets) {
    // Begins with empty preferences for each set, so that only one of the four buttons is on.
    VOORKEUR_REC v{};
    (v.*s.zet)(true);
    const ExportOpties o = ExportOpties::UitVoorkeur(v);
    EXPECT_EQ(o.set, s.set);
    EXPECT_TRUE(o.charRegel);
  }
  EXPECT_FALSE(ExportOpties::UitVoorkeur(VOORKEUR_REC{}).charRegel);
}

}  // namespace
