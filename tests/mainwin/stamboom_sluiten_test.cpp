// Closing a tree with its questions, the dated backup and the pruning that
// follows a complete backup.
#include "mainwin/stamboom_sluiten.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/registry.h"
#include "app/vraag.h"
#include "fixtures/log_opvang.h"
#include "fixtures/temp_dir.h"
#include "settings/configuratie.h"

namespace fs = std::filesystem;

namespace {

// A tree as the close sees it; each reopen makes a new one, and the fake
// refuses every step on a tree that was freed.
struct NepBoom {
  int generatie = 0;
  bool gewijzigd = false;
  bool bewaard = false;
};

class NepOmgeving : public SluitOmgeving {
 public:
  void StopWerk() override { log += "stop;"; }
  void BewaarLayout() override { log += "layout;"; }
  bool BoomOpen() override { return boom != nullptr; }
  bool IsGewijzigd() override { return Boom().gewijzigd; }
  bool IsBewaard() override { return Boom().bewaard; }
  std::string BoomNaam() override { return "Fam"; }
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
      boom.reset();
      boom = std::make_unique<NepBoom>();
      boom->generatie = volgende;
      boom->bewaard = false;
    }
    if (kopieLukt) std::ofstream(pad) << "zip";
    return kopieLukt;
  }
  void GeefVrij() override {
    log += "vrij" + std::to_string(Boom().generatie) + ";";
    boom.reset();
  }

  NepBoom& Boom() {
    if (!boom) throw std::logic_error("a freed tree was used");
    return *boom;
  }

  std::unique_ptr<NepBoom> boom = std::make_unique<NepBoom>();
  bool bewaarLukt = true;
  bool kopieLukt = true;
  bool herstelHeropent = false;
  std::string log;
};

class Sluiten : public ::testing::Test {
 protected:
  void SetUp() override {
    bewaard_ = Configuratie;
    SetUserInterface(&vraag_);
    register_ = std::make_unique<GeheugenRegister>();
    SetRegister(register_.get());
    std::strcpy(Configuratie.Voorkeur.MapVeiligheidskopie, map_.File("kopie").c_str());
    fs::create_directories(map_.File("kopie"));
    Configuratie.Voorkeur.MaxVeiligheidskopieen = 7;
    Configuratie.Voorkeur.SetVeiligheidskopieBijAfsluiten(true);
    Configuratie.Voorkeur.SetBestandsherstelBijVeiligheidskopie(false);
  }
  void TearDown() override {
    SetUserInterface(nullptr);
    SetRegister(nullptr);
    Configuratie = bewaard_;
  }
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
  register_->WriteDword(kDialogsKey, "2", 2);
  NepOmgeving o;
  o.boom->bewaard = true;
  EXPECT_EQ(SluitStamboom(o), SluitUitkomst::Gesloten);
  EXPECT_TRUE(vraag_.gevraagd.empty());
  EXPECT_EQ(Kopieen(), 0);
}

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
  for (int i = 0; i < 9; ++i) {
    std::ofstream(kopie + "/Fam_2024010" + std::to_string(i) + "1200.hrx") << i;
  }
  NepOmgeving o;
  o.boom->bewaard = true;
  o.kopieLukt = false;
  Antwoord(true);
  SluitStamboom(o);
  EXPECT_EQ(Kopieen(), 9);
  o.boom = std::make_unique<NepBoom>();
  o.boom->bewaard = true;
  o.kopieLukt = true;
  Antwoord(true);
  SluitStamboom(o);
  EXPECT_EQ(Kopieen(), 7);  // the new one among the seven
}

TEST(Pruning, KeepsTheNewestAndTheNewOne) {
  std::vector<DatumKopie> negen;
  for (int i = 1; i <= 9; ++i) {
    negen.push_back({"Fam_2024010" + std::to_string(i) + "1200.hrx", i});
  }
  auto met = [&](std::vector<DatumKopie> v, DatumKopie extra) {
    v.push_back(extra);
    return v;
  };
  using V = std::vector<std::string>;
  struct Geval {
    const char* wat;
    std::vector<DatumKopie> kopieen;
    int32_t bewaren;
    V weg;
  } gevallen[] = {
      {"nine old, seven kept",
       met(negen, {"Fam_202401101200.hrx", 10}),
       7,
       {"Fam_202401011200.hrx", "Fam_202401021200.hrx", "Fam_202401031200.hrx"}},
      {"keep 0 counts as 1",
       {{"Fam_202401011200.hrx", 1}, {"Fam_202401101200.hrx", 10}},
       0,
       {"Fam_202401011200.hrx"}},
      {"keep -5 counts as 1",
       {{"Fam_202401011200.hrx", 1}, {"Fam_202401101200.hrx", 10}},
       -5,
       {"Fam_202401011200.hrx"}},
      {"another tree whose name starts alike",
       {{"Fam_x_202401011200.hrx", 1}, {"Fam_202401021200.hrx", 2}, {"Fam_202401101200.hrx", 10}},
       2,
       {}},
      {"a midnight name has eight digits",
       {{"Fam_20240101.hrx", 1}, {"Fam_202401021200.hrx", 2}, {"Fam_202401101200.hrx", 10}},
       2,
       {"Fam_20240101.hrx"}},
      {"not a dated name",
       {{"Fam_1.hrx", 1}, {"Fam.hrx", 1}, {"Fam_2024010112.hrx", 1}, {"Fam_202401101200.hrx", 10}},
       1,
       {}},
      {"the new one is kept even when its time is oldest",
       {{"Fam_202401101200.hrx", 0}, {"Fam_202401011200.hrx", 5}},
       1,
       {"Fam_202401011200.hrx"}},
  };
  for (const Geval& g : gevallen) {
    EXPECT_EQ(KiesOudeKopieen(g.kopieen, "Fam", g.bewaren, "Fam_202401101200.hrx"), g.weg) << g.wat;
  }
}

}  // namespace
