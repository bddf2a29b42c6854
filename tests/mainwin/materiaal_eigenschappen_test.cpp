// The tree properties on the family fixture: the degree's clamp, folders
// stored with one trailing separator, a refused value storing nothing at
// all, the case switch of the name pools and Cancel putting it back; and
// the lists the field maintenance opens.
#include "mainwin/materiaal_eigenschappen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "fixtures/familie.h"
#include "fixtures/temp_dir.h"
#include "mainwin/materiaal_veldonderhoud.h"
#include "model/stamboom.h"
#include "records/text_pools.h"
#include "store/stamboom_header.h"
#include "store/txt_file.h"

namespace {

namespace fs = std::filesystem;
using fixtures::Familie;

// Members are built in declaration order, so the scratch folder, the family tree and the input
// exist before the constructor body runs. Each test gets a fresh set, and a change to the tree in
// one test does not reach the next.
class EigenschappenTest : public ::testing::Test {
 protected:
  EigenschappenTest() {
    B().SetModified(false);
    // The degree is filled in with the stored value because an empty text is refused as no whole
    // number. A test that alters just a folder would otherwise fail on the degree.
    invoer.graad = std::to_string(B().Header().kinshipDegree);
  }
  Stamboom& B() { return f.Boom(); }
  std::string Map() { return StamboomHeader::Tekst(f.Boom().Header().materialFolder); }
  // The pool pointer is dereferenced unchecked, so pass only a number whose pool the fixture's
  // tree holds.
  TxtFile& Pool(int nummer) { return *B().Pool(PoolSlot(nummer)); }

  fixtures::TempDir tmp;
  Familie f;
  EigenschappenInvoer invoer;
};

TEST_F(EigenschappenTest, TheDegreeIsClampedAndAnUnchangedOneSetsNoFlag) {
  const struct {
    const char* tekst;
    // Values outside the range are moved to its nearest end and still accepted: "-3" becomes 1 and
    // "100" becomes 62. Spaces around the number and a plus sign are allowed.
    int32_t opgeslagen;
  } gevallen[] = {{"0", 1}, {"-3", 1}, {"100", 62}, {" 7 ", 7}, {"+5", 5}, {"62", 62}};
  for (const auto& g : gevallen) {
    // No row stores 3, so starting from it makes each row a real change and both change flags must
    // come up.
    B().Header().kinshipDegree = 3;
    B().SetModified(false);
    invoer.graad = g.tekst;
    const EigenschappenUitkomst uit = BewaarEigenschappen(B(), invoer);
    ASSERT_TRUE(uit.opgeslagen) << g.tekst;
    EXPECT_EQ(B().Header().kinshipDegree, g.opgeslagen) << g.tekst;
    EXPECT_TRUE(uit.graadGewijzigd);
    EXPECT_TRUE(B().IsModified());
  }
  B().Header().kinshipDegree = 5;
  B().SetModified(false);
  invoer.graad = "5";
  // Saving the value that is already there succeeds, but must report no change. "Accepted" and
  // "changed" are separate answers.
  const EigenschappenUitkomst uit = BewaarEigenschappen(B(), invoer);
  EXPECT_TRUE(uit.opgeslagen);
  EXPECT_FALSE(uit.graadGewijzigd);
  EXPECT_FALSE(uit.gewijzigd);
  EXPECT_FALSE(B().IsModified());
}

TEST_F(EigenschappenTest, AFolderGetsOneTrailingSeparatorAndTypingItAgainChangesNothing) {
  const std::string map = tmp.File("nieuw/materiaal");
  invoer.materiaalMap = map;
  // No folder maker is passed here, so the default one runs and really creates the directory.
  ASSERT_TRUE(BewaarEigenschappen(B(), invoer).opgeslagen);
  EXPECT_EQ(Map(), map + "/");
  EXPECT_TRUE(fs::is_directory(map)) << "the folder is made";
  B().SetModified(false);
  invoer.materiaalMap = map + "/";
  EigenschappenUitkomst uit = BewaarEigenschappen(B(), invoer);
  EXPECT_FALSE(uit.gewijzigd);
  EXPECT_FALSE(B().IsModified());
  // The typed path gets its separator before it is compared with the stored one. Without that
  // order, "x" against a stored "x/" would count as a change.
  invoer.materiaalMap = map;
  uit = BewaarEigenschappen(B(), invoer);
  EXPECT_FALSE(uit.gewijzigd);
  // An empty edit stores an empty folder and makes nothing.
  invoer.materiaalMap.clear();
  // This callback replaces the default maker; a call to it fails the test, as an empty path names
  // no folder.
  uit = BewaarEigenschappen(B(), invoer, [](const std::string&) {
    ADD_FAILURE() << "nothing to make";
    return false;
  });
  EXPECT_TRUE(uit.gewijzigd);
  EXPECT_EQ(Map(), "");
  // A closing backslash counts as a separator too, so no slash is added behind it.
  EXPECT_EQ(MapMetScheiding("a\\"), "a\\");
}

TEST_F(EigenschappenTest, ARefusedValueStoresNothingAtAll) {
  B().Header().kinshipDegree = 4;
  // Each row below offers "/p2/" for this field, so a save that stored values while still checking
  // later ones would overwrite "/oud/" and show in the comparison.
  ASSERT_TRUE(StamboomHeader::SetTekst(B().Header().pathVariable2, "/oud/"));
  const StamboomHeader voor = B().Header();
  const std::string lang(300, 'a');
  const struct {
    const char* naam;
    std::string map;
    std::string pad4;
    std::string graad;
    bool maakt;  // the folder can be made
    // The message about making a folder names the path with its separator added, while the one
    // about length repeats the path as typed.
    std::string fout;
  } gevallen[] = {
      {"folder that cannot be made", tmp.File("m"), tmp.File("p4"), "9", false,
       "Kan de map " + tmp.File("m") + "/ niet maken."},
      {"degree not a whole number", tmp.File("m"), "", "12a", true,
       "De maximum verwantschapsgraad is geen geheel getal: 12a"},
      {"empty degree", tmp.File("m"), "", "", true,
       "De maximum verwantschapsgraad is geen geheel getal: "},
      {"folder longer than its field", tmp.File("m"), "/" + lang, "9", true,
       "Dit pad is te lang om op te slaan: /" + lang},
  };
  for (const auto& g : gevallen) {
    invoer.materiaalMap = g.map;
    // The overlong path stands last, after acceptable values for the folder and earlier paths. It
    // is refused cleanly only if checking is finished before storing begins.
    invoer.paden = {"/p1/", "/p2/", "", g.pad4};
    invoer.graad = g.graad;
    const EigenschappenUitkomst uit =
        BewaarEigenschappen(B(), invoer, [&](const std::string&) { return g.maakt; });
    EXPECT_FALSE(uit.opgeslagen) << g.naam;
    EXPECT_EQ(uit.fout, g.fout) << g.naam;
    // Comparing the whole header by bytes also catches a change in a field this test does not
    // name.
    EXPECT_EQ(std::memcmp(&B().Header(), &voor, sizeof voor), 0) << g.naam << ": header touched";
    EXPECT_FALSE(B().IsModified()) << g.naam;
  }
}

TEST_F(EigenschappenTest, SurnamesDifferingInCaseOnlyRefuseTheSwitchAndCancelPutsItBack) {
  TxtFile& an = Pool(kPoolAchternaam);
  an.SetCaseSensitive(true);
  an.AddText("smit", true);  // beside the family's "Smit"
  B().SetModified(false);
  // The snapshot must be taken before the first switch, because Cancel restores the pools'
  // settings from it.
  const EigenschappenBegin begin = EigenschappenBeginVan(B());
  EXPECT_TRUE(begin.achternaam);

  // The return value is the refusal in words; an empty string means the switch was made.
  const std::string melding = ZetHoofdlettergevoelig(an, false, true);
  const std::string staart =
      "). Het uitschakelen van de hoofdlettergevoeligheid is nog niet mogelijk";
  // Either spelling may be named first, so the check does not depend on how the pool orders the
  // two.
  EXPECT_TRUE(melding == "Er zijn dubbele achternamen gevonden (Smit en smit" + staart ||
              melding == "Er zijn dubbele achternamen gevonden (smit en Smit" + staart)
      << melding;
  EXPECT_TRUE(an.case_sensitive());

  // The prefix pool switches; Cancel puts it back and leaves the tree as
  // unmodified as it was.
  TxtFile& vv = Pool(kPoolVoorvoegsel);
  const bool vvVoor = vv.case_sensitive();
  EXPECT_EQ(ZetHoofdlettergevoelig(vv, !vvVoor, false), "");
  EXPECT_EQ(vv.case_sensitive(), !vvVoor);
  EXPECT_FALSE(EigenschappenAfsluiten(B(), begin, false));
  EXPECT_EQ(vv.case_sensitive(), vvVoor);
  EXPECT_FALSE(B().IsModified());

  // OK after a switch re-sorts and marks the tree changed.
  EXPECT_EQ(ZetHoofdlettergevoelig(vv, !vvVoor, false), "");
  // The same snapshot serves again, since Cancel has just brought the pool back to the state it
  // describes.
  EXPECT_TRUE(EigenschappenAfsluiten(B(), begin, true));
  EXPECT_TRUE(B().IsModified());
  EXPECT_EQ(vv.case_sensitive(), !vvVoor);
}

TEST(VeldOnderhoud, MenuTagsAndFieldsOpenTheirLists) {
  const struct {
    int tag;
    int pool;
    const char* naam;
    // This number is not the tag: tag 4 gives 5 and tag 18 gives 19, while tag 23 gives 4. An
    // unknown tag such as 99 falls back to the code list.
    int keuze;
  } tags[] = {
      {0, kPoolCode, "Code", 0},
      {1, kPoolVoornaam, "Voor- of roepnaam", 1},
      {3, kPoolAchternaam, "Achternaam", 3},
      {4, kPoolStraat, "Straat", 5},
      {18, kPoolBron, "Bron", 19},
      {21, kPoolMateriaal, "Materiaal", 22},
      {22, kPoolGroepnaam, "Groepen", 23},
      {23, kPoolVermeld, "Vermelding", 4},
      {99, kPoolCode, "Code", 0},
  };
  for (const auto& t : tags) {
    const OnderhoudLijst l = OnderhoudLijstVanTag(t.tag);
    EXPECT_EQ(l.pool, t.pool) << t.tag;
    EXPECT_STREQ(l.naam, t.naam) << t.tag;
    EXPECT_EQ(l.keuze, t.keuze) << t.tag;
  }
  const struct {
    const char* veld;
    int pool;
    const char* naam;
    int keuze;
    // False marks a field without a list of its own. It gets the code list as a fallback, just as
    // an unknown tag does.
    bool zoek;
  } velden[] = {
      {"_BAPTPLAC2", kPoolPlaats, "Plaats", 6, true},
      {"_NAMENICK", kPoolVoornaam, "Voor- of roepnaam", 1, true},
      {"_DEARSOUR", kPoolBron, "Bron", 19, true},
      {"_INQUVAR3CAT", kPoolUitzoeken, "Uitzoeken", 18, true},
      {"_PERMNOTE", kPoolNotitie, "Notitie", 20, true},
      {"_PHOTTITL", kPoolMateriaal, "Diversen", 22, true},
      {"_BIRTDATE", kPoolCode, "Code", 0, false},
      {"", kPoolCode, "Code", 0, false},
  };
  for (const auto& v : velden) {
    // A field can share a list with a menu tag and still differ in title: "_PHOTTITL" opens the
    // same pool and choice as tag 21, but is called "Diversen" instead of "Materiaal".
    const VeldOnderhoud o = OnderhoudLijstVanVeld(v.veld);
    EXPECT_EQ(o.lijst.pool, v.pool) << v.veld;
    EXPECT_STREQ(o.lijst.naam, v.naam) << v.veld;
    EXPECT_EQ(o.lijst.keuze, v.keuze) << v.veld;
    EXPECT_EQ(o.zoektekst, v.zoek) << v.veld;
  }
}

}  // namespace
