// The folder fields of the report wizard, typed through the window system
// under a home named in Polish and Japanese: "~" and "~/..." are the home
// folder, and the web site goes there when it runs; any other path that does
// not start at the root is refused in words on its page, with the keys back
// in the field, and nothing is written. A name typed in Cyrillic names the
// template as typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/registry.h"
#include "app/vraag.h"
#include "fixtures/familie.h"
#include "fixtures/getypte_invoer.h"
#include "fixtures/systeem_invoer.h"
#include "fixtures/vreemde_thuis.h"
#include "model/personen.h"
#include "platform/stored_path.h"
#include "reports/forms/frm_wizzard.h"
#include "reports/forms/rapport.h"
#include "reports/rapport_uitvoer.h"
#include "settings/configuratie.h"
#include "settings/veld_pad.h"
#include "ui/qt_dispatcher.h"

namespace wizard_map_thuis {

namespace fs = std::filesystem;

std::string Lees(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class WizardMapThuis : public ::testing::Test {
 protected:
  WizardMapThuis() : bewaard_(Configuratie) {
    sjablonen_ = thuis_.Documenten() + "/Helmrod/Invoegtoepassingen";
    rapporten_ = thuis_.Documenten() + "/Helmrod/Rapportuitvoer";
    fs::create_directories(sjablonen_);
    fs::create_directories(rapporten_);
    ZetVeldPad(Configuratie.Voorkeur.SjablonenMap, sjablonen_);
    ZetVeldPad(Configuratie.Voorkeur.RapportMap, rapporten_);
    SetUserInterface(&vragen_);
    SetRegister(&register_);
  }
  ~WizardMapThuis() override {
    SetRegister(nullptr);
    SetUserInterface(nullptr);
    Configuratie = bewaard_;
  }

  void Volgende() {
    ASSERT_TRUE(w_.WizzardVolgend->isEnabled()) << "on page " << w_.Route().page();
    fixtures::SysteemKlik(w_.WizzardVolgend);
    fixtures::NagekomenWerk();
  }
  // The field's text replaced by keys.
  void Typ(QLineEdit* veld, const QString& tekst) {
    fixtures::SysteemKlik(veld);
    fixtures::SysteemToets(&w_, Qt::Key_A, Qt::ControlModifier);
    fixtures::SysteemTyp(&w_, tekst);
    ASSERT_EQ(veld->text(), tekst);
  }

  fixtures::VreemdeThuis thuis_;
  CONFIGURATIE_REC bewaard_;
  std::string sjablonen_;
  std::string rapporten_;
  NepVraagHandler vragen_;
  GeheugenRegister register_;
  TFrmWizzard w_;
};

TEST_F(WizardMapThuis, TheWebSiteFolderIsTheHomeFolderForATildeAndRefusedWhenRelative) {
  struct Geval {
    const char* getypt;
    std::optional<std::string> map;  // under the home folder; none: refused
  };
  const Geval gevallen[] = {
      {"~/web", "/web"},
      {"~", ""},
      {"~/", ""},
      {"web", std::nullopt},
      {"./web", std::nullopt},
      {"../web", std::nullopt},
      {"~x/web", std::nullopt},
  };
  const std::string home = thuis_.Home();
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.getypt);
    vragen_.gevraagd.clear();
    fs::remove_all(sjablonen_);
    fs::create_directories(sjablonen_);
    // Every show starts afresh.
    w_.show();
    fixtures::Activeer(w_);
    Volgende();
    ASSERT_EQ(w_.Route().page(), 1);
    Typ(w_.PlaatsMap, QString::fromUtf8(g.getypt));
    Volgende();
    if (!g.map) {
      EXPECT_EQ(w_.Route().page(), 1);
      ASSERT_EQ(vragen_.gevraagd.size(), 1u);
      EXPECT_EQ(
          vragen_.gevraagd[0].tekst,
          std::string("Geef het volledige pad van de map op (beginnend met / of ~): ") + g.getypt);
      EXPECT_EQ(QApplication::focusWidget(), w_.PlaatsMap);
      EXPECT_TRUE(fs::is_empty(sjablonen_));
      fixtures::SysteemKlik(w_.WizzardStop);
      fixtures::NagekomenWerk();
      EXPECT_FALSE(w_.isVisible());
      continue;
    }
    for (const int pagina : {2, 3, 7, 6}) {
      EXPECT_EQ(w_.Route().page(), pagina);
      if (pagina != 6) Volgende();
    }
    // The name under "Overige rapporten" keeps its letters too: "Мой сайт".
    const std::string naam = "\xD0\x9C\xD0\xBE\xD0\xB9 \xD1\x81\xD0\xB0\xD0\xB9\xD1\x82";
    Typ(w_.NaamMenuNaam, QString::fromStdString(naam));
    Volgende();
    EXPECT_FALSE(w_.isVisible());
    ASSERT_TRUE(fs::exists(sjablonen_ + "/" + naam + ".hsj"));
    const std::string tekst = Lees(sjablonen_ + "/" + naam + ".hsj");
    const std::string doel = home + *g.map;
    const std::optional<std::string> opslag = platform::PathToStoredText(doel);
    ASSERT_TRUE(opslag);
    EXPECT_NE(tekst.find("_METAPATH( \"" + *opslag + "/\", \"g\" )"), std::string::npos)
        << tekst.substr(0, 200);
    EXPECT_EQ(tekst.find('~'), std::string::npos);
    if (std::string(g.getypt) != "~/web") continue;

    // The site goes to the home folder, none of it into the report folder.
    fixtures::Familie fam;
    QtDispatcher dispatcher;
    vragen_.gevraagd.clear();
    TRapport dlg(nullptr, 15, "", &fam.Boom());
    ASSERT_TRUE(dlg.Voorbereid(fam.Boom().Personen().GetPersoon(fixtures::Familie::kJan), false,
                               true, sjablonen_ + "/" + naam + ".hsj"));
    dlg.show();
    ASSERT_TRUE(fixtures::Tot([&] {
      const int st = dlg.Resultaten().status;
      return st == kRapportKlaar || st == kRapportFouten || st == kRapportAfgebroken;
    }));
    EXPECT_EQ(dlg.Resultaten().status, kRapportKlaar);
    EXPECT_TRUE(fs::exists(doel + "/index.html"));
    EXPECT_FALSE(fs::exists(rapporten_ + "/~"));
    for (const VraagVerzoek& v : vragen_.gevraagd) ADD_FAILURE() << v.tekst;
  }
}

// The import route's folder of results reads its field the same way.
TEST_F(WizardMapThuis, TheImportResultFolderIsReadAsTheWebSiteFolder) {
  w_.show();
  fixtures::Activeer(w_);
  // On its circle: the button is wider than its text.
  fixtures::SysteemKlik(w_.SoortBestaand, QPoint(6, w_.SoortBestaand->height() / 2));
  ASSERT_TRUE(w_.SoortBestaand->isChecked());
  Volgende();
  Volgende();
  ASSERT_EQ(w_.Route().page(), 8);
  Typ(w_.imp8naamEdit1, QStringLiteral("Oud"));
  Typ(w_.imp8naamEdit2, QStringLiteral("oud"));
  Volgende();
  EXPECT_EQ(w_.Route().page(), 8);
  ASSERT_EQ(vragen_.gevraagd.size(), 1u);
  EXPECT_EQ(vragen_.gevraagd[0].tekst,
            "Geef het volledige pad van de map op (beginnend met / of ~): oud");
  EXPECT_EQ(QApplication::focusWidget(), w_.imp8naamEdit2);
  Typ(w_.imp8naamEdit2, QStringLiteral("~/oud"));
  Volgende();
  EXPECT_EQ(w_.Route().page(), 9);
  EXPECT_EQ(vragen_.gevraagd.size(), 1u);
}

}  // namespace wizard_map_thuis
