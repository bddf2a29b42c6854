// The rules of the preference fields: clamps, whole numbers, folders,
// templates, the font size, the Shift groups and the check-first save.
#include "mainwin/voorkeuren_model.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "fixtures/pad_veld_bytes.h"
#include "fixtures/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The tests share one round trip: SetUp fills the block and loads the state from it, a test
// changes the state, and Bewaar writes it back to the same block. Checks then look at the block or
// at a state loaded anew.
class VoorkeurenModel : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears the whole block, so fields that a test doesn't set start at zero and don't carry over
    // from an earlier case.
    std::memset(&blok_, 0, sizeof blok_);
    blok_.KGeslachten = 5;
    blok_.FotoBreedte = 12;
    // Must not stay 0, since loading would then change the block itself to 12.
    blok_.RapportLettergrootte = 11;
    // Loaded after the fields are set, because the texts in the state are taken from the block.
    staat_ = LaadVoorkeurStaat(blok_);
    // The paths of the default templates are built on this folder.
    omgeving_.programmaMap = map_.File("prog");
  }
  // Saves a state with one text changed; the field's value afterwards.
  bool Bewaar(std::string* fout = nullptr) {
    // The message goes to a local string first, so a caller that doesn't want it can leave the
    // pointer out.
    std::string f;
    const bool ok = BewaarVoorkeurStaat(staat_, blok_, omgeving_, f);
    if (fout) *fout = f;
    return ok;
  }

  fixtures::TempDir map_;
  VOORKEUR_REC blok_;
  VoorkeurStaat staat_;
  VoorkeurOmgeving omgeving_;
};

// Numbers out of range and texts that are no number are corrected here, not refused. KGeslachten
// runs from 1 to 99, so "abc" gives 1 and "150" gives 99; the photo sizes turn 0 or less into 10,
// and the age has 0 as its lowest value.
TEST_F(VoorkeurenModel, NumberTextsAreClampedAsEachFieldWants) {
  const struct {
    const char* edit;
    const char* tekst;
    // A pointer to member, so that each case can name the block field that belongs to its edit.
    int32_t VOORKEUR_REC::*veld;
    int32_t verwacht;
  } gevallen[] = {
      {"KGeslachten", "0", &VOORKEUR_REC::KGeslachten, 1},
      {"KGeslachten", "abc", &VOORKEUR_REC::KGeslachten, 1},
      {"KGeslachten", "150", &VOORKEUR_REC::KGeslachten, 99},
      {"KGeslachten", "42", &VOORKEUR_REC::KGeslachten, 42},
      {"EdtCopyMax", "0", &VOORKEUR_REC::MaxVeiligheidskopieen, 1},
      {"EdtCopyMax", "7", &VOORKEUR_REC::MaxVeiligheidskopieen, 7},
      {"EdtGrafischVoorgeslacht", "1", &VOORKEUR_REC::GrafischGeneratiesVoorgeslacht, 2},
      {"EdtGrafischNageslacht", "-4", &VOORKEUR_REC::GrafischGeneratiesNageslacht, 2},
      {"EdtFotoBreedte", "-5", &VOORKEUR_REC::FotoBreedte, 10},
      {"EdtFotoHoogte", "0", &VOORKEUR_REC::FotoHoogte, 10},
      {"EdtFotoHoogte", "14", &VOORKEUR_REC::FotoHoogte, 14},
      {"edtOvlLeeftijd", "-3", &VOORKEUR_REC::OvlLeeftijd, 0},
      {"edtOvlLeeftijd", "x", &VOORKEUR_REC::OvlLeeftijd, 0},
      {"edtOvlLeeftijd", "25", &VOORKEUR_REC::OvlLeeftijd, 25},
  };
  for (const auto& g : gevallen) {
    // Called by hand to start each case from a fresh block and state; otherwise the text of the
    // previous case would be saved along with the new one.
    SetUp();
    staat_.teksten[g.edit] = g.tekst;
    ASSERT_TRUE(Bewaar()) << g.edit << " " << g.tekst;
    EXPECT_EQ(blok_.*g.veld, g.verwacht) << g.edit << " " << g.tekst;
  }
}

TEST_F(VoorkeurenModel, APhotoSizeOfZeroShowsAsTen) {
  // Only the zero is replaced when loading: the height of 7 is shown as 7, although it is lower
  // than 10.
  blok_.FotoBreedte = 0;
  blok_.FotoHoogte = 7;
  const VoorkeurStaat s = LaadVoorkeurStaat(blok_);
  EXPECT_EQ(s.teksten.at("EdtFotoBreedte"), "10");
  EXPECT_EQ(s.teksten.at("EdtFotoHoogte"), "7");
}

TEST_F(VoorkeurenModel, FontSizeFromTheItemOrTheTypedNumber) {
  // A typed text goes before the chosen item. "13" is saved as 13 and "abc" as 10, even with item
  // 2 chosen; with an empty text the index itself is saved, including -1.
  const struct {
    const char* tekst;
    int index;
    int32_t verwacht;
  } gevallen[] = {{"", 3, 3}, {"", -1, -1}, {"abc", 2, 10}, {"13", -1, 13}};
  for (const auto& g : gevallen) {
    staat_.lettergrootteTekst = g.tekst;
    staat_.lettergrootteIndex = g.index;
    ASSERT_TRUE(Bewaar());
    EXPECT_EQ(blok_.RapportLettergrootte, g.verwacht) << g.tekst;
  }
  // A stored 0 becomes 12, shown as its item.
  blok_.RapportLettergrootte = 0;
  // Loading writes to the block as well: the stored 0 is replaced there, not just in the state
  // that is returned.
  const VoorkeurStaat s = LaadVoorkeurStaat(blok_);
  EXPECT_EQ(blok_.RapportLettergrootte, 12);
  EXPECT_EQ(s.lettergrootteTekst, "12");
  EXPECT_EQ(s.lettergrootteIndex, 5);
}

TEST_F(VoorkeurenModel, AReportFolderGetsItsSeparatorAndIsMade) {
  // The path names a folder inside another one, so the save must be able to make more than one
  // level.
  const std::string map = map_.File("rapporten/nieuw");
  staat_.teksten["EdtMapOverzichten"] = map;
  ASSERT_TRUE(Bewaar());
  // The field gets the separator although the text in the state had none.
  EXPECT_EQ(blok_.RapportMap.Pad(), map + "/");
  EXPECT_TRUE(fs::is_directory(map));
}

// A folder field given the folder it holds, with or without a separator,
// keeps its bytes; another folder gets its separator (inside the marks of
// a marked form). The start and language folders, which have no field of
// their own, stay as they are.
TEST_F(VoorkeurenModel, AFolderKeepsItsBytesUnlessAnotherFolderIsGiven) {
  const std::string a = map_.File("a");
  // "Łódź", a folder kept in its marked form.
  const std::string naam =
      "\xC5\x81\xC3\xB3"
      "d\xC5\xBA";
  // The name above is split into two literals because the d is a hex digit and would be read as
  // part of the escape before it. The marks go around the whole path, not just the name.
  const std::string lodz = "\x1E" + map_.File(naam) + "\x1F";
  // In a marked form the separator comes before the closing mark.
  const std::string lodzMet = "\x1E" + map_.File(naam) + "/\x1F";
  // A trailing separator does not make it another folder. With "a" stored, "a/" leaves "a" in
  // place, and the other way round "a/" stays when "a" is given; only a different folder is
  // written, and then with its separator.
  const struct {
    std::string was, gegeven, blijft;
  } gevallen[] = {
      {a, a, a},
      {a, a + "/", a},
      {a + "/", a, a + "/"},
      {lodz, lodz, lodz},
      {lodzMet, lodz, lodzMet},
      {a, map_.File("b"), map_.File("b") + "/"},
      {a, lodz, lodzMet},
  };
  for (const auto& g : gevallen) {
    SetUp();
    // Set after SetUp, which clears the block and would wipe these bytes.
    fixtures::ZetVeldBytes(blok_.RapportMap, g.was);
    fixtures::ZetVeldBytes(blok_.StartMap, a);
    fixtures::ZetVeldBytes(blok_.TaalMapGebruiker, a);
    staat_.teksten["EdtMapOverzichten"] = g.gegeven;
    ASSERT_TRUE(Bewaar()) << g.was << " " << g.gegeven;
    // Compares the raw bytes, since the marks and the separator are what this test is about.
    EXPECT_EQ(fixtures::VeldBytes(blok_.RapportMap), g.blijft) << g.was << " " << g.gegeven;
    EXPECT_EQ(fixtures::VeldBytes(blok_.StartMap), a);
    EXPECT_EQ(fixtures::VeldBytes(blok_.TaalMapGebruiker), a);
  }
}

TEST_F(VoorkeurenModel, AFailingTextOrFolderLeavesTheBlockAsItWas) {
  // A file where a folder should be made: the folder cannot be made.
  fs::create_directories(map_.File("bezet"));
  // An empty file is enough: no folder can be made below a path that is a file.
  std::FILE* f = std::fopen(map_.File("bezet/bestand").c_str(), "w");
  std::fclose(f);
  const std::string onmogelijk = map_.File("bezet/bestand/map");
  // Each case breaks one edit and names a part of the message that must come back. The name of 64
  // characters is one more than its field holds, and 1.5 is refused because the field takes whole
  // numbers.
  const struct {
    const char* edit;
    std::string tekst;
    const char* melding;
  } gevallen[] = {
      {"EdtMapSjablonen", onmogelijk, "Kan de map "},
      {"EdtGrafischBreed", "abc", "Breedte"},
      {"edtPrivacyGeboorte", "1.5", "jaar na geboorte"},
      {"edtNaam", std::string(64, 'n'), "Naam"},
      {"GeboorteNa", "geen datum", "Alleen geboren na:"},
      {"OverlijdenNa", "31 februari 1900", "'31 februari 1900' is geen geldige datum"},
  };
  for (const auto& g : gevallen) {
    SetUp();
    // These three changes are valid by themselves. A save that wrote fields one by one before
    // finding the wrong text would leave some of them in the block.
    staat_.teksten["edtStraat"] = "Dorpsstraat 1";
    staat_.vinken["ChkKCode"] = true;
    staat_.teksten["EdtMapOverzichten"] = map_.File("gemaakt");
    staat_.teksten[g.edit] = g.tekst;
    // Copied after SetUp and before the save, so the comparison of all bytes below shows any field
    // that was written.
    const VOORKEUR_REC voor = blok_;
    std::string fout;
    EXPECT_FALSE(Bewaar(&fout)) << g.edit;
    EXPECT_NE(fout.find(g.melding), std::string::npos) << fout;
    EXPECT_EQ(std::memcmp(&voor, &blok_, sizeof blok_), 0) << g.edit;
  }
}

// Each empty template edit gets its own default below the program folder, while an edit with a
// path keeps that path.
TEST_F(VoorkeurenModel, EmptyTemplatesGetTheirDefaults) {
  for (const char* edit : {"edtSjabloonVG", "edtSjabloonPersoon", "edtSjabloonNG",
                           "edtSjabloonGrafischVG", "edtSjabloonGrafischNG"}) {
    staat_.teksten[edit] = "";
  }
  // Replaces the empty text from the loop, to show that the defaults fill in only what is empty.
  staat_.teksten["edtSjabloonNG"] = "/eigen/Mijn.hsj";
  ASSERT_TRUE(Bewaar());
  const std::string basis = map_.File("prog") + "/Helmrod sjablonen/";
  EXPECT_EQ(blok_.SjabloonVoorgeslacht.Pad(), basis + "Helmrod rapporten/Kwartierstaat.hsj");
  EXPECT_EQ(blok_.SjabloonPersoonskaart.Pad(), basis + "Helmrod rapporten/Persoonskaart.hsj");
  EXPECT_EQ(blok_.SjabloonNageslacht.Pad(), "/eigen/Mijn.hsj");
  EXPECT_EQ(blok_.SjabloonVoorgeslachtGrafisch.Pad(),
            basis + "Grafische rapporten/Kwartierstaat (Grafisch).hsj");
  EXPECT_EQ(blok_.SjabloonNageslachtGrafisch.Pad(),
            basis + "Grafische rapporten/Parenteel (Grafisch).hsj");
}

TEST_F(VoorkeurenModel, EverySwitchRoundTripsAndEditsAreLimitedToTheirFields) {
  for (const VoorkeurVink& v : VoorkeurVinken()) {
    // First on and then off: the block starts with zeros, so off by itself would prove little.
    for (bool aan : {true, false}) {
      staat_.vinken[v.naam] = aan;
      ASSERT_TRUE(Bewaar());
      // The switch is read directly from the block and then through a newly loaded state, so
      // writing and loading must agree on the same field.
      EXPECT_EQ(v.lees(blok_), aan) << v.naam;
      EXPECT_EQ(LaadVoorkeurStaat(blok_).vinken.at(v.naam), aan) << v.naam;
    }
  }
  // The number field KGeslachten is expected to give 0; the others give the characters that fit
  // their text field.
  const std::map<std::string, int> lengtes = {{"EdtZeker0", 31},          {"edtNaam", 63},
                                              {"edtAanduiding", 63},      {"edtOvlTekst", 255},
                                              {"EdtMapOverzichten", 259}, {"KGeslachten", 0}};
  for (const VoorkeurTekst& t : VoorkeurTeksten()) {
    // Edits that are not in the table are passed over.
    const auto it = lengtes.find(t.naam);
    if (it != lengtes.end()) {
      EXPECT_EQ(t.MaxLengte(), it->second) << t.naam;
    }
  }
}

TEST_F(VoorkeurenModel, ShiftGroupsAndDependentControls) {
  const auto* hints = VoorkeurShiftGroep("ChkHint");
  ASSERT_NE(hints, nullptr);
  EXPECT_EQ(hints->size(), 12u);
  for (const char* naam : {"ChkVerwantGraad", "ChkTabOnlineInformatie", "ChkStamboomNederland",
                           "ChkTovan", "ChkDtbVast"}) {
    // The group holds C strings, so the texts have to be compared; comparing the pointers would
    // depend on where the literals are stored.
    EXPECT_NE(std::find_if(hints->begin(), hints->end(),
                           [&](const char* n) { return std::strcmp(n, naam) == 0; }),
              hints->end())
        << naam;
  }
  const auto* kolom = VoorkeurShiftGroep("ChkAanduidingNotitieLijst");
  ASSERT_NE(kolom, nullptr);
  EXPECT_EQ(kolom->size(), 4u);
  for (const char* n : *kolom) EXPECT_TRUE(std::string(n).ends_with("Lijst")) << n;
  const auto* gedcom = VoorkeurShiftGroep("ChkGedcomBeveiligdeTekst");
  ASSERT_NE(gedcom, nullptr);
  EXPECT_EQ(gedcom->size(), 27u);  // every box of the export page but the four character sets
  // A box outside the groups gives a null pointer, so a caller has to check for it before using
  // the result.
  EXPECT_EQ(VoorkeurShiftGroep("ChkKCode"), nullptr);
  // Stays false when the control is not in the list at all, so the check below covers both its
  // presence and its two conditions.
  bool tovan = false;
  for (const VoorkeurAfhankelijk& a : VoorkeurAfhankelijkheden()) {
    if (std::string(a.naam) == "CmbMatchtype") tovan = a.van.size() == 2;
  }
  EXPECT_TRUE(tovan);
}

TEST_F(VoorkeurenModel, StandardColoursLeaveTheGraphicColoursAlone) {
  std::array<uint32_t, kAantalKleuren> k;
  // A marker value: a colour that still has it afterwards was not touched.
  k.fill(0x123456);
  ZetStandaardKleuren(k, 0x80000011, 0x80000005);
  EXPECT_EQ(k[kKleurReferentie], 0x0000FFu);
  EXPECT_EQ(k[kKleurAchtergrond], 0xF0FBFFu);
  // The two colours passed in end up unchanged in their own fields, here the first and on the next
  // line the second.
  EXPECT_EQ(k[kKleurHalfbroer], 0x80000011u);
  EXPECT_EQ(k[kKleurInvoer], 0x80000005u);
  EXPECT_EQ(k[kKleurGrafischMan], 0x123456u);
  EXPECT_EQ(k[kKleurReserve576], 0x123456u);
}

TEST(MatchPrivacy, TheAddressIsHttpsAndCarriesOnlyAValidKey) {
  // A search backwards from position 0 can only match at the start, so this tests the beginning of
  // the address.
  EXPECT_EQ(MatchPrivacyAdres("", "nl").rfind("https://", 0), 0u);
  EXPECT_EQ(MatchPrivacyAdres("", "nl").find("partner="), std::string::npos);
  EXPECT_NE(MatchPrivacyAdres("0123abcd", "en").find("?partner=0123abcd&lang=en"),
            std::string::npos);
  // A key that would add a parameter of its own must not get into the address.
  EXPECT_EQ(MatchPrivacyAdres("x&y=1", "nl").find("x&y"), std::string::npos);
  // A language that isn't accepted is left out together with its parameter name.
  EXPECT_EQ(MatchPrivacyAdres("ab", "n#").find("lang"), std::string::npos);
}

}  // namespace
