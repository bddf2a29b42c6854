// Every command of the main window's menus, popups and actions, run with the
// family tree open at a person, checked for what its row of the table below
// says it does: the window or dialog it opens (class and title), the
// question or message it gives, or the state it changes. Each command starts
// from the same saved tree at the same person; dialogs are cancelled and
// questions answered "Nee" (a few "Ja", to see the work done), and the tree
// is opened afresh after each command. A double click on each list of the
// window is checked the same way.
#include "mainwin_forms/menu_wandeling.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QUrl>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/forms/dlg_question.h"
#include "app/forms/frm_vensters.h"
#include "app/translate.h"
#include "describe/person_complete.h"
#include "fixtures/commando_effect.h"
#include "fixtures/familie.h"
#include "fixtures/getypte_invoer.h"
#include "fixtures/hoofdvenster_opruimen.h"
#include "fixtures/log_opvang.h"
#include "fixtures/pump_until.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_omgeving.h"
#include "mainwin/forms/dlg_feit.h"
#include "mainwin/forms/dlg_relatie.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/menu_tabel.h"
#include "mainwin/persoon_weergave.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/html_grid.h"

namespace {

namespace fs = std::filesystem;

// The program's own question dialog, with each question kept; the walk's
// window watcher answers it "Nee" as soon as it shows.
class VragenInDialoog final : public UserInterface {
 public:
  VraagAntwoord Vraag(const VraagVerzoek& verzoek) override {
    gevraagd.push_back(verzoek);
    return ToonVraagDialoog(verzoek);
  }
  std::vector<VraagVerzoek> gevraagd;
};
using fixtures::Familie;
using menu_wandeling::Tabel;
using menu_wandeling::Verwacht;

QString Q(std::string_view text) { return Cp1252ToQString(std::string(text)); }

// The check mark, enabled state and text of an item.
struct ItemStaat {
  bool vink = false;
  bool aan = false;
  QString tekst;
  bool operator==(const ItemStaat&) const = default;
};
ItemStaat StaatVan(const QAction* a) { return {a->isChecked(), a->isEnabled(), a->text()}; }

// Every item of a menu and its submenus.
void Items(QMenu* menu, std::vector<QPointer<QAction>>& items) {
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    if (a->menu() != nullptr && a->menu() != menu) {
      Items(a->menu(), items);
    } else {
      items.push_back(a);
    }
  }
}

// What opening the menu sets: it is opened once as it is, and once with
// every item's check, enabled state and text turned round; what comes
// back the same both times the opening sets ("naam=vink,aan,tekst"), an
// item that was not there before it built. What it left alone goes back.
std::string OpenMenu(QMenu* menu) {
  emit menu->aboutToShow();
  QApplication::processEvents();
  std::vector<QPointer<QAction>> items;
  Items(menu, items);
  std::map<QAction*, ItemStaat> eerst;
  for (QAction* a : items) {
    eerst[a] = StaatVan(a);
    if (a->isCheckable()) a->setChecked(!a->isChecked());
    a->setEnabled(!a->isEnabled());
    a->setText(a->text() + "~");
  }
  emit menu->aboutToShow();
  QApplication::processEvents();
  std::string gezet;
  auto noteer = [&gezet](const QAction* a) {
    const ItemStaat n = StaatVan(a);
    gezet += (gezet.empty() ? "" : ",") + a->objectName().toStdString() + "=" +
             (n.vink ? "v" : "-") + (n.aan ? "a" : "-") + "," + n.tekst.toStdString();
  };
  std::vector<QPointer<QAction>> na;
  Items(menu, na);
  for (QAction* a : na) {
    if (a == nullptr) continue;
    const auto oud = eerst.find(a);
    if (oud == eerst.end()) {
      noteer(a);
      continue;
    }
    const ItemStaat& e = oud->second;
    const ItemStaat n = StaatVan(a);
    const bool zet = (a->isCheckable() && n.vink == e.vink) || n.aan == e.aan || n.tekst == e.tekst;
    if (zet) noteer(a);
    if (a->isCheckable() && n.vink != e.vink) a->setChecked(e.vink);
    if (n.aan != e.aan) a->setEnabled(e.aan);
    if (n.tekst != e.tekst) a->setText(e.tekst);
  }
  return gezet;
}

class MenuWandeling : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    // Program-wide: an earlier test may have left the Huwelijk page to come back to.
    HuwelijkTabVerlaten = false;
    ZetStandaardWaarden(Configuratie.Voorkeur, fixtures::TestOmgeving());
    // One template of the user's own, for the report menu.
    const fs::path sjablonen = map_.Path() / "sjablonen";
    fs::create_directories(sjablonen);
    std::ofstream(sjablonen / "Eigen rapport.hsj") << "<html></html>\n";
    const std::string map = sjablonen.string() + "/";
    ZetVeldPad(Configuratie.Voorkeur.SjablonenMap, map);
    SetRegister(&register_);
    SetUserInterface(&vraag_);
    ASSERT_TRUE(familie_.Boom().Save(""));
    fs::copy_file(familie_.Map() / "Smit.hrdf", Ongerept());
    // The forms the program makes at start-up that the commands use.
    DlgRelatie = &relatieDialoog_;
    DlgFeit = &feitDialoog_;
    FrmVensters = &vensters_;
    venster_ = std::make_unique<TFrmPersoon>();
    fixtures::ToonHoofdvenster(W());
    W().ToonModaal = nullptr;
    SetDocumentOpener([this](const QUrl& u) {
      documenten_.push_back(u.toString().toStdString());
      return true;
    });
    Herstel();
    ASSERT_NE(W().OpenStamboom, nullptr);
    ongerept_ = fixtures::VensterStaat::Inhoud(W().OpenStamboom);
  }
  void TearDown() override {
    SetDocumentOpener(nullptr);
    fixtures::RuimHoofdvensterOp(venster_);
    DlgRelatie = nullptr;
    DlgFeit = nullptr;
    FrmVensters = nullptr;
  }
  TFrmPersoon& W() { return *venster_; }
  std::string Boom() const { return map_.File("Smit.hrdf"); }
  std::string Ongerept() const { return map_.File("ongerept.hrdf"); }

  // The saved family again, at the person, with no window of an earlier
  // command open.
  void Herstel(uint32_t persoon = Familie::kPieter) {
    for (QWidget* t : QApplication::topLevelWidgets()) {
      if (t != &W() && t->isVisible() && qobject_cast<QMenu*>(t) == nullptr) t->close();
    }
    W().FreeStamboom();
    QApplication::clipboard()->clear();
    // A saved tree is read-only: the copy takes a new file, as for any user.
    fs::remove(Boom());
    fs::copy_file(Ongerept(), Boom());
    W().OpenBestand(Boom());
    W().PageMain->setCurrentIndex(0);
    W().GotoPersoon(persoon, true);
    QApplication::processEvents();
    vraag_.gevraagd.clear();
    // Every command starts from the person's own page; the commands of a
    // page are offered on that page only.
    EXPECT_EQ(W().PageMain->currentWidget(), W().TabPersoon) << Stand();
  }

  // What the offered commands lean on, named when a row fails.
  std::string Stand() {
    const QWidget* pagina = W().PageMain->currentWidget();
    const PersonComplete* p = W().HuidigePersoon;
    return "page " + (pagina != nullptr ? pagina->objectName().toStdString() : "none") +
           ", person " + (p != nullptr ? std::to_string(p->persoonId) : "none") + ", material " +
           (p != nullptr ? std::to_string(p->materiaal.size()) : "-") +
           (HuwelijkTabVerlaten ? ", Huwelijk page to come back to" : "");
  }

  // A click on the tab of that page, as the user picks it.
  void KlikTab(QWidget* pagina) {
    QTabBar* balk = W().PageMain->tabBar();
    const QPointF plek = balk->tabRect(W().PageMain->indexOf(pagina)).center();
    for (const QEvent::Type soort : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent muis(soort, plek, balk->mapToGlobal(plek), Qt::LeftButton,
                       soort == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                       Qt::NoModifier);
      QApplication::sendEvent(balk, &muis);
    }
    QApplication::processEvents();
    ASSERT_EQ(W().PageMain->currentWidget(), pagina) << pagina->objectName().toStdString();
  }

  void KiesRij(const QString& naam, int rij) {
    if (naam == "veld") {
      // The first name field, its text selected, in the active window.
      W().activateWindow();
      QApplication::setActiveWindow(&W());
      for (QWidget* veld : W().DataVelden()) {
        auto* regel = qobject_cast<QLineEdit*>(veld);
        if (regel == nullptr || regel->text().isEmpty() || !regel->isVisible()) continue;
        regel->setFocus();
        QApplication::processEvents();
        if (rij == 0) regel->selectAll();
        QApplication::processEvents();
        return;
      }
      ADD_FAILURE() << "no filled field";
      return;
    }
    auto* grid = W().findChild<HtmlGrid*>(naam);
    ASSERT_NE(grid, nullptr) << naam.toStdString();
    ASSERT_LT(rij, grid->model()->rowCount()) << naam.toStdString();
    // The page that holds the grid in front, then a click on the row, as
    // the user makes them.
    fixtures::ToonPagina(grid);
    grid->setFocus();
    const QPointF plek = grid->visualRect(grid->model()->index(rij, 0)).center();
    for (const QEvent::Type soort : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent muis(soort, plek, grid->viewport()->mapToGlobal(plek), Qt::LeftButton,
                       soort == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                       Qt::NoModifier);
      QApplication::sendEvent(grid->viewport(), &muis);
    }
    QApplication::processEvents();
    ASSERT_EQ(grid->currentIndex().row(), rij) << naam.toStdString();
  }

  QList<QToolBar*> Werkbalken() { return W().findChildren<QToolBar*>(); }

  // Opens the menus that hold the row, from the top, as a user does
  // before choosing an item.
  void OpenHouders(std::string_view naam) {
    const MenuRegel* r = ZoekMenuRegel(naam);
    if (r == nullptr || r->ouder.empty() || r->ouder == "Hoofdmenu") return;
    OpenHouders(r->ouder);
    if (QMenu* m = W().Menu(Q(r->ouder))) emit m->aboutToShow();
  }

  // Runs the command of that name and gives what it did.
  std::vector<std::string> Voer(const std::string& naam) {
    if (W().Menu(Q(naam)) == nullptr) OpenHouders(naam);
    QApplication::processEvents();
    // An item its menu's opening took away is not there to choose.
    const MenuRegel* regel = ZoekMenuRegel(naam);
    if (regel != nullptr && regel->soort == MenuSoort::Item && regel->ouder != "Hoofdmenu") {
      QMenu* houder = W().Menu(Q(regel->ouder));
      if (houder != nullptr && !houder->actions().contains(W().Actie(Q(naam)))) return {"weg"};
    }
    QAction* a = W().Actie(Q(naam));
    QMenu* menu = W().Menu(Q(naam));
    if (menu == nullptr && (a == nullptr || !a->isEnabled() || !a->isVisible())) return {"uit"};
    std::string gezet;
    std::vector<std::string> r = Meet(a, [&] {
      if (menu != nullptr) {
        gezet = OpenMenu(menu);
      } else {
        a->trigger();
      }
    });
    if (!gezet.empty()) r.push_back("menu:" + gezet);
    return r;
  }

  // What the step did; a is the action whose text and check may change.
  std::vector<std::string> Meet(QAction* a, const std::function<void()>& stap) {
    const fixtures::VensterStaat voor = fixtures::VensterStaat::Van(W(), register_, a);
    std::vector<bool> balken;
    for (QToolBar* b : Werkbalken()) balken.push_back(b->isVisible());
    const auto bestand = fs::last_write_time(Boom());
    wachter_.getoond.clear();
    vraag_.gevraagd.clear();
    documenten_.clear();
    std::vector<std::string> r;
    const QString tekst = a != nullptr ? a->text() : QString();
    const int32_t materiaal =
        W().HuidigePersoon != nullptr ? W().HuidigePersoon->huidigMateriaal : -1;
    // In the diagnostics mode, as the table was made, its lines kept out of
    // the log window.
    LogOpvang log;
    stap();
    QApplication::processEvents();
    for (const std::string& v : wachter_.getoond) r.push_back("venster:" + v);
    for (const VraagVerzoek& v : vraag_.gevraagd) r.push_back("vraag:" + v.tekst);
    for (const std::string& d : documenten_) r.push_back("document:" + d);
    for (const std::string& e :
         fixtures::Verschillen(voor, fixtures::VensterStaat::Van(W(), register_, a))) {
      if (e != "vink") r.push_back(e);  // the action's own toggle is no effect of the handler
    }
    std::vector<bool> balkenNa;
    for (QToolBar* b : Werkbalken()) balkenNa.push_back(b->isVisible());
    if (balkenNa != balken) r.push_back("werkbalk");
    if (fs::last_write_time(Boom()) != bestand) r.push_back("bestand:geschreven");
    if (a != nullptr && a->menu() == nullptr && a->text() != tekst) {
      r.push_back("tekst:" + a->text().toStdString());
    }
    if (W().HuidigePersoon != nullptr && W().HuidigePersoon->huidigMateriaal != materiaal) {
      r.push_back("materiaal:" + std::to_string(W().HuidigePersoon->huidigMateriaal));
    }
    for (std::string& e : r) {
      for (char& c : e) {
        if (c == '\n' || c == '\r') c = ' ';
      }
    }
    return r;
  }

  fixtures::TempDir map_;
  Familie familie_;
  fixtures::TellendRegister register_;
  VragenInDialoog vraag_;
  fixtures::VensterWachter wachter_;
  TDlgRelatie relatieDialoog_;
  TDlgFeit feitDialoog_;
  TFrmVensters vensters_;
  std::vector<std::string> documenten_;
  std::unique_ptr<TFrmPersoon> venster_;
  size_t ongerept_ = 0;
};

TEST(MenuWandelingTabel, OneRowPerCommand) {
  std::set<std::string_view> namen;
  for (const Verwacht& v : Tabel()) {
    EXPECT_TRUE(namen.insert(v.naam).second) << "twice in the table: " << v.naam;
  }
}

// The commands the walk runs, in the order of the command table. Leaving
// the program ends the walk; the version checks go out to the network
// (their own tests serve them from a local server).
std::vector<const MenuRegel*> TeLopen() {
  const std::set<std::string_view> weg = {"MenuBestandAfsluiten", "ActBestandAfsluiten",
                                          "MitPluginBeheer", "MitPluginNieuw"};
  std::vector<const MenuRegel*> uit;
  for (const MenuRegel& r : MenuTabel()) {
    if (!r.handler.empty() && weg.count(r.naam) == 0) uit.push_back(&r);
  }
  return uit;
}

// Each command opens the tree afresh after it, which takes a while on a
// busy machine: the walk goes in parts of the table, each a test of its own.
constexpr int kDelen = 8;
class MenuWandelingDeel : public MenuWandeling, public ::testing::WithParamInterface<int> {};

TEST_P(MenuWandelingDeel, EveryCommandDoesWhatItsRowSays) {
  std::map<std::string_view, const Verwacht*> tabel;
  for (const Verwacht& v : Tabel()) tabel.emplace(v.naam, &v);
  const std::vector<const MenuRegel*> alle = TeLopen();
  const size_t van = alle.size() * static_cast<size_t>(GetParam()) / kDelen;
  const size_t tot = alle.size() * static_cast<size_t>(GetParam() + 1) / kDelen;
  for (size_t i = van; i < tot; ++i) {
    const MenuRegel& r = *alle[i];
    SCOPED_TRACE(r.naam);
    const auto it = tabel.find(r.naam);
    if (it == tabel.end()) {
      std::string alles;
      for (const std::string& e : Voer(std::string(r.naam))) alles += " [" + e + "]";
      ADD_FAILURE() << "no row in the table for " << r.naam << "; it did:" << alles;
      Herstel();
      continue;
    }
    const Verwacht& v = *it->second;
    if (v.persoon != Familie::kPieter) Herstel(v.persoon);
    if (!v.grid.empty()) KiesRij(Q(v.grid), v.rij);
    for (const QString& stap : Q(v.voor).split(',', Qt::SkipEmptyParts)) {
      Voer(stap.toStdString());
      if (!v.grid.empty() && v.grid != "veld") KiesRij(Q(v.grid), v.rij);
    }
    wachter_.ja = v.ja;
    const std::vector<std::string> gedaan = Voer(std::string(r.naam));
    wachter_.ja = false;
    std::string alles;
    bool gevonden = v.effect.empty() && gedaan.empty();  // a command that shows nothing
    for (const std::string& e : gedaan) {
      alles += " [" + e + "]";
      gevonden = gevonden || (!v.effect.empty() && e.find(v.effect) != std::string::npos);
    }
    EXPECT_TRUE(gevonden) << r.naam << ": expected " << v.effect << ", did:" << alles << " ("
                          << Stand() << ")";
    Herstel();
    EXPECT_EQ(fixtures::VensterStaat::Inhoud(W().OpenStamboom), ongerept_);
  }
}
INSTANTIATE_TEST_SUITE_P(Tabel, MenuWandelingDeel, ::testing::Range(0, kDelen));

// The Huwelijk page, left for a person without a relation, comes back for
// the next one that has one, unless the user picked a page in between: that
// page stays, and with it the commands it offers.
TEST_F(MenuWandeling, APagePickedInBetweenStaysForThePersonWithARelation) {
  struct Geval {
    std::vector<QWidget*> tabs;  // clicked in this order at Willem
    QWidget* pagina;             // at Pieter after that
    std::string_view materiaal;  // what unlinking his material does there
  };
  const Geval gevallen[] = {
      {{W().TabFeit}, W().TabFeit, "uit"},
      {{W().TabGeboorte}, W().TabGeboorte, "uit"},
      {{W().TabFeit, W().TabPersoon}, W().TabPersoon, "vraag:Bestand ontkoppelen?"},
      // Nothing picked: back to the Huwelijk page.
      {{}, W().TabPersHuwelijk, "uit"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.pagina->objectName().toStdString());
    Herstel();
    KlikTab(W().TabPersHuwelijk);
    W().GotoPersoon(Familie::kWillem, true);
    ASSERT_EQ(W().PageMain->currentWidget(), W().TabPersoon);
    for (QWidget* tab : g.tabs) KlikTab(tab);
    W().GotoPersoon(Familie::kPieter, true);
    QApplication::processEvents();
    EXPECT_EQ(W().PageMain->currentWidget(), g.pagina) << Stand();
    std::string alles;
    for (const std::string& e : Voer("ActPersoonMateriaalVerwijderen")) alles += " [" + e + "]";
    EXPECT_NE(alles.find(g.materiaal), std::string::npos) << alles;
  }
}

// With the automatic page choice a field of the person's panel brings its
// page to the front as the user clicks into it; the commands of the pages
// follow.
TEST_F(MenuWandeling, TheCommandsFollowThePageAFieldBringsToTheFront) {
  Configuratie.Voorkeur.AutomatischTabbladen = 1;
  struct Geval {
    QWidget* eerst;  // the page the user had picked
    const char* veld;
    QWidget* pagina;
    std::string_view materiaal;  // what unlinking Pieter's material does then
    std::string_view feit;       // and changing his fact
  };
  const Geval gevallen[] = {
      {W().TabFeit, "_SURN", W().TabPersoon, "vraag:Bestand ontkoppelen?", "uit"},
      {W().TabPersoon, "_DEATPLAC", W().TabOverlijden, "uit", "uit"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.veld);
    Herstel();
    if (g.eerst != W().TabPersoon) KlikTab(g.eerst);
    fixtures::Activeer(W());
    QWidget* veld = W().DataVeld(QString::fromLatin1(g.veld));
    ASSERT_NE(veld, nullptr);
    fixtures::Focus(veld);
    ASSERT_EQ(W().PageMain->currentWidget(), g.pagina) << Stand();
    for (const auto& [naam, effect] : {std::pair{"ActPersoonMateriaalVerwijderen", g.materiaal},
                                       std::pair{"ActPersoonFeitWijzig", g.feit}}) {
      std::string alles;
      for (const std::string& e : Voer(naam)) alles += " [" + e + "]";
      EXPECT_NE(alles.find(effect), std::string::npos) << naam << ":" << alles;
    }
  }
}

// A double click on a row of each list of the window, as the user makes
// it: the person, window or dialog the row leads to.
TEST_F(MenuWandeling, EveryListsDoubleClickDoesWhatItsRowSays) {
  struct Lijst {
    const char* naam;
    uint32_t persoon;  // whose lists
    int rij;           // -1: the list is empty for everyone of the family
    std::string_view effect;
    const char* eerst = nullptr;  // a list whose row 1 is clicked first
    int eerstRij = 0;
  };
  const Lijst lijsten[] = {
      {"GrdOuders", Familie::kPieter, 1, "persoon:2"},
      {"GrdRelatie", Familie::kPieter, 1, "persoon:7"},
      {"GrdKind", Familie::kPieter, 1, "persoon:9"},
      {"GrdGezin", Familie::kPieter, 1, "persoon:16"},
      // Row 1 tells of the birth of his sister Greet.
      {"GrdLevensloop", Familie::kPieter, 1, "persoon:17"},
      {"GrdVerwanten", Familie::kPieter, 1, "persoon:8"},
      // The kinship line to his brother Willem (row 8): their father Jan
      // heads both sides, Willem ends the other one.
      {"GrdVerwantenLeft", Familie::kPieter, 0, "persoon:1", "GrdVerwanten", 8},
      {"GrdVerwantenRight", Familie::kPieter, 1, "persoon:16", "GrdVerwanten", 8},
      {"GrdFeit", Familie::kPieter, 0, "venster:TDlgFeit \"Adres\""},
      {"GrdGetuigen", Familie::kTom, 0, "persoon:11"},
      {"GrdHuwGetuigen", Familie::kPieter, 0, "persoon:11"},
      {"GrdOvlGetuigen", Familie::kPieter, -1, ""},
      {"GrdWasGetuige", Familie::kHenk, 0, "persoon:5"},
      {"GrdGroep", Familie::kPieter, 0, "venster:TFrmGroep \"Groepen\""},
      // Pieter is the only member of his groups: going to him again shows
      // nothing new.
      {"GrdGroepPersonen", Familie::kPieter, 0, ""},
  };
  std::set<QString> getest;
  for (const Lijst& l : lijsten) {
    SCOPED_TRACE(l.naam);
    getest.insert(l.naam);
    Herstel(l.persoon);
    auto* grid = W().findChild<HtmlGrid*>(l.naam);
    ASSERT_NE(grid, nullptr);
    if (l.rij < 0) continue;
    if (l.eerst != nullptr) {
      auto* eerst = W().findChild<HtmlGrid*>(l.eerst);
      fixtures::ToonPagina(eerst);
      ASSERT_TRUE(fixtures::PumpUntil([&] {
        QApplication::processEvents();
        return eerst->model()->rowCount() > l.eerstRij;
      }));
      KiesRij(l.eerst, l.eerstRij);
    }
    // Some lists fill when their page shows, the relatives from a thread.
    fixtures::ToonPagina(grid);
    ASSERT_TRUE(fixtures::PumpUntil([&] {
      QApplication::processEvents();
      if (grid->model()->rowCount() <= l.rij) return false;
      for (int k = 0; k < grid->model()->columnCount(); ++k) {
        if (!grid->model()->index(l.rij, k).data().toString().isEmpty()) return true;
      }
      return false;
    }));
    KiesRij(l.naam, l.rij);
    const QPointF plek = grid->visualRect(grid->model()->index(l.rij, 0)).center();
    std::string alles;
    bool gevonden = l.effect.empty();
    for (const std::string& e : Meet(nullptr, [&] {
           QMouseEvent dubbel(QEvent::MouseButtonDblClick, plek,
                              grid->viewport()->mapToGlobal(plek), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
           QApplication::sendEvent(grid->viewport(), &dubbel);
         })) {
      alles += " [" + e + "]";
      gevonden = !l.effect.empty() && (gevonden || e.find(l.effect) != std::string::npos);
    }
    EXPECT_TRUE(gevonden) << l.naam << ": expected " << l.effect << ", did:" << alles;
  }
  for (HtmlGrid* grid : W().findChildren<HtmlGrid*>()) {
    EXPECT_EQ(getest.count(grid->objectName()), 1u) << grid->objectName().toStdString();
  }
}

}  // namespace
