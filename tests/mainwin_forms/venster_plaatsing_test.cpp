// The windows that the main window's commands open, offscreen with the
// family: each opens where its settings remember it, otherwise centred on
// the main window, and never over the main window's menu bar.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QDialog>
#include <QPointer>
#include <array>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/forms/frm_vensters.h"
#include "app/registry.h"
#include "app/user_interface.h"
#include "app/vraag.h"
#include "checks/forms/frm_controle.h"
#include "checks/forms/frm_zoeker.h"
#include "checks/forms/notitie.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_omgeving.h"
#include "frames/forms/frm_kalender.h"
#include "groups/forms/dlg_wijzig_groepnaam.h"
#include "groups/forms/frm_groep.h"
#include "kinship/forms/frm_verwantschap.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "mainwin/menu_tabel.h"
#include "mainwin/persoon_weergave.h"
#include "plugins/forms/dlg_plugins.h"
#include "reports/forms/frm_preview.h"
#include "reports/forms/frm_rapporten.h"
#include "settings/configuratie.h"
#include "ui/open_document.h"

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

// The parts of a rectangle in the order a block of the settings keeps them.
enum class Deel { Boven, Links, Breedte, Hoogte };

template <size_t N>
Onthoud Blok(int32_t (VOORKEUR_REC::*blok)[N], std::array<Deel, 4> volgorde) {
  return [blok, volgorde](VOORKEUR_REC& v, const QRect& r) {
    int32_t* p = v.*blok;
    for (size_t i = 0; i < 4; ++i) {
      const int waarden[] = {r.top(), r.left(), r.width(), r.height()};
      p[i] = r.isValid() ? waarden[static_cast<int>(volgorde[i])] : 0;
    }
  };
}
template <size_t N>
Onthoud BovenLinks(int32_t (VOORKEUR_REC::*blok)[N]) {
  return Blok(blok, {Deel::Boven, Deel::Links, Deel::Breedte, Deel::Hoogte});
}
template <size_t N>
Onthoud BovenLinksHoogte(int32_t (VOORKEUR_REC::*blok)[N]) {
  return Blok(blok, {Deel::Boven, Deel::Links, Deel::Hoogte, Deel::Breedte});
}
template <size_t N>
Onthoud LinksBoven(int32_t (VOORKEUR_REC::*blok)[N]) {
  return Blok(blok, {Deel::Links, Deel::Boven, Deel::Breedte, Deel::Hoogte});
}

// The windows the commands made, and the main window's hold on the tree.
void Opruimen(TFrmPersoon& w) {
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
  w.VerwantenThread.Stop(false);
  delete w.HuidigePersoon;
  w.HuidigePersoon = nullptr;
  w.OpenStamboom = nullptr;
  FrmPersoon = nullptr;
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
      {"controle", "MenuPersoonControleer", BovenLinksHoogte(&VOORKEUR_REC::ControleVenster),
       Open<TfrmControle>},
      {"aantekeningen", "MenuExtraNotities", BovenLinksHoogte(&VOORKEUR_REC::NotitieVenster),
       Open<TNotitie>},
      {"kalender", "ActVensterKalender", BovenLinks(&VOORKEUR_REC::KalenderVenster),
       Open<TFrmkalender>},
      {"rapporten", "ActVensterRapporten", LinksBoven(&VOORKEUR_REC::RapportenVenster),
       Open<TFrmRapporten>},
      {"voorbeeld", "Openbestaandoverzicht1", BovenLinks(&VOORKEUR_REC::PreviewVenster),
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
      Opruimen(*w);
    }
  }
}

// The tree finder belongs to the main window: it opens centred on it, clear
// of its menu bar, and goes with it.
TEST_F(VensterPlaatsingTest, TheTreeFinderOpensCentredOnTheMainWindow) {
  Configuratie = CONFIGURATIE_REC{};
  ZetStandaardWaarden(Configuratie.Voorkeur, fixtures::TestOmgeving());
  std::unique_ptr<TFrmPersoon> w = Hoofdvenster();
  QAction* a = w->Actie(QStringLiteral("ActBestandZoekStambomen"));
  ASSERT_NE(a, nullptr);
  a->trigger();
  QApplication::processEvents();
  QPointer<QWidget> zoeker = Open<TFrmZoeker>();
  ASSERT_NE(zoeker, nullptr);
  EXPECT_EQ(zoeker->parentWidget(), w.get());
  EXPECT_TRUE(zoeker->isWindow());
  const QRect menu(w->menuBar()->mapToGlobal(QPoint(0, 0)), w->menuBar()->size());
  const QRect r = zoeker->frameGeometry();
  EXPECT_NE(zoeker->pos(), QPoint(0, 0));
  EXPECT_FALSE(r.intersects(menu)) << "window at y " << r.top();
  EXPECT_EQ(r.center(), w->frameGeometry().center());
  w->VerwantenThread.Stop(false);
  delete w->HuidigePersoon;
  w->HuidigePersoon = nullptr;
  w->OpenStamboom = nullptr;
  FrmPersoon = nullptr;
  w.reset();
  EXPECT_TRUE(zoeker.isNull());
}

// The check, notes and plug-in windows store top, left, height, width, the
// preview top, left, width, height. A settings file that holds them the way
// they were stored before (width before height, the preview's left before
// its top) is read that way until it is written again.
TEST_F(VensterPlaatsingTest, WindowBlocksFollowTheSettingsTableAndOldOnesAreReadOnce) {
  fixtures::TempDir map;
  const std::string pagina = map.File("Overzicht.htm");
  std::ofstream(pagina) << "<html><body>Overzicht</body></html>";
  const std::string cfg = map.File("helmrod.cfg");
  const QRect plek(260, 300, 500, 280);
  {
    auto oud = std::make_unique<CONFIGURATIE_REC>();
    ZetStandaardWaarden(oud->Voorkeur, fixtures::TestOmgeving());
    VOORKEUR_REC& v = oud->Voorkeur;
    for (int32_t* b : {v.ControleVenster, v.NotitieVenster, v.PluginVenster}) {
      b[0] = plek.top();
      b[1] = plek.left();
      b[2] = plek.width();
      b[3] = plek.height();
    }
    const Onthoud preview = LinksBoven(&VOORKEUR_REC::PreviewVenster);
    preview(v, plek);
    // Written by the program before, which left nothing else behind.
    GeheugenRegister toen;
    SetRegister(&toen);
    SchrijfConfiguratie(*oud, cfg);
    SetRegister(&register_);
  }
  // Start-up reads the settings before the main window writes them.
  struct : ConfiguratieVenster {
    void SetStandaardKolommen(CONFIGURATIE_REC&) override {}
    void PlaatsVenster(int, int, int, int) override {}
  } opstart;
  const auto lees = [&] {
    Configuratie = CONFIGURATIE_REC{};
    LoadConfiguratie(Configuratie, cfg, fixtures::TestOmgeving(), opstart);
  };
  lees();
  std::unique_ptr<TFrmPersoon> w = Hoofdvenster();
  w->KiesOpenBestand = [&](const std::string&) { return std::optional<std::string>(pagina); };
  const struct {
    const char* naam;
    const char* commando;
    std::function<QWidget*()> zoek;
    int32_t* blok;
  } vensters[] = {
      {"controle", "MenuPersoonControleer", Open<TfrmControle>,
       Configuratie.Voorkeur.ControleVenster},
      {"aantekeningen", "MenuExtraNotities", Open<TNotitie>, Configuratie.Voorkeur.NotitieVenster},
      {"voorbeeld", "Openbestaandoverzicht1", Open<TFrmPreview>,
       Configuratie.Voorkeur.PreviewVenster},
  };
  const auto verwacht = [&](const int32_t* blok, std::array<int32_t, 4> waarden) {
    EXPECT_EQ(std::to_array({blok[0], blok[1], blok[2], blok[3]}), waarden);
  };
  for (const auto& v : vensters) {
    SCOPED_TRACE(v.naam);
    w->Actie(QString::fromLatin1(v.commando))->trigger();
    QApplication::processEvents();
    QPointer<QWidget> venster = v.zoek();
    ASSERT_NE(venster, nullptr);
    EXPECT_EQ(venster->pos(), plek.topLeft());
    EXPECT_EQ(venster->size(), plek.size());
    venster->move(plek.topLeft() + QPoint(10, 20));
    venster->resize(plek.size() + QSize(30, 40));
    venster->close();
    QApplication::processEvents();
    if (v.blok == Configuratie.Voorkeur.PreviewVenster) {
      verwacht(v.blok, {320, 270, 530, 320});
    } else {
      verwacht(v.blok, {320, 270, 320, 530});
    }
    delete Notitie;
    Notitie = nullptr;
    if (venster) delete venster.data();
  }
  {
    std::vector<Plugin> plugins;
    TDlgPluginNieuw beheer(w.get(), &plugins, 2);
    beheer.show();
    QApplication::processEvents();
    EXPECT_EQ(beheer.pos(), plek.topLeft());
    EXPECT_EQ(beheer.size(), plek.size());
    beheer.close();
    verwacht(Configuratie.Voorkeur.PluginVenster, {300, 260, 280, 500});
  }

  // Written and read again: the blocks stay as they are now.
  SchrijfConfiguratie(Configuratie, cfg);
  const CONFIGURATIE_REC geschreven = Configuratie;
  lees();
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  for (const auto& [nu, toen] : {std::pair{v.ControleVenster, geschreven.Voorkeur.ControleVenster},
                                 std::pair{v.NotitieVenster, geschreven.Voorkeur.NotitieVenster},
                                 std::pair{v.PreviewVenster, geschreven.Voorkeur.PreviewVenster},
                                 std::pair{v.PluginVenster, geschreven.Voorkeur.PluginVenster}}) {
    verwacht(nu, {toen[0], toen[1], toen[2], toen[3]});
  }
  w->VerwantenThread.Stop(false);
  delete w->HuidigePersoon;
  w->HuidigePersoon = nullptr;
  w->OpenStamboom = nullptr;
  FrmPersoon = nullptr;
}

// What the user sees of a window: its title, or its class when it has none.
std::string Naam(const QWidget* v) {
  const QString titel = v->windowTitle();
  return (titel.isEmpty() ? QString::fromLatin1(v->metaObject()->className()) : titel)
      .toStdString();
}

// A restart with places remembered on a larger screen (the main window's
// caption above the top edge, wider and taller than the screen, the window
// list below it), then every command of the menus with the tree open: each
// window and dialog that opens, the group properties and the selection rule
// of the groups window as well, lies on the screen's free area, frame
// included, and off the main window's menu bar.
TEST_F(VensterPlaatsingTest, AfterARestartEveryWindowOfTheMenusLiesOnTheScreenOffTheMenuBar) {
  // The screens of the users: the smallest one the program is made for.
  if (!qEnvironmentVariableIsSet("HELMROD_PLAATSING_KIND")) {
    GTEST_SKIP() << "run on a screen of 1280 by 1024 by OnA1280By1024ScreenAtBothScales";
  }
  fixtures::TempDir map;
  const std::string pagina = map.File("Overzicht.htm");
  std::ofstream(pagina) << "<html><body>Overzicht</body></html>";
  const QRect scherm = QGuiApplication::primaryScreen()->availableGeometry();
  Configuratie = CONFIGURATIE_REC{};
  ZetStandaardWaarden(Configuratie.Voorkeur, fixtures::TestOmgeving());
  VOORKEUR_REC& v = Configuratie.Voorkeur;
  v.SetNieuweVersieGetoond(true);
  const int32_t hoofd[] = {-12, -25, scherm.height() + 300, scherm.width() + 400};
  std::copy(std::begin(hoofd), std::end(hoofd), v.VensterPositie);
  v.SetVensterlijstOpen(true);
  v.Vensterlijst[0] = scherm.height() - 100;  // top: the list hangs off the bottom
  v.Vensterlijst[1] = 20;
  v.Vensterlijst[2] = 158;
  v.Vensterlijst[3] = 177;
  ResetConfigFile();

  TFrmVensters lijst;
  FrmVensters = &lijst;
  TFrmPersoon w;
  FrmPersoon = &w;
  w.CtrlIngedrukt = [] { return true; };  // no tree at the start
  w.Startup("");
  if (!w.isVisible()) w.show();
  QApplication::processEvents();
  EXPECT_TRUE(scherm.contains(w.frameGeometry()))
      << "main window " << w.frameGeometry().x() << "," << w.frameGeometry().y() << " "
      << w.frameGeometry().width() << "x" << w.frameGeometry().height() << " on a screen of "
      << scherm.width() << "x" << scherm.height();
  const QRect menu(w.frameGeometry().topLeft(),
                   QPoint(w.frameGeometry().right(), w.menuBar()->mapToGlobal(QPoint(0, 0)).y() +
                                                         w.menuBar()->height() - 1));
  ASSERT_TRUE(lijst.isVisible());
  EXPECT_TRUE(scherm.contains(lijst.frameGeometry()));
  EXPECT_FALSE(lijst.frameGeometry().intersects(menu));

  w.OpenStamboom = &f.Boom();
  w.GotoPersoon(Familie::kLevenloos, true);
  w.KiesOpenBestand = [&](const std::string&) { return std::optional<std::string>(pagina); };
  w.ToonGedcomImport = [](TDlgGedcom&) { return false; };
  SetDocumentOpener([](const QUrl&) { return true; });

  struct Gezien {
    std::string naam;
    QRect frame;
  };
  std::vector<Gezien> gezien;
  std::string commando;
  std::set<const QWidget*> geteld;
  auto zie = [&](const QWidget* venster) {
    if (!geteld.insert(venster).second) return;
    gezien.push_back({Naam(venster) + " (" + commando + ")", venster->frameGeometry()});
  };
  // A modal dialog is looked at and closed again; the group properties open
  // their selection rule first.
  std::set<const QWidget*> uitgeklapt;
  QTimer sluiter;
  QObject::connect(&sluiter, &QTimer::timeout, [&] {
    if (QWidget* p = QApplication::activePopupWidget()) p->close();
    QWidget* m = QApplication::activeModalWidget();
    if (m == nullptr) return;
    zie(m);
    if (auto* groep = qobject_cast<TDlgWijzigGroepnaam*>(m);
        groep != nullptr && uitgeklapt.insert(m).second) {
      QMetaObject::invokeMethod(groep->ButToevoegen, &QPushButton::click, Qt::QueuedConnection);
      return;
    }
    if (auto* d = qobject_cast<QDialog*>(m)) {
      d->reject();
    } else {
      m->close();
    }
  });
  sluiter.start(5);

  // Closing or leaving the tree would end the walk; plug-ins go out to the network.
  const std::set<std::string_view> weg = {"MenuBestandAfsluiten", "ActBestandAfsluiten",
                                          "menuBestandSluiten",   "MitPluginBeheer",
                                          "MitPluginNieuw",       "MenuBestandNieuw",
                                          "MenuBestandOpen"};
  for (const MenuRegel& r : MenuTabel()) {
    if (r.handler.empty() || weg.count(r.naam) != 0) continue;
    QAction* a = w.Actie(QString::fromLatin1(r.naam.data(), static_cast<int>(r.naam.size())));
    if (a == nullptr || !a->isEnabled()) continue;
    commando = std::string(r.naam);
    geteld.clear();
    a->trigger();
    QApplication::processEvents();
    if (FrmGroep != nullptr && FrmGroep->isVisible() && r.naam == "ActVensterGroep") {
      FrmGroep->ButNieuwClick();
      QApplication::processEvents();
    }
    for (QWidget* t : QApplication::topLevelWidgets()) {
      if (t == &w || t == &lijst || !t->isVisible() || t->windowType() == Qt::Popup ||
          t->windowType() == Qt::ToolTip) {
        continue;
      }
      zie(t);
      t->close();
    }
    QApplication::processEvents();
  }
  sluiter.stop();
  SetDocumentOpener(nullptr);

  std::set<std::string> soorten;
  for (const Gezien& g : gezien) {
    soorten.insert(g.naam.substr(0, g.naam.find(" (")));
    EXPECT_TRUE(scherm.contains(g.frame))
        << g.naam << " at " << g.frame.x() << "," << g.frame.y() << " " << g.frame.width() << "x"
        << g.frame.height() << " on a screen of " << scherm.width() << "x" << scherm.height();
    EXPECT_FALSE(g.frame.intersects(menu))
        << g.naam << " at " << g.frame.x() << "," << g.frame.y() << ", menu bar to y "
        << menu.bottom();
  }
  for (const char* naam : {"Verwantschap", "Groepeigenschappen", "Selectieregel"}) {
    EXPECT_TRUE(std::any_of(soorten.begin(), soorten.end(),
                            [&](const std::string& s) { return s.find(naam) == 0; }))
        << naam << " did not open";
  }
  Opruimen(w);
  FrmVensters = nullptr;
  OpstartBezig = true;  // as before the start, for the windows made next
}

// At the first start the window list waits for the notes of the new version,
// which are up over the main window, and comes when they close; a layout
// saved meanwhile keeps it open for the next start.
TEST_F(VensterPlaatsingTest, TheWindowListWaitsForTheFirstStartNotes) {
  Configuratie = CONFIGURATIE_REC{};
  ZetStandaardWaarden(Configuratie.Voorkeur, fixtures::TestOmgeving());
  ASSERT_TRUE(Configuratie.Voorkeur.VensterlijstOpen());
  ResetConfigFile();
  TFrmVensters lijst;
  FrmVensters = &lijst;
  {
    TFrmPersoon w;
    FrmPersoon = &w;
    w.CtrlIngedrukt = [] { return true; };
    w.Startup("");
    if (!w.isVisible()) w.show();
    QApplication::processEvents();
    QWidget* notities = QApplication::activeModalWidget();
    ASSERT_NE(notities, nullptr);
    EXPECT_FALSE(lijst.isVisible());
    w.SaveLayout();
    EXPECT_TRUE(Configuratie.Voorkeur.VensterlijstOpen());
    notities->close();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(lijst.isVisible());
    FrmPersoon = nullptr;
  }
  FrmVensters = nullptr;
  OpstartBezig = true;
}

// The same on a screen of 1280 by 1024 at 100 % and at 150 %, each in a
// process of its own, as the scale is read once at the start.
TEST(VensterPlaatsingSchaal, OnA1280By1024ScreenAtBothScales) {
  if (qEnvironmentVariableIsSet("HELMROD_PLAATSING_KIND")) GTEST_SKIP() << "the child itself";
  fixtures::TempDir map;
  const std::string json = map.File("scherm.json");
  std::ofstream(json) << R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": 1280,)"
                      << R"( "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  for (const char* schaal : {"1", "1.5"}) {
    SCOPED_TRACE(std::string("scale ") + schaal);
    QProcess kind;
    QProcessEnvironment omgeving = QProcessEnvironment::systemEnvironment();
    omgeving.insert("HELMROD_PLAATSING_KIND", "1");
    omgeving.insert("QT_QPA_PLATFORM", QString::fromStdString("offscreen:configfile=" + json));
    omgeving.insert("QT_SCALE_FACTOR", QString::fromLatin1(schaal));
    kind.setProcessEnvironment(omgeving);
    kind.setProcessChannelMode(QProcess::MergedChannels);
    kind.start(QStringLiteral("/proc/self/exe"),
               {QStringLiteral("--gtest_filter=VensterPlaatsingTest.*")});
    ASSERT_TRUE(kind.waitForFinished(240000));
    const QByteArray uitvoer = kind.readAll();
    EXPECT_EQ(kind.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kind.exitCode(), 0) << uitvoer.toStdString();
  }
}

}  // namespace
