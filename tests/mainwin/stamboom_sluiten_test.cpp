// Closing a tree with its questions, the dated backup and the pruning that
// follows a complete backup.
#include "mainwin/stamboom_sluiten.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "app/registry.h"
#include "app/vraag.h"
#include "fixtures/log_opvang.h"
#include "fixtures/pakket_zip.h"
#include "fixtures/temp_dir.h"
#include "settings/configuratie.h"

namespace fs = std::filesystem;

namespace {

// A backup as the backup window writes it: the container of the tree with
// its folders, then its log. boom empty: a file that is no archive.
void SchrijfKopie(const std::string& pad, const std::string& boom) {
  std::ofstream uit(pad, std::ios::binary);
  if (boom.empty()) {
    uit << "zip";
    return;
  }
  // Pruning tells whose backup this is by the container's name inside the archive, so the tree's
  // name goes there: Fam gives home/ik/Stambomen/Fam.hrdf.
  uit << fixtures::MaakPakket({{"home/ik/Stambomen/" + boom + ".hrdf", "boom"},
                               {"home/ik/Stambomen/" + boom + ".log", "log"}});
}

// A tree as the close sees it; each reopen makes a new one, and the fake
// refuses every step on a tree that was freed.
struct NepBoom {
  // Rises by one at each reopen. Saving, freeing and resuming write it in the log, which shows the
  // tree they worked on.
  int generatie = 0;
  bool gewijzigd = false;
  bool bewaard = false;
};

// Plays the program around SluitStamboom. Each step that acts adds a word to log, so one string
// shows which steps ran and in what order; the questions about the tree leave no trace there. The
// switches make a save or a backup fail, or let the backup reopen the tree.
class NepOmgeving : public SluitOmgeving {
 public:
  void StopWerk() override { log += "stop;"; }
  void BewaarLayout() override { log += "layout;"; }
  bool BoomOpen() override { return boom != nullptr; }
  bool IsGewijzigd() override { return Boom().gewijzigd; }
  bool IsBewaard() override { return Boom().bewaard; }
  std::string BoomNaam() override { return "Fam"; }
  // The attempt is logged before it can fail. The flags change on success only, and tests look at
  // gewijzigd after a failed save.
  bool Bewaar() override {
    log += "bewaar" + std::to_string(Boom().generatie) + ";";
    if (!bewaarLukt) return false;
    Boom().gewijzigd = false;
    Boom().bewaard = true;
    return true;
  }
  void SluitVensters() override { log += "vensters;"; }
  bool MaakVeiligheidskopie(const std::string& pad) override {
    log += "kopie;";
    if (herstelHeropent) {
      // The file repair discards the changes: it frees the tree and opens
      // it again.
      const int volgende = Boom().generatie + 1;
      // The next number is taken before this, since Boom() throws once the tree is gone. The new
      // tree has no changes and counts as not saved.
      boom.reset();
      boom = std::make_unique<NepBoom>();
      boom->generatie = volgende;
      boom->bewaard = false;
    }
    if (kopieLukt) SchrijfKopie(pad, "Fam");
    return kopieLukt;
  }
  void GeefVrij() override {
    log += "vrij" + std::to_string(Boom().generatie) + ";";
    boom.reset();
  }
  void HervatWerk() override { log += "hervat" + std::to_string(Boom().generatie) + ";"; }

  NepBoom& Boom() {
    // A step on a freed tree becomes an exception, where following the null pointer would be
    // undefined behaviour.
    if (!boom) throw std::logic_error("a freed tree was used");
    return *boom;
  }

  std::unique_ptr<NepBoom> boom = std::make_unique<NepBoom>();
  bool bewaarLukt = true;
  bool kopieLukt = true;
  bool herstelHeropent = false;
  std::string log;
};

// Swaps three globals for its own: the settings, the question handler and the registry. Backups go
// to a temporary folder, so Kopieen counts the files of this test alone.
class Sluiten : public ::testing::Test {
 protected:
  void SetUp() override {
    bewaard_ = Configuratie;
    SetUserInterface(&vraag_);
    // A new registry for every test: an answer remembered in one must not answer the question in
    // the next.
    register_ = std::make_unique<GeheugenRegister>();
    SetRegister(register_.get());
    ZetVeldPad(Configuratie.Voorkeur.MapVeiligheidskopie, map_.File("kopie"));
    fs::create_directories(map_.File("kopie"));
    Configuratie.Voorkeur.MaxVeiligheidskopieen = 7;
    Configuratie.Voorkeur.SetVeiligheidskopieBijAfsluiten(true);
    Configuratie.Voorkeur.SetBestandsherstelBijVeiligheidskopie(false);
  }
  void TearDown() override {
    // Both globals point at members of this fixture, which are destroyed after TearDown.
    SetUserInterface(nullptr);
    SetRegister(nullptr);
    Configuratie = bewaard_;
  }
  // Queues one answer, 1 for yes and 2 for no. The close takes them in the order it asks: saving
  // first, then the backup.
  void Antwoord(bool ja) { vraag_.antwoorden.push_back({ja ? 1 : 2, false}); }
  std::vector<std::string> Gevraagd() const { return vraag_.Teksten(); }
  int Kopieen() const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(map_.File("kopie"))) n += e.is_regular_file();
    return n;
  }

  fixtures::TempDir map_;
  NepVraagHandler vraag_;
  std::unique_ptr<GeheugenRegister> register_;
  CONFIGURATIE_REC bewaard_;
};

TEST_F(Sluiten, TheMatrixOfQuestions) {
  using V = std::vector<std::string>;
  // The backup question depends on a save, earlier or just made: a changed tree that was never
  // saved and is closed with No does not bring it. With Yes twice the save comes first, then the
  // windows close, then the backup is written, and the tree is freed last.
  struct Geval {
    const char* wat;
    bool gewijzigd, bewaard;
    std::vector<bool> antwoorden;
    V vragen;
    const char* log;
    int kopieen;
  } gevallen[] = {
      {"unchanged", false, false, {}, {}, "stop;layout;vensters;vrij0;", 0},
      {"modified, No",
       true,
       false,
       {false},
       {"Wijzigingen opslaan?"},
       "stop;layout;vensters;vrij0;",
       0},
      {"modified, Yes, backup Yes",
       true,
       false,
       {true, true},
       {"Wijzigingen opslaan?", "Veiligheidskopie maken?"},
       "stop;layout;bewaar0;vensters;kopie;vrij0;",
       1},
      {"modified, Yes, backup No",
       true,
       false,
       {true, false},
       {"Wijzigingen opslaan?", "Veiligheidskopie maken?"},
       "stop;layout;bewaar0;vensters;vrij0;",
       0},
      {"saved earlier, unchanged",
       false,
       true,
       {true},
       {"Veiligheidskopie maken?"},
       "stop;layout;vensters;kopie;vrij0;",
       1},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    // The rows share the handler and the folder, so the questions and files of the row before must
    // go first.
    vraag_.gevraagd.clear();
    for (const auto& e : fs::directory_iterator(map_.File("kopie"))) fs::remove(e.path());
    NepOmgeving o;
    o.boom->gewijzigd = g.gewijzigd;
    o.boom->bewaard = g.bewaard;
    for (bool a : g.antwoorden) Antwoord(a);
    EXPECT_EQ(SluitStamboom(o), SluitUitkomst::Gesloten);
    EXPECT_EQ(Gevraagd(), g.vragen);
    EXPECT_EQ(o.log, g.log);
    EXPECT_EQ(Kopieen(), g.kopieen);
    EXPECT_FALSE(o.BoomOpen());
  }
}

TEST_F(Sluiten, ARememberedNoNeverMakesABackup) {
  // 2 is also the number Antwoord gives for no. The tree was saved, which would bring the backup
  // question, but the remembered answer settles it without asking.
  EXPECT_TRUE(register_->WriteDword(kDialogsKey, "2", 2));
  NepOmgeving o;
  o.boom->bewaard = true;
  EXPECT_EQ(SluitStamboom(o), SluitUitkomst::Gesloten);
  EXPECT_TRUE(vraag_.gevraagd.empty());
  EXPECT_EQ(Kopieen(), 0);
}

// The work is stopped and the layout saved even without a tree; after that nothing is closed,
// freed or resumed.
TEST_F(Sluiten, NoTreeOnlyStopsAndSavesTheLayout) {
  NepOmgeving o;
  o.boom.reset();
  EXPECT_EQ(SluitStamboom(o), SluitUitkomst::GeenBoom);
  EXPECT_EQ(o.log, "stop;layout;");
}

TEST_F(Sluiten, AFailedSaveKeepsTheTreeOpen) {
  LogOpvang log("*****");
  NepOmgeving o;
  o.boom->gewijzigd = true;
  o.bewaarLukt = false;
  Antwoord(true);
  EXPECT_EQ(SluitStamboom(o), SluitUitkomst::BewarenMislukt);
  ASSERT_TRUE(o.BoomOpen());
  EXPECT_TRUE(o.boom->gewijzigd);
  EXPECT_EQ(o.log, "stop;layout;bewaar0;");
  EXPECT_TRUE(log.regels.empty());
}

// Escape, or closing the question, is no "Nee": the close stops, the tree
// stays open with its changes and what was stopped runs again.
TEST_F(Sluiten, GoingBackAtTheSaveQuestionKeepsTheTreeAndItsChanges) {
  LogOpvang log("*****");
  // Whether the tree was saved earlier makes no difference: going back at the first question also
  // keeps the backup question from coming.
  for (const bool bewaard : {false, true}) {
    SCOPED_TRACE(bewaard);
    vraag_.gevraagd.clear();
    NepOmgeving o;
    o.boom->gewijzigd = true;
    o.boom->bewaard = bewaard;
    vraag_.antwoorden.push_back({kModalTerug, false});
    EXPECT_EQ(SluitStamboom(o), SluitUitkomst::Teruggegaan);
    EXPECT_EQ(Gevraagd(), std::vector<std::string>{"Wijzigingen opslaan?"});
    ASSERT_TRUE(o.BoomOpen());
    EXPECT_TRUE(o.boom->gewijzigd);
    EXPECT_EQ(o.log, "stop;layout;hervat0;");
    EXPECT_EQ(Kopieen(), 0);
  }
  EXPECT_TRUE(log.regels.empty());
}

// The first save marks tree 0 as saved, which brings the backup question. The backup then replaces
// it by tree 1, so the later save and the free must log a 1. In the matrix, with the repair off,
// no save follows the backup.
TEST_F(Sluiten, TheRepairBeforeTheBackupMayReopenTheTree) {
  Configuratie.Voorkeur.SetBestandsherstelBijVeiligheidskopie(true);
  NepOmgeving o;
  o.herstelHeropent = true;
  o.boom->gewijzigd = true;
  Antwoord(true);  // save
  Antwoord(true);  // backup
  EXPECT_NO_THROW(EXPECT_EQ(SluitStamboom(o), SluitUitkomst::Gesloten));
  // The save after the backup and the free act on the reopened tree.
  EXPECT_EQ(o.log, "stop;layout;bewaar0;vensters;kopie;bewaar1;vrij1;");
}

TEST_F(Sluiten, AFailedBackupKeepsEveryOldOne) {
  const std::string kopie = map_.File("kopie");
  // Nine is above the maximum of 7, so a pruning after the failed backup would show in the count.
  for (int i = 0; i < 9; ++i)
    SchrijfKopie(kopie + "/Fam_2024010" + std::to_string(i) + "1200.hrx", "Fam");
  NepOmgeving o;
  o.boom->bewaard = true;
  o.kopieLukt = false;
  Antwoord(true);
  SluitStamboom(o);
  EXPECT_EQ(Kopieen(), 9);
  // The first close freed the tree, so the second needs a new one. Nine old backups and the new
  // one make ten, of which three go.
  o.boom = std::make_unique<NepBoom>();
  o.boom->bewaard = true;
  o.kopieLukt = true;
  Antwoord(true);
  SluitStamboom(o);
  EXPECT_EQ(Kopieen(), 7);  // the new one among the seven
}

// The pruning deletes this tree's oldest dated backups, never the one just
// made, and never a file that only looks like one: the Ctrl+B backup of the
// tree "Fam_20240101" is named "Fam_20240101.hrx" too. What the archive
// holds tells whose backup it is.
TEST(Pruning, KeepsTheNewestAndTheNewOneAndOtherTreesBackups) {
  struct Bestand {
    std::string naam;
    std::string inhoud;  // the archive's bytes; empty: a backup of Fam
    int uur;             // the age in hours
  };
  const auto vanBoom = [](const std::string& boom) {
    return fixtures::MaakPakket(
        {{"h/Stambomen/" + boom + ".hrdf", "boom"}, {"h/Stambomen/" + boom + ".log", "log"}});
  };
  // Number 1 is 19 hours old and number 9 is 11, so the order of the names is also the order of
  // age.
  std::vector<Bestand> negen;
  for (int i = 1; i <= 9; ++i)
    negen.push_back({"Fam_2024010" + std::to_string(i) + "1200.hrx", "", 20 - i});
  const auto met = [](std::vector<Bestand> v, const std::vector<Bestand>& extra) {
    v.insert(v.end(), extra.begin(), extra.end());
    return v;
  };
  const std::string nieuw = "Fam_202401101200.hrx";
  using V = std::set<std::string>;
  // A backup can go when its name is the tree's name with eight or twelve digits and its archive
  // holds that tree's container. Ten files of Fam with 7 kept lose the three oldest. With 1 kept,
  // Fam_20240101.hrx stays although its name fits, since its container is Fam_20240101.hrdf. In
  // the last row the new backup is 10 hours old and the other 5, yet the other goes.
  struct Geval {
    const char* wat;
    // In UTF-8. In the Windows row the archive has the u umlaut as the single byte FC, against C3
    // BC here, and partly in capitals; it must still match.
    std::string naam;
    std::vector<Bestand> bestanden;
    int32_t bewaren;
    V weg;
  } gevallen[] = {
      {"nine old, seven kept",
       "Fam",
       met(negen, {{nieuw, "", 0}}),
       7,
       {"Fam_202401011200.hrx", "Fam_202401021200.hrx", "Fam_202401031200.hrx"}},
      {"keep 0 counts as 1",
       "Fam",
       {{"Fam_202401011200.hrx", "", 9}, {nieuw, "", 0}},
       0,
       {"Fam_202401011200.hrx"}},
      {"keep -5 counts as 1",
       "Fam",
       {{"Fam_202401011200.hrx", "", 9}, {nieuw, "", 0}},
       -5,
       {"Fam_202401011200.hrx"}},
      {"the trees Fam_20240101 and Fam_202401011200 keep their backups",
       "Fam",
       {{"Fam_20240101.hrx", vanBoom("Fam_20240101"), 30},
        {"Fam_202401011200.hrx", vanBoom("Fam_202401011200"), 30},
        {"Fam_x_202401011200.hrx", vanBoom("Fam_x"), 30},
        {"Fam_202401021200.hrx", "", 5},
        {nieuw, "", 0}},
       1,
       {"Fam_202401021200.hrx"}},
      {"a backup made at midnight has eight digits",
       "Fam",
       {{"Fam_20240102.hrx", "", 9}, {"Fam_202401031200.hrx", "", 5}, {nieuw, "", 0}},
       2,
       {"Fam_20240102.hrx"}},
      {"the container decides, not material before it",
       "Fam",
       {{"Fam_202401021200.hrx",
         fixtures::MaakPakket({{"h/foto/Fam.hrdf", "x"},
                               {"h/Stambomen/Fam_202401021200.hrdf", "boom"},
                               {"h/Stambomen/Fam_202401021200.log", "log"}}),
         9},
        {"Fam_202401031200.hrx",
         fixtures::MaakPakket({{"h/foto/Ander.hrdf", "x"}, {"h/Stambomen/Fam.hrdf", "boom"}}), 8},
        {nieuw, "", 0}},
       1,
       {"Fam_202401031200.hrx"}},
      {"no archive, an empty one, or not a dated name",
       "Fam",
       {{"Fam_202401021200.hrx", "zip", 9},
        {"Fam_202401031200.hrx", fixtures::MaakPakket({}), 9},
        {"Fam_1.hrx", "", 9},
        {"Fam.hrx", "", 9},
        {"Fam_2024010112.hrx", "", 9},
        {nieuw, "", 0}},
       1,
       {}},
      {"an archive written on Windows: backslashes, Windows-1252, other case",
       "M\xC3\xBCller",
       {{"M\xC3\xBCller_202401021200.hrx",
         fixtures::MaakPakket(
             {{"Stambomen\\M\xFCLLER.HRDF", "boom"}, {"Stambomen\\M\xFCller.log", "l"}}),
         9},
        {"M\xC3\xBCller_202401101200.hrx", fixtures::MaakPakket({{"h/M\xC3\xBCller.hrdf", "b"}}),
         0}},
       1,
       {"M\xC3\xBCller_202401021200.hrx"}},
      {"the new one is kept even when its time is oldest",
       "Fam",
       {{nieuw, "", 10}, {"Fam_202401011200.hrx", "", 5}},
       1,
       {"Fam_202401011200.hrx"}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    fixtures::TempDir dir;
    const fs::path map = dir.File("kopie");
    fs::create_directories(map);
    const auto nu = fs::file_time_type::clock::now();
    V alle;
    for (const Bestand& b : g.bestanden) {
      const fs::path pad = map / b.naam;
      std::ofstream(pad, std::ios::binary) << (b.inhoud.empty() ? vanBoom(g.naam) : b.inhoud);
      // The stream above is a temporary and is closed by now; writing after this would set the
      // time anew.
      fs::last_write_time(pad, nu - std::chrono::hours(b.uur));
      alle.insert(b.naam);
    }
    const std::string nieuwPad = (map / (g.naam + "_202401101200.hrx")).string();
    EXPECT_EQ(PruneVeiligheidskopieen(map.string(), g.naam, g.bewaren, nieuwPad),
              static_cast<int>(g.weg.size()));
    V over;
    for (const auto& e : fs::directory_iterator(map)) over.insert(e.path().filename().string());
    V verwacht;
    for (const std::string& n : alle) {
      if (!g.weg.count(n)) verwacht.insert(n);
    }
    // Compares the whole folder, so a file deleted by mistake shows as well as one left behind.
    EXPECT_EQ(over, verwacht);
  }
}

// The clock set back a year, then closing after closing: every backup made
// since takes its turn in the rotation, the three newest stay, and the
// backups dated "next year" wait untouched until the clock passes them.
TEST(Pruning, ClosingsAfterTheClockWasSetBackKeepTheNewestMade) {
  fixtures::TempDir dir;
  const fs::path map = dir.File("kopie");
  fs::create_directories(map);
  const auto nu = fs::file_time_type::clock::now();
  std::set<std::string> verwacht;
  for (int i = 1; i <= 4; ++i) {
    const std::string naam = "Fam_2025060" + std::to_string(i) + "1200.hrx";
    SchrijfKopie((map / naam).string(), "Fam");
    // A year ahead less a few hours: newer by file time than the backups made below. If these
    // filled the three places, the later ones would be pushed out.
    fs::last_write_time(map / naam, nu + std::chrono::hours(24 * 365 - i));
    verwacht.insert(naam);
  }
  for (int i = 1; i <= 5; ++i) {
    const std::string naam = "Fam_2024060" + std::to_string(i) + "1200.hrx";
    SchrijfKopie((map / naam).string(), "Fam");
    // From 9 minutes ago to 5, so each backup is newer than the one before it.
    fs::last_write_time(map / naam, nu - std::chrono::minutes(10 - i));
    // Up to the third nothing has to go; the fourth removes the first and the fifth the second.
    // Numbers 3, 4 and 5 remain beside the four dated ahead, seven files together.
    PruneVeiligheidskopieen(map.string(), "Fam", 3, (map / naam).string());
    if (i >= 3) verwacht.insert(naam);
  }
  std::set<std::string> over;
  for (const auto& e : fs::directory_iterator(map)) over.insert(e.path().filename().string());
  EXPECT_EQ(over, verwacht);
}

}  // namespace
