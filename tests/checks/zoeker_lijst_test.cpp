// What the finder does with its list: the sort rules, which rows open, the
// delete flows with their questions (and what each leaves on disk), and the
// saved list.
#include "checks/zoeker_lijst.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/vraag.h"
#include "fixtures/temp_dir.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "store/work_folder_lock.h"

namespace fs = std::filesystem;

namespace {

// Version and date are the same in every row, so a test sees differences only in the fields it
// passes. The path stays empty for tests that never touch the disk.
ZoekerRij Rij(const std::string& naam, ZoekerSoort soort, const std::string& personen,
              const std::string& map, const std::string& pad = {}) {
  ZoekerRij r;
  r.naam = naam;
  r.soort = soort;
  r.versie = "4.2";
  r.personen = personen;
  r.datum = "2026-01-02 03:04";
  r.map = map;
  r.pad = pad;
  return r;
}

std::vector<std::string> Namen(const std::vector<ZoekerRij>& rijen) {
  std::vector<std::string> uit;
  for (const auto& r : rijen) uit.push_back(r.naam);
  return uit;
}

// One sorter goes through all steps, so each expected order depends on the clicks before it. A
// click on the current column turns the direction, a click on another column starts ascending; v
// marks ascending and ^ descending. The first click is on Map, already the current column, so it
// gives descending: /z, /c, /b, /A.
TEST(ZoekerSortering, ClicksAndRules) {
  const std::vector<ZoekerRij> rijen = {
      Rij("beta", ZoekerSoort::Stamboom, "10", "/z"),
      Rij("Alfa", ZoekerSoort::Fout, "-", "/b"),
      Rij("gamma", ZoekerSoort::VeiligKopie, "9", "/A"),
      Rij("Delta", ZoekerSoort::Stamboom, "-", "/c"),
  };
  struct Stap {
    int klik;
    const char* kop;
    std::string tekst;
    std::vector<std::string> volgorde;
  };
  // Starts at "Map" ascending; captions and texts without letter case,
  // "#Personen" with "-" below every number, numbers by value.
  const std::vector<Stap> stappen = {
      {5, "Map", "Map ^", {"beta", "Delta", "Alfa", "gamma"}},
      {0, "Naam", "Naam v", {"Alfa", "beta", "Delta", "gamma"}},
      {0, "Naam", "Naam ^", {"gamma", "Delta", "beta", "Alfa"}},
      {3, "#Personen", "#Personen v", {"Alfa", "Delta", "gamma", "beta"}},
      {3, "#Personen", "#Personen ^", {"beta", "gamma", "Alfa", "Delta"}},
      {1, "Soort", "Soort v", {"Alfa", "beta", "Delta", "gamma"}},
  };
  ZoekerSortering s;
  for (const auto& stap : stappen) {
    SCOPED_TRACE(stap.tekst);
    s.Klik(stap.klik);
    // A fresh copy per step makes the result depend on the sorter and not on the order the last
    // step left. By value 9 comes before 10, where text order would put 10 first. Alfa and Delta
    // tie on "-" and stay in that order both ways, so descending is not simply the ascending list
    // reversed.
    std::vector<ZoekerRij> r = rijen;
    s.Sorteer(r);
    EXPECT_EQ(s.Tekst(stap.kop), stap.tekst);
    EXPECT_EQ(Namen(r), stap.volgorde);
  }
}

TEST(ZoekerOpenPad, OnlyTreesAndBackupsOpen) {
  const std::vector<std::pair<ZoekerSoort, bool>> tabel = {
      {ZoekerSoort::Stamboom, true},     {ZoekerSoort::TestStamboom, true},
      {ZoekerSoort::VeiligKopie, true},  {ZoekerSoort::TestVeiligKopie, true},
      {ZoekerSoort::Programma, false},   {ZoekerSoort::TestProgramma, false},
      {ZoekerSoort::Helpbestand, false}, {ZoekerSoort::Configuratie, false},
      {ZoekerSoort::Fout, false},
  };
  for (const auto& [soort, open] : tabel) {
    // The path is the same for every kind, so the kind alone decides between the path and an empty
    // string.
    EXPECT_EQ(ZoekerOpenPad(Rij("x", soort, "-", "/m", "/m/x.hrx")), open ? "/m/x.hrx" : "")
        << ZoekerSoortTekst(soort);
  }
}

TEST(ZoekerLijst, TwoRowsSaveAsSixTabSeparatedFields) {
  const std::vector<ZoekerRij> rijen = {Rij("a.hrdf", ZoekerSoort::Stamboom, "12", "/m"),
                                        Rij("kopie", ZoekerSoort::VeiligKopie, "-", "/n")};
  const std::string verwacht =
      "a.hrdf\tStamboom\t4.2\t12\t2026-01-02 03:04\t/m\r\n"
      "kopie\tVeiligh.Kopie\t4.2\t-\t2026-01-02 03:04\t/n\r\n";
  EXPECT_EQ(ZoekerLijstTekst(rijen), verwacht);
  fixtures::TempDir tmp;
  // The file already holds other text, so an exact match on reading back proves that saving
  // replaces the content instead of appending to it.
  std::ofstream(tmp.File("lijst.txt")) << "een langere oude inhoud die weg moet\n";
  ASSERT_TRUE(ZoekerBewaar(tmp.File("lijst.txt"), rijen));
  std::string gelezen;
  ASSERT_TRUE(platform::ReadWholeFile(tmp.File("lijst.txt"), gelezen));
  EXPECT_EQ(gelezen, verwacht);
  // The parent folders do not exist here, and the save has to report that by returning false.
  EXPECT_FALSE(ZoekerBewaar(tmp.File("geen/map/lijst.txt"), rijen));
}

// Gives each test a folder d on disk with two trees, a and b, and their side files, and a question
// handler that records what is asked and replies from a prepared queue. Tests queue the answers
// first, call the delete, then compare the recorded questions and the files left over.
class ZoekerVerwijderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserInterface(&vraag);
    d = tmp.File("bomen");
    // The names are chosen as near misses: backups of a with a long and a short time stamp beside
    // those of b and an unrelated one, and a.sp beside a.xyz, which shares the tree's name but
    // must survive.
    for (const char* f :
         {"a.hrdf", "a.log", "b.hrdf", "los.txt", "materiaal/foto.jpg", "materiaal/brief.pdf",
          "archief/a_202601011200.hrx", "archief/a_20260101.hrx", "archief/b_202601011200.hrx",
          "archief/ander.hrx", "Genealogie/a.sp", "Genealogie/a.xyz", "Genealogie/b.sp"}) {
      fs::create_directories(fs::path(d + "/" + f).parent_path());
      std::ofstream(d + "/" + f) << "x";
    }
  }
  void TearDown() override {
    // The handler is a member of this fixture, so the global pointer must be dropped before the
    // fixture is destroyed. Clearing faults here also covers a test that an ASSERT ended early.
    SetUserInterface(nullptr);
    platform::ClearFaults();
  }

  std::set<std::string> Over() const {
    std::set<std::string> uit;
    // The directory iterator throws on a missing folder, so a vanished d is reported as an empty
    // set. Only files are listed; a folder that stays behind empty does not show up.
    if (!fs::exists(d)) return uit;
    for (const auto& e : fs::recursive_directory_iterator(d)) {
      if (!e.is_directory()) uit.insert(fs::relative(e.path(), d).string());
    }
    return uit;
  }
  std::vector<std::string> Gevraagd() const { return vraag.Teksten(); }
  // Answers are queued in the order of the questions, 1 for yes and 2 for no.
  void Antwoord(std::initializer_list<bool> ja) {
    for (bool j : ja) vraag.antwoorden.push_back({j ? 1 : 2, false});
  }
  ZoekerRij Boom(const std::string& naam) const {
    return Rij(naam, ZoekerSoort::Stamboom, "1", d, d + "/" + naam);
  }

  fixtures::TempDir tmp;
  NepVraagHandler vraag;
  std::string d;
};

const std::string kVraag1 = "Stamboom verwijderen?";
const std::string kVraag2 = "De gegevens gaan voorgoed verloren. Doorgaan?";
const std::string kMateriaal = "Materiaal ook verwijderen?";

// With b.hrdf still in the folder the material question is not asked. Gone are a.hrdf, a.log, both
// archief/a_ backups and Genealogie/a.sp.
TEST_F(ZoekerVerwijderTest, ASecondTreeKeepsTheMaterialAndItsBackups) {
  Antwoord({true, true});
  EXPECT_EQ(ZoekerVerwijder(Boom("a.hrdf"), ""), ZoekerVerwijderd::Ja);
  EXPECT_EQ(Gevraagd(), (std::vector<std::string>{kVraag1, kVraag2}));
  EXPECT_EQ(Over(),
            (std::set<std::string>{"b.hrdf", "los.txt", "materiaal/foto.jpg", "materiaal/brief.pdf",
                                   "archief/b_202601011200.hrx", "archief/ander.hrx",
                                   "Genealogie/a.xyz", "Genealogie/b.sp"}));
}

TEST_F(ZoekerVerwijderTest, TheLastTreeAsksAboutTheMaterial) {
  fs::remove(d + "/b.hrdf");
  struct Geval {
    bool materiaal;
    std::set<std::string> over;
  };
  // These files survive whichever answer is given about the material, b's backup included,
  // although b.hrdf itself is gone.
  const std::set<std::string> altijd = {"los.txt", "archief/b_202601011200.hrx",
                                        "archief/ander.hrx", "Genealogie/a.xyz", "Genealogie/b.sp"};
  for (const Geval& g :
       {Geval{false, {"materiaal/foto.jpg", "materiaal/brief.pdf"}}, Geval{true, {}}}) {
    SCOPED_TRACE(g.materiaal);
    // The previous round deleted files, so SetUp is called again by hand to write them anew. That
    // also brings b.hrdf back, which is why it has to be removed once more.
    SetUp();
    fs::remove(d + "/b.hrdf");
    vraag.gevraagd.clear();
    Antwoord({true, true, g.materiaal});
    EXPECT_EQ(ZoekerVerwijder(Boom("a.hrdf"), ""), ZoekerVerwijderd::Ja);
    EXPECT_EQ(Gevraagd(), (std::vector<std::string>{kVraag1, kVraag2, kMateriaal}));
    std::set<std::string> verwacht = altijd;
    verwacht.insert(g.over.begin(), g.over.end());
    EXPECT_EQ(Over(), verwacht);
    // Over lists files only, so the folder itself needs its own check: yes removes it, no keeps
    // it.
    EXPECT_EQ(fs::exists(d + "/materiaal"), !g.materiaal);
  }
}

TEST_F(ZoekerVerwijderTest, RefusalsAndNoLeaveEverything) {
  WerkmapSlot slot;
  const std::string werkmap = Stamboom::WerkmapVan(d + "/", "b");
  fs::create_directories(werkmap);
  // Holding this slot makes tree b count as in use. It is a local of the test, so it stays held
  // through all cases below.
  ASSERT_TRUE(slot.Neem(werkmap));
  // Taken after the lock, so that a file the lock might add under d is not mistaken for a change.
  const std::set<std::string> alles = Over();
  struct Geval {
    std::string naam;
    std::string inGebruik;
    std::vector<bool> antwoorden;
    std::vector<std::string> gevraagd;
  };
  const std::string inGebruik = "Deze stamboom is in gebruik en kan niet verwijderd worden.";
  // The first two cases queue no answers: the refusal is a single message, recorded by the same
  // handler as the questions, and the delete ends there.
  const std::vector<Geval> gevallen = {
      {"a.hrdf", d + "/a.hrdf", {}, {inGebruik}},  // open in the main window
      {"b.hrdf", "", {}, {inGebruik}},             // its work folder held
      {"a.hrdf", "", {false}, {kVraag1}},          // Nee to the first question
      {"a.hrdf", "", {true, false}, {kVraag1, kVraag2}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam + " " + g.inGebruik);
    vraag.gevraagd.clear();
    for (bool j : g.antwoorden) vraag.antwoorden.push_back({j ? 1 : 2, false});
    EXPECT_EQ(ZoekerVerwijder(Boom(g.naam), g.inGebruik), ZoekerVerwijderd::Niets);
    EXPECT_EQ(Gevraagd(), g.gevraagd);
    EXPECT_EQ(Over(), alles);
  }
}

// The failure names the file as the user reads it, also in a folder named
// in another script ("Дом/Документы").
TEST_F(ZoekerVerwijderTest, AFailedDeleteKeepsItsRowAndSaysSo) {
  const std::string documenten = tmp.File(
      "\xD0\x94\xD0\xBE\xD0\xBC/"
      "\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B");
  fs::create_directories(documenten);
  std::ofstream(documenten + "/a.hrdf") << "x";
  for (const std::string& map : {d, documenten}) {
    SCOPED_TRACE(map);
    vraag.gevraagd.clear();
    // Makes the removal of a.hrdf fail although the file is there, so both folders meet the same
    // error.
    platform::InjectFault(platform::FaultOp::Remove, "a.hrdf");
    Antwoord({true, true});
    EXPECT_EQ(ZoekerVerwijder(Rij("a.hrdf", ZoekerSoort::Stamboom, "1", map, map + "/a.hrdf"), ""),
              ZoekerVerwijderd::Mislukt);
    // Two questions and then the failure message, which lands in the same record as the third
    // entry.
    ASSERT_EQ(vraag.gevraagd.size(), 3u);
    EXPECT_EQ(vraag.gevraagd[2].soort, VraagSoort::Fout);
    // The recorded text is converted to UTF-8 first, so that the Cyrillic folder name can be
    // compared with the path as it was built above.
    EXPECT_EQ(platform::MessageTextToUtf8(vraag.gevraagd[2].tekst),
              "Het bestand kan niet verwijderd worden:\r\n" + map + "/a.hrdf");
    EXPECT_TRUE(fs::exists(map + "/a.hrdf"));
    platform::ClearFaults();
  }
  EXPECT_TRUE(fs::exists(d + "/materiaal/foto.jpg"));
}

TEST_F(ZoekerVerwijderTest, OtherKindsAskTheirQuestions) {
  std::ofstream(d + "/kopie.hrx") << "x";
  std::ofstream(d + "/helmrod.cfg") << "x";
  // The link points at a file that must outlive the test, so following it would show in the last
  // check.
  fs::create_symlink(d + "/los.txt", d + "/link.hrx");
  struct Geval {
    ZoekerRij rij;
    std::vector<std::string> gevraagd;
    ZoekerVerwijderd uitkomst;
    // The file expected to disappear, relative to d. Empty means none: erasing "" from the set of
    // paths changes nothing.
    std::string weg;
  };
  const std::string kopie = "Veiligheidskopie verwijderen?";
  const std::vector<Geval> gevallen = {
      // A tree found inside a backup deletes the backup.
      {Rij("t.hrdf", ZoekerSoort::VeiligKopie, "1", d + "/kopie.hrx", d + "/kopie.hrx"),
       {kopie, kopie + "\r\n(Alle gegevens in deze kopie gaan verloren)"},
       ZoekerVerwijderd::Ja,
       "kopie.hrx"},
      {Rij("helmrod.cfg", ZoekerSoort::Configuratie, "-", d, d + "/helmrod.cfg"),
       {"Configuratie verwijderen?\r\n(Alle instellingen van Helmrod moeten dan opnieuw gedaan "
        "worden)"},
       ZoekerVerwijderd::Ja,
       "helmrod.cfg"},
      // A link is never followed: the row stays and says so.
      {Rij("link", ZoekerSoort::VeiligKopie, "-", d, d + "/link.hrx"),
       {kopie, kopie + "\r\n(Alle gegevens in deze kopie gaan verloren)"},
       ZoekerVerwijderd::Mislukt,
       ""},
      {Rij("helmrod", ZoekerSoort::TestProgramma, "-", d, d + "/los.txt"),
       {},
       ZoekerVerwijderd::Niets,
       ""},
      {Rij("x.hrd", ZoekerSoort::Fout, "-", d, d + "/los.txt"), {}, ZoekerVerwijderd::Niets, ""},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.rij.naam);
    vraag.gevraagd.clear();
    // Every expected question gets a yes, so a row that stays does so because of its kind or a
    // failure and not because of a refusal.
    for (size_t i = 0; i < g.gevraagd.size(); ++i) vraag.antwoorden.push_back({1, false});
    // Measured anew for each case, since earlier cases have already deleted their files.
    const auto voor = Over();
    EXPECT_EQ(ZoekerVerwijder(g.rij, ""), g.uitkomst);
    auto gevraagd = Gevraagd();
    // The failure message comes last in the record and is not part of the expected questions, so
    // it is taken off before comparing.
    if (g.uitkomst == ZoekerVerwijderd::Mislukt) gevraagd.pop_back();  // the failure
    EXPECT_EQ(gevraagd, g.gevraagd);
    auto verwacht = voor;
    verwacht.erase(g.weg);
    EXPECT_EQ(Over(), verwacht);
  }
  // los.txt is the target of the link and also the path of the two rows that may not be deleted.
  EXPECT_TRUE(fs::exists(d + "/los.txt"));
}

}  // namespace
