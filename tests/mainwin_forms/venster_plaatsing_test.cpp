// The windows that the main window's commands open, offscreen with the
// family: each opens where its settings remember it, otherwise centred on
// the main window, and never over the main window's menu bar.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/registry.h"
#include "app/user_interface.h"
#include "app/vraag.h"
#include "checks/forms/frm_controle.h"
#include "checks/forms/notitie.h"
#include "fixtures/familie.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_omgeving.h"
#include "frames/forms/frm_kalender.h"
#include "groups/forms/frm_groep.h"
#include "kinship/forms/frm_verwantschap.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/persoon_weergave.h"
#include "reports/forms/frm_preview.h"
#include "reports/forms/frm_rapporten.h"
#include "settings/configuratie.h"

using fixtures::Familie;

namespace {

// The one visible window of kind T.
template <class T>
QWidget* Open() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (qobject_cast<T*>(w) != nullptr && w->isVisible()) return w;
  }
  return nullptr;
}

// A window's settings: where it was left (an empty rectangle: never shown).
using Onthoud = std::function<void(VOORKEUR_REC&, const QRect&)>;

// Blocks of top, left, width, height.
template <size_t N>
Onthoud BovenLinks(int32_t (VOORKEUR_REC::*blok)[N]) {
  return [blok](VOORKEUR_REC& v, const QRect& r) {
    int32_t* p = v.*blok;
    p[0] = r.isValid() ? r.top() : 0;
    p[1] = r.isValid() ? r.left() : 0;
    p[2] = r.isValid() ? r.width() : 0;
    p[3] = r.isValid() ? r.height() : 0;
  };
}
// Blocks of left, top, width, height.
template <size_t N>
Onthoud LinksBoven(int32_t (VOORKEUR_REC::*blok)[N]) {
  return [blok](VOORKEUR_REC& v, const QRect& r) {
    int32_t* p = v.*blok;
    p[0] = r.isValid() ? r.left() : 0;
    p[1] = r.isValid() ? r.top() : 0;
    p[2] = r.isValid() ? r.width() : 0;
    p[3] = r.isValid() ? r.height() : 0;
  };
}

class VensterPlaatsingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRegister(&register_);
    SetUserInterface(&vragen_);
    f.Index().SortPersonen();
  }
  void TearDown() override {
    SetUserInterface(nullptr);
    SetRegister(nullptr);
    Configuratie = CONFIGURATIE_REC{};
  }

  // A main window off the screen's centre, so that centred on it and
  // centred on the screen differ.
  std::unique_ptr<TFrmPersoon> Hoofdvenster() {
    auto w = std::make_unique<TFrmPersoon>();
    FrmPersoon = w.get();
    w->OpenStamboom = &f.Boom();
    w->setGeometry(20, 10, 700, 540);
    w->show();
    w->PnlLinks->show();
    w->PnlRechts->show();
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    w->GotoPersoon(Familie::kLevenloos, true);  // unknown sex: the data check finds it
    return w;
  }

  Familie f;
  GeheugenRegister register_;
  NepVraagHandler vragen_;
};

TEST_F(VensterPlaatsingTest, WindowsOpenRememberedOrCentredOnTheMainWindowClearOfItsMenu) {
  fixtures::TempDir map;
  const std::string pagina = map.File("Overzicht.htm");
  std::ofstream(pagina) << "<html><body>Overzicht</body></html>";
  struct Venster {
    const char* naam;
    const char* commando;
    Onthoud onthoud;
    std::function<QWidget*()> zoek;
  };
  const Venster vensters[] = {
      {"groepen", "ActVensterGroep",
       [](VOORKEUR_REC& v, const QRect& r) {
         v.GroepVensterTop = r.isValid() ? r.top() : 0;
         v.GroepVensterLeft = r.isValid() ? r.left() : 0;
         v.GroepVensterBreedte = r.isValid() ? r.width() : 0;
         v.GroepVensterHoogte = r.isValid() ? r.height() : 0;
       },
       Open<TFrmGroep>},
      {"verwantschap", "ActVensterVerwantschap", BovenLinks(&VOORKEUR_REC::VerwantschapVenster),
       Open<TfrmVerwantschap>},
      {"controle", "MenuPersoonControleer", BovenLinks(&VOORKEUR_REC::ControleVenster),
       Open<TfrmControle>},
      {"aantekeningen", "MenuExtraNotities", BovenLinks(&VOORKEUR_REC::NotitieVenster),
       Open<TNotitie>},
      {"kalender", "ActVensterKalender", BovenLinks(&VOORKEUR_REC::KalenderVenster),
       Open<TFrmkalender>},
      {"rapporten", "ActVensterRapporten", LinksBoven(&VOORKEUR_REC::RapportenVenster),
       Open<TFrmRapporten>},
      {"voorbeeld", "Openbestaandoverzicht1", LinksBoven(&VOORKEUR_REC::PreviewVenster),
       Open<TFrmPreview>},
  };
  struct Geval {
    const char* naam;
    QRect onthouden;
  };
  const Geval gevallen[] = {
      {"nothing remembered", QRect()},
      {"remembered", QRect(260, 300, 500, 280)},
      {"remembered over the menu bar", QRect(60, 15, 500, 280)},
  };
  for (const Venster& v : vensters) {
    for (const Geval& g : gevallen) {
      SCOPED_TRACE(std::string(v.naam) + ", " + g.naam);
      Configuratie = CONFIGURATIE_REC{};
      ZetStandaardWaarden(Configuratie.Voorkeur, fixtures::TestOmgeving());
      v.onthoud(Configuratie.Voorkeur, g.onthouden);
      const std::unique_ptr<TFrmPersoon> w = Hoofdvenster();
      w->KiesOpenBestand = [&](const std::string&) { return std::optional<std::string>(pagina); };
      QAction* a = w->Actie(QString::fromLatin1(v.commando));
      ASSERT_NE(a, nullptr);
      a->trigger();
      QApplication::processEvents();
      QWidget* venster = v.zoek();
      ASSERT_NE(venster, nullptr);
      const QRect menu(w->menuBar()->mapToGlobal(QPoint(0, 0)), w->menuBar()->size());
      ASSERT_GT(menu.height(), 0);
      const QRect r = venster->frameGeometry();
      EXPECT_FALSE(r.intersects(menu))
          << "menu bar at y " << menu.top() << ".." << menu.bottom() << ", window at y " << r.top();
      if (!g.onthouden.isValid()) {
        EXPECT_EQ(r.center(), w->frameGeometry().center());
      } else if (!g.onthouden.intersects(menu)) {
        EXPECT_EQ(venster->pos(), g.onthouden.topLeft());
        EXPECT_EQ(venster->size(), g.onthouden.size());
      } else {
        EXPECT_EQ(venster->x(), g.onthouden.left());  // moved down only
      }
      venster->close();
      delete FrmGroep;
      delete FrmRapporten;
      delete Notitie;
      Notitie = nullptr;
      delete Frmkalender;
      std::vector<QPointer<QWidget>> over;
      for (QWidget* t : QApplication::topLevelWidgets()) {
        if (qobject_cast<TfrmVerwantschap*>(t) || qobject_cast<TfrmControle*>(t) ||
            qobject_cast<TFrmPreview*>(t)) {
          over.emplace_back(t);
        }
      }
      for (const QPointer<QWidget>& t : over) delete t.data();
      w->VerwantenThread.Stop(false);
      delete w->HuidigePersoon;
      w->HuidigePersoon = nullptr;
      w->OpenStamboom = nullptr;
      FrmPersoon = nullptr;
    }
  }
}

}  // namespace
