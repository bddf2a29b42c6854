// The report menu of the real main window, offscreen: its five items carry
// the names of the templates the settings point to, from the start and after
// the preferences were saved.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>

#include "app/forms/frm_log.h"
#include "app/globals.h"
#include "app/registry.h"
#include "app/vraag.h"
#include "fixtures/temp_dir.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/forms/voorkeuren.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "settings/configuratie.h"

namespace {

class RapportMenuTitels : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    SetRegister(&register_);
    SetUserInterface(&vraag_);
    venster_ = std::make_unique<TFrmPersoon>();
    venster_->ToonModaal = [](QDialog&) { return 0; };  // the what's-new dialog
    venster_->CtrlIngedrukt = [] { return true; };      // no tree at the start
    venster_->ProgrammaMap = map_.File("prog");
    venster_->resize(1024, 720);
    venster_->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    venster_->FreeStamboom();
    venster_.reset();
    SetUserInterface(nullptr);
    SetRegister(nullptr);
    delete FrmLog;
    FrmLog = nullptr;
    OpstartBezig = true;
  }
  // The texts of the five items as the menu "Rapporten" shows them.
  std::vector<std::string> Titels() {
    std::vector<std::string> t;
    for (const char* naam : {"Voorgeslacht1", "Persoonskaart1", "Nageslacht1", "Voorgeslacht2",
                             "Nageslachtgrafisch1"}) {
      QAction* a = venster_->Actie(QString::fromLatin1(naam));
      EXPECT_NE(a, nullptr) << naam;
      EXPECT_TRUE(venster_->Menu(QStringLiteral("Rapporten2"))->actions().contains(a)) << naam;
      t.push_back(a != nullptr ? a->text().toStdString() : "");
    }
    return t;
  }

  fixtures::TempDir map_;
  GeheugenRegister register_;
  NepVraagHandler vraag_;
  std::unique_ptr<TFrmPersoon> venster_;
};

TEST_F(RapportMenuTitels, TheItemsNameTheTemplatesAtStartAndAfterThePreferences) {
  VOORKEUR_REC& v = Configuratie.Voorkeur;
  ZetVeldPad(v.SjabloonVoorgeslacht, map_.File("sj/Mijn kwartierstaat.hsj"));
  ZetVeldPad(v.SjabloonPersoonskaart, map_.File("sj/Kaart.v2.hsj"));
  ZetVeldPad(v.SjabloonNageslacht, map_.File("sj/Parenteel.hsj"));
  ZetVeldPad(v.SjabloonVoorgeslachtGrafisch, map_.File("sj/Grafisch voor.hsj"));
  ZetVeldPad(v.SjabloonNageslachtGrafisch, map_.File("sj/Grafisch na.hsj"));
  ResetConfigFile();
  Configuratie = CONFIGURATIE_REC{};  // the start-up reads the file

  venster_->Startup("");
  EXPECT_EQ(Titels(), (std::vector<std::string>{"Mijn kwartierstaat", "Kaart.v2", "Parenteel",
                                                "Grafisch voor", "Grafisch na"}));

  // Another template for the ancestors, chosen in the preferences.
  venster_->ToonVoorkeurenDialoog = [&](TVoorkeuren& d) {
    d.Tekst(QStringLiteral("edtSjabloonVG"))
        ->setText(QString::fromStdString(map_.File("andere/Voorouders.hsj")));
    return true;
  };
  venster_->Actie(QStringLiteral("ActBestandInstellingen"))->trigger();
  EXPECT_EQ(Titels(), (std::vector<std::string>{"Voorouders", "Kaart.v2", "Parenteel",
                                                "Grafisch voor", "Grafisch na"}));

  // Shown again (and so translated again), the names stay.
  venster_->hide();
  venster_->show();
  QApplication::processEvents();
  EXPECT_EQ(Titels()[0], "Voorouders");
}

}  // namespace
