// The main window going from person to person offscreen, on the family of
// the fixture: the goto buttons, the history and its popup, the bookmarks
// with their file, the keys, the mouse icons of the status bar, the layout
// handlers and the close.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <string>
#include <vector>

#include "app/forms/frm_log.h"
#include "app/globals.h"
#include "app/log.h"
#include "app/registry.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/sneltoets.h"
#include "fixtures/temp_dir.h"
#include "mainwin/bladwijzer_bestand.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/hoofdvenster_opbouw.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/file_io.h"
#include "settings/configuratie.h"

namespace {

using fixtures::Familie;

// A key pressed as the keyboard does it: the window's shortcuts first, then
// the widget (through the window's key preview).
void Toets(QWidget* doel, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  if (qt_sendShortcutOverrideEvent(doel, 0, key, mods)) return;
  QKeyEvent druk(QEvent::KeyPress, key, mods,
                 key == Qt::Key_Return ? QStringLiteral("\r") : QString());
  QApplication::sendEvent(doel, &druk);
  QKeyEvent los(QEvent::KeyRelease, key, mods);
  QApplication::sendEvent(doel, &los);
}

// A mouse button pressed and released at a point of the widget (its middle
// when none is given).
void Klik(QWidget* w, Qt::MouseButton knop, QPoint plek = QPoint(-1, -1), bool loslaten = true) {
  if (plek == QPoint(-1, -1)) plek = w->rect().center();
  const QPointF globaal = w->mapToGlobal(QPointF(plek));
  QMouseEvent druk(QEvent::MouseButtonPress, QPointF(plek), globaal, knop, knop, Qt::NoModifier);
  QApplication::sendEvent(w, &druk);
  if (!loslaten) return;
  QMouseEvent los(QEvent::MouseButtonRelease, QPointF(plek), globaal, knop, Qt::NoButton,
                  Qt::NoModifier);
  QApplication::sendEvent(w, &los);
}

class NavigatieVenster : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    Configuratie.Voorkeur.SetHintsZichtbaar(true);
    SetRegister(&register_);
    venster_ = std::make_unique<TFrmPersoon>();
    TFrmPersoon& w = *venster_;
    w.OpenStamboom = &familie_.Boom();
    w.GotoPersoon(Familie::kPieter, true);
    w.resize(w.sizeHint().expandedTo(QSize(1024, 720)));
    w.show();
    QApplication::processEvents();
  }
  void TearDown() override {
    TFrmPersoon& w = *venster_;
    delete w.HuidigePersoon;
    w.HuidigePersoon = nullptr;
    w.OpenStamboom = nullptr;
    venster_.reset();
    SetRegister(nullptr);
    delete FrmLog;
    FrmLog = nullptr;
    OpstartBezig = true;
    ProgrammaStopt = false;
  }

  TFrmPersoon& W() { return *venster_; }
  uint32_t Huidig() { return W().HuidigePersoon->persoonId; }
  bool Activeer() {
    W().activateWindow();
    QApplication::setActiveWindow(&W());
    QApplication::processEvents();
    return W().isActiveWindow();
  }
  static QString Map() {
    const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
    EXPECT_TRUE(QDir().mkpath(map));
    return map;
  }
  static QPixmap Beeld(QWidget& w) {
    w.grab();
    QApplication::processEvents();
    return w.grab();
  }
  // The mouse over a control, as the status bar's icons see it.
  static void Boven(QWidget* control) {
    QEnterEvent binnen(QPointF(2, 2), QPointF(2, 2), control->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(control, &binnen);
  }
  // The person of the first entry of a list of the person shown.
  uint32_t Eerste(const PERSOON_RELATIE PersonComplete::*lijst) {
    const PERSOON_RELATIE& l = W().HuidigePersoon->*lijst;
    return l.empty() ? 0 : l.front().persoon.persoon.id;
  }

  Familie familie_;
  GeheugenRegister register_;
  std::unique_ptr<TFrmPersoon> venster_;
};

// A left click on each goto button goes to its relative and records the
// move; a right click drops the button's list down, and an item of it goes
// to that relative.
TEST_F(NavigatieVenster, GotoButtonsWalkTheFamily) {
  TFrmPersoon& w = W();
  ASSERT_EQ(Huidig(), Familie::kPieter);
  struct Stap {
    const char* naam;
    QToolButton* knop;
    uint32_t doel;
  };
  const uint32_t partner = Eerste(&PersonComplete::partners);
  const uint32_t kind = Eerste(&PersonComplete::kinderen);
  // Pieter's family: the children of Jan and Maria; the one after him.
  const PERSOON_RELATIE& gezin = w.HuidigePersoon->gezin;
  ASSERT_GE(gezin.size(), 2u);
  size_t plek = 0;
  while (gezin[plek].persoon.persoon.id != Familie::kPieter) ++plek;
  const uint32_t broer = gezin[(plek + 1) % gezin.size()].persoon.persoon.id;
  const Stap stappen[] = {
      {"father", w.ButGotoVader, Familie::kJan}, {"mother", w.ButGotoMoeder, Familie::kMaria},
      {"partner", w.ButGotoPartner, partner},    {"child", w.ButGotoKind, kind},
      {"sibling", w.ButGotoGezin, broer},
  };
  const QString map = Map();
  for (const Stap& s : stappen) {
    Klik(s.knop, Qt::LeftButton);
    EXPECT_EQ(Huidig(), s.doel) << s.naam;
    EXPECT_EQ(w.HistorieTerug.back(), Familie::kPieter) << s.naam;
    EXPECT_TRUE(w.HistorieVooruit.empty()) << s.naam;
    EXPECT_TRUE(Beeld(w).save(map + "/navigatie_" + s.naam + ".png"));
    w.ButPrevOudClick();
    ASSERT_EQ(Huidig(), Familie::kPieter) << s.naam;
    EXPECT_EQ(w.HistorieVooruit.back(), s.doel) << s.naam;
  }
  EXPECT_EQ(w.HistorieTerug.size(), 0u);
  EXPECT_EQ(w.HistorieVooruit.size(), 1u);  // the last back only

  // The children's drop-down: one item per child, Tag its place.
  QMenu* kinderen = w.Menu(QStringLiteral("PupGotoKind"));
  Klik(w.ButGotoKind, Qt::RightButton, QPoint(-1, -1), false);
  EXPECT_TRUE(kinderen->isVisible());
  ASSERT_EQ(kinderen->actions().size(), static_cast<qsizetype>(w.HuidigePersoon->kinderen.size()));
  QAction* tweede = kinderen->actions().at(1);
  EXPECT_EQ(tweede->data().toInt(), 1);
  const uint32_t tweedeKind = w.HuidigePersoon->kinderen[1].persoon.persoon.id;
  kinderen->hide();
  tweede->trigger();
  EXPECT_EQ(Huidig(), tweedeKind);
  // The father's list holds the men among the parents only.
  w.GotoPersoon(Familie::kPieter, true);
  EXPECT_EQ(w.Menu(QStringLiteral("PupGotoVader"))->actions().size(), 1);
  EXPECT_EQ(w.Menu(QStringLiteral("PupGotoMoeder"))->actions().size(), 1);

  // Jan has no parents: no drop-down, no move.
  w.GotoPersoon(Familie::kJan, true);
  const size_t terug = w.HistorieTerug.size();
  QMenu* vaders = w.Menu(QStringLiteral("PupGotoVader"));
  Klik(w.ButGotoVader, Qt::RightButton, QPoint(-1, -1), false);
  EXPECT_FALSE(vaders->isVisible());
  EXPECT_TRUE(vaders->actions().isEmpty());
  Klik(w.ButGotoVader, Qt::LeftButton);
  EXPECT_EQ(Huidig(), Familie::kJan);
  EXPECT_EQ(w.HistorieTerug.size(), terug);
}

// The history popup of the status bar: the reference person first, then
// the forward and back entries, the person shown checked; an item goes to
// its person with the move recorded.
TEST_F(NavigatieVenster, HistoryPopupListsAndGoes) {
  TFrmPersoon& w = W();
  familie_.Boom().Header().referencePersonId = Familie::kHenk;
  for (uint32_t id : {Familie::kJan, Familie::kTom, Familie::kJan, Familie::kLisa}) {
    w.GotoPersoon(id, true);
  }
  w.ButPrevOudClick();  // Jan shown; back: Pieter, Jan, Tom; forward: Lisa
  ASSERT_EQ(Huidig(), Familie::kJan);
  QMenu* popup = w.Menu(QStringLiteral("pupReferentie"));
  emit popup->aboutToShow();
  std::vector<int> tags;
  std::vector<bool> vinkjes;
  for (QAction* a : popup->actions()) {
    tags.push_back(a->data().toInt());
    vinkjes.push_back(a->isChecked());
  }
  EXPECT_EQ(tags, (std::vector<int>{Familie::kHenk, 0, Familie::kLisa, Familie::kTom, Familie::kJan,
                                    Familie::kPieter}));
  EXPECT_EQ(vinkjes, (std::vector<bool>{false, false, false, false, true, false}));
  EXPECT_TRUE(popup->actions().at(1)->isSeparator());
  EXPECT_EQ(w.FindHistorieItem(Familie::kJan), popup->actions().at(4));
  EXPECT_EQ(w.FindHistorieItem(Familie::kEls), nullptr);
  // The captions are the persons' summaries.
  EXPECT_TRUE(popup->actions().at(4)->text().contains(QStringLiteral("Jan")));

  popup->popup(w.mapToGlobal(QPoint(10, w.height() - 10)));
  QApplication::processEvents();
  EXPECT_TRUE(Beeld(w).save(Map() + "/navigatie_historie.png"));
  EXPECT_TRUE(Beeld(*popup).save(Map() + "/navigatie_historie_popup.png"));
  popup->hide();

  popup->actions().at(3)->trigger();
  EXPECT_EQ(Huidig(), Familie::kTom);
  EXPECT_EQ(w.HistorieTerug.back(), Familie::kJan);
  EXPECT_TRUE(w.HistorieVooruit.empty());

  // A deleted person leaves the back history and the popup.
  w.GotoPersoon(Familie::kLisa, true);
  w.GotoPersoon(Familie::kJan, true);
  emit popup->aboutToShow();
  ASSERT_NE(w.FindHistorieItem(Familie::kLisa), nullptr);
  familie_.Boom().DeletePersoon(Familie::kLisa);
  EXPECT_EQ(std::count(w.HistorieTerug.begin(), w.HistorieTerug.end(), Familie::kLisa), 0);
  EXPECT_EQ(w.FindHistorieItem(Familie::kLisa), nullptr);
  w.ButPrevOudClick();  // over Lisa's place to Tom
  EXPECT_EQ(Huidig(), Familie::kTom);
}

// Bookmarks: made once per person, the active tab following the person
// shown, a click going to its person, removing and the popup.
TEST_F(NavigatieVenster, BookmarksFollowThePersonAndCountAsChanges) {
  TFrmPersoon& w = W();
  Stamboom& boom = familie_.Boom();
  QTabBar* strip = w.pagTabPersoon;
  EXPECT_TRUE(strip->isHidden());

  w.MenuPersoonMaakTabClick();  // Pieter
  EXPECT_TRUE(boom.TabsGewijzigd);
  EXPECT_FALSE(strip->isHidden());
  boom.TabsGewijzigd = false;
  w.MenuPersoonMaakTabClick();  // again: nothing new, nothing changed
  EXPECT_EQ(strip->count(), 1);
  EXPECT_FALSE(boom.TabsGewijzigd);
  w.GotoPersoon(Familie::kEls, true);
  w.Actie(QStringLiteral("MenuPersoonMaakTab"))->trigger();  // through the menu
  ASSERT_EQ(strip->count(), 2);
  EXPECT_EQ(strip->tabData(1).toUInt(), Familie::kEls);
  EXPECT_TRUE(strip->tabText(1).contains(QStringLiteral("Els")));
  EXPECT_EQ(w.FindBladwijzer(Familie::kEls), 1);
  EXPECT_EQ(w.FindBladwijzer(Familie::kTom), -1);
  EXPECT_TRUE(boom.IsModified());
  EXPECT_NE(boom.GetChangedTablesText().find("Tab "), std::string::npos);

  // The strip lies at the foot of the window, above the status bar.
  QApplication::processEvents();
  EXPECT_GT(strip->mapTo(&w, QPoint(0, 0)).y(), w.PnlRechts->mapTo(&w, QPoint(0, 0)).y());
  EXPECT_LE(strip->mapTo(&w, QPoint(0, strip->height())).y(), w.statusBar()->y());
  Boven(w.ButGotoVader);
  EXPECT_EQ(w.HintIcoon(), 4);
  EXPECT_TRUE(Beeld(w).save(Map() + "/navigatie_bladwijzers.png"));

  // Going elsewhere leaves no tab active; a tab click goes to its person
  // (and a change from code is no click).
  boom.TabsGewijzigd = false;
  w.GotoPersoon(Familie::kTom, true);
  const size_t stappen = w.HistorieTerug.size();
  Klik(strip, Qt::LeftButton, strip->tabRect(0).center());
  EXPECT_EQ(Huidig(), Familie::kPieter);
  EXPECT_EQ(w.HistorieTerug.size(), stappen + 1);
  w.GotoPersoon(Familie::kEls, true);
  EXPECT_EQ(strip->currentIndex(), 1);
  EXPECT_EQ(Huidig(), Familie::kEls);
  EXPECT_FALSE(boom.TabsGewijzigd);

  // The strip's popup: a checked item per tab, then "remove" (enabled with
  // an active tab, Ctrl+Alt+T) and "remove all".
  QMenu* popup = w.Menu(QStringLiteral("pupTabPerson"));
  emit popup->aboutToShow();
  const QList<QAction*> items = popup->actions();
  ASSERT_EQ(items.size(), 5);
  EXPECT_FALSE(items[0]->isChecked());
  EXPECT_TRUE(items[1]->isChecked());
  EXPECT_TRUE(items[2]->isSeparator());
  EXPECT_EQ(items[3]->data().toInt(), -1);
  EXPECT_TRUE(items[3]->isEnabled());
  EXPECT_EQ(items[3]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+T")));
  EXPECT_EQ(items[4]->data().toInt(), -2);
  items[0]->trigger();  // goes to Pieter
  EXPECT_EQ(Huidig(), Familie::kPieter);
  EXPECT_FALSE(boom.TabsGewijzigd);

  w.GotoPersoon(Familie::kTom, true);  // no active tab
  emit popup->aboutToShow();
  EXPECT_FALSE(popup->actions().at(3)->isEnabled());
  w.GotoPersoon(Familie::kEls, true);
  emit popup->aboutToShow();
  popup->actions().at(3)->trigger();  // removes Els's tab
  EXPECT_EQ(strip->count(), 1);
  EXPECT_EQ(w.FindBladwijzer(Familie::kEls), -1);
  EXPECT_TRUE(boom.TabsGewijzigd);

  // "Bladwijzer verwijderen" without an active tab still marks a change;
  // removing the last tab hides the strip.
  boom.TabsGewijzigd = false;
  w.MenuPersoonVerwijderTabClick();
  EXPECT_EQ(strip->count(), 1);
  EXPECT_TRUE(boom.TabsGewijzigd);
  w.GotoPersoon(Familie::kPieter, true);
  w.MenuPersoonVerwijderTabClick();
  EXPECT_EQ(strip->count(), 0);
  EXPECT_TRUE(strip->isHidden());
  // A person's deletion takes its tab.
  w.MenuPersoonMaakTabClick();
  w.GotoPersoon(Familie::kLisa, true);
  w.MenuPersoonMaakTabClick();
  boom.DeletePersoon(Familie::kLisa);
  EXPECT_EQ(strip->count(), 1);
  EXPECT_EQ(w.FindBladwijzer(Familie::kLisa), -1);
}

// The tabs through the bookmark file: written from the window, read by
// another; unknown persons dropped, a file naming only unknown persons
// shows the strip empty, a failing write leaves the file as it was.
TEST_F(NavigatieVenster, BookmarkFileRoundTrip) {
  TFrmPersoon& w = W();
  Stamboom& boom = familie_.Boom();
  const std::string pad = BladwijzerPad(boom.BasisPad());
  for (uint32_t id : {Familie::kTom, Familie::kJan}) {
    w.GotoPersoon(id, true);
    w.MenuPersoonMaakTabClick();
  }
  ASSERT_TRUE(w.BewaarBladwijzers());
  const std::string bytes = [&] {
    std::string b;
    platform::ReadWholeFile(pad, b);
    return b;
  }();
  EXPECT_EQ(bytes, std::string("\x02\0\0\0\x08\0\0\0\x01\0\0\0", 12));

  platform::InjectFault(platform::FaultOp::Write, "_tb.hlf");
  w.GotoPersoon(Familie::kEls, true);
  w.MenuPersoonMaakTabClick();
  EXPECT_FALSE(w.BewaarBladwijzers());
  platform::ClearFaults();
  std::string na;
  platform::ReadWholeFile(pad, na);
  EXPECT_EQ(na, bytes);

  boom.TabsGewijzigd = false;
  TFrmPersoon ander;
  ander.OpenStamboom = &boom;
  ander.LaadBladwijzers();
  ASSERT_EQ(ander.pagTabPersoon->count(), 2);
  EXPECT_EQ(ander.pagTabPersoon->tabData(0).toUInt(), Familie::kTom);
  EXPECT_EQ(ander.pagTabPersoon->tabData(1).toUInt(), Familie::kJan);
  EXPECT_FALSE(ander.pagTabPersoon->isHidden());
  EXPECT_FALSE(boom.TabsGewijzigd);

  // Duplicates come back as they stand.
  ASSERT_TRUE(SchrijfBladwijzers(pad, std::vector<uint32_t>{Familie::kPieter, Familie::kPieter}));
  ander.LaadBladwijzers();
  ASSERT_EQ(ander.pagTabPersoon->count(), 2);
  EXPECT_EQ(ander.pagTabPersoon->tabData(1).toUInt(), Familie::kPieter);

  ASSERT_TRUE(SchrijfBladwijzers(pad, std::vector<uint32_t>{12, 4000}));
  ander.LaadBladwijzers();
  EXPECT_EQ(ander.pagTabPersoon->count(), 0);
  EXPECT_FALSE(ander.pagTabPersoon->isHidden());
  ASSERT_TRUE(SchrijfBladwijzers(pad, {}));
  ander.LaadBladwijzers();
  EXPECT_TRUE(ander.pagTabPersoon->isHidden());
  ander.OpenStamboom = nullptr;
}

// Keys through the window: where an enabled command takes the key it acts
// through that command, once; with the command disabled the window's own
// key table acts, once.
TEST_F(NavigatieVenster, KeysActOnce) {
  TFrmPersoon& w = W();
  if (!Activeer()) GTEST_SKIP() << "this platform does not activate windows";
  const auto druk = [&w](int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* doel = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &w;
    Toets(doel, key, mods);
  };

  // F2 through the "Ga naar" menu's "Vader", then through the key table.
  druk(Qt::Key_F2);
  EXPECT_EQ(Huidig(), Familie::kJan);
  EXPECT_EQ(w.HistorieTerug, (std::deque<uint32_t>{Familie::kPieter}));
  druk(Qt::Key_Escape);
  EXPECT_EQ(Huidig(), Familie::kPieter);
  w.Actie(QStringLiteral("MenuVensterGanaarVader"))->setEnabled(false);
  druk(Qt::Key_F2);
  EXPECT_EQ(Huidig(), Familie::kJan);
  EXPECT_EQ(w.HistorieTerug, (std::deque<uint32_t>{Familie::kPieter}));
  druk(Qt::Key_Escape);

  // Shift+F2 the second child, Shift+F9 with fewer children nothing.
  const uint32_t tweede = w.HuidigePersoon->kinderen.at(1).persoon.persoon.id;
  druk(Qt::Key_F2, Qt::ShiftModifier);
  EXPECT_EQ(Huidig(), tweede);
  druk(Qt::Key_Escape);
  const size_t stappen = w.HistorieTerug.size() + w.HistorieVooruit.size();
  druk(Qt::Key_F9, Qt::ShiftModifier);
  EXPECT_EQ(Huidig(), Familie::kPieter);
  EXPECT_EQ(w.HistorieTerug.size() + w.HistorieVooruit.size(), stappen);
  // Ctrl+F2 the second partner.
  const uint32_t partner = w.HuidigePersoon->partners.at(1).persoon.persoon.id;
  druk(Qt::Key_F2, Qt::ControlModifier);
  EXPECT_EQ(Huidig(), partner);
  druk(Qt::Key_Escape);

  // Ctrl+Down: the next person of the visible list, one step.
  const PersonenFilter& lijst = familie_.Index().Zichtbaar();
  size_t plek = 0;
  while (lijst[plek]->id != Familie::kPieter) ++plek;
  ASSERT_LT(plek + 1, lijst.size());
  const size_t terug = w.HistorieTerug.size();
  druk(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Huidig(), lijst[plek + 1]->id);
  EXPECT_EQ(w.HistorieTerug.size(), terug + 1);
  druk(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(Huidig(), Familie::kPieter);

  // Ctrl+Tab cycles the pages; Escape with no history does nothing.
  w.PageMain->setCurrentIndex(0);
  druk(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(w.PageMain->currentIndex(), 1);
  druk(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(w.PageMain->currentIndex(), 0);
  w.HistorieTerug.clear();
  w.UpdateMenus();
  druk(Qt::Key_Escape);
  EXPECT_EQ(Huidig(), Familie::kPieter);

  // Enter moves on from an edit field; in a memo it starts a new line.
  auto* achternaam = qobject_cast<QLineEdit*>(w.DataVeld(QStringLiteral("_SURN")));
  ASSERT_NE(achternaam, nullptr);
  achternaam->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), achternaam);
  druk(Qt::Key_Return);
  EXPECT_NE(QApplication::focusWidget(), achternaam);
  EXPECT_FALSE(w.VeldOpgeslagen);
  auto* notitie = qobject_cast<QPlainTextEdit*>(w.DataVeld(QStringLiteral("_NOTE")));
  ASSERT_NE(notitie, nullptr);
  w.PageMain->setCurrentWidget(w.TabPersoon);
  notitie->setPlainText(QStringLiteral("a"));
  notitie->setFocus();
  notitie->moveCursor(QTextCursor::End);
  QApplication::processEvents();
  if (QApplication::focusWidget() == notitie) {
    druk(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), notitie);
    EXPECT_EQ(notitie->toPlainText(), QStringLiteral("a\n"));
  }
}

// The icon number of the hint under the mouse, as status panel 2 draws it.
TEST_F(NavigatieVenster, StatusBarIconsFollowTheHintUnderTheMouse) {
  TFrmPersoon& w = W();
  Boven(w.ButGotoKind);  // "Ga naar kind|4"
  EXPECT_EQ(w.HintIcoon(), 4);
  Boven(w.dckKind);  // "...ouder|3"
  EXPECT_EQ(w.HintIcoon(), 3);
  Boven(w.DataVeld(QStringLiteral("_SEX")));  // "|8": no icons
  EXPECT_EQ(w.HintIcoon(), 8);
  Boven(w.DataVeld(QStringLiteral("_SURN")));  // a hint without a number, in a dock without
  EXPECT_EQ(w.HintIcoon(), 0);
  // Hints switched off: the icons stay as they were.
  Configuratie.Voorkeur.SetHintsZichtbaar(false);
  Boven(w.ButGotoKind);
  EXPECT_EQ(w.HintIcoon(), 0);
  Configuratie.Voorkeur.SetHintsZichtbaar(true);
  // A panel drawn with icon row 4 differs from one without.
  QLabel* paneel = w.StatusPanel(2);
  const QImage zonder = paneel->grab().toImage();
  Boven(w.ButGotoVader);
  const QImage met = paneel->grab().toImage();
  EXPECT_NE(zonder, met);
  EXPECT_TRUE(w.statusBar()->grab().save(Map() + "/navigatie_statusbalk.png"));
}

// Nothing is laid out during start-up; afterwards a splitter move keeps the
// layout in the settings, and F11 restores the default layout.
TEST_F(NavigatieVenster, LayoutHandlersAndTheDefaultLayout) {
  TFrmPersoon& w = W();
  ASSERT_TRUE(OpstartBezig);
  Configuratie.Voorkeur.BreedteLinks = -1;
  w.Splitter2->setSizes({200, 800});
  w.SplitLeftRightMoved();
  EXPECT_EQ(Configuratie.Voorkeur.BreedteLinks, -1);

  OpstartBezig = false;
  w.SplitLeftRightMoved();
  EXPECT_EQ(Configuratie.Voorkeur.BreedteLinks, w.PnlLinks->width());
  EXPECT_EQ(Configuratie.Voorkeur.VensterPositie[3], w.width());

  w.TBZoek->hide();
  Configuratie.Voorkeur.MateriaalZichtbaar = 0;
  w.Actie(QStringLiteral("ActVensterStandaardInstelling"))->trigger();
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_GE(w.width(), 790);
  EXPECT_GE(w.height(), 580);
  EXPECT_FALSE(w.TBZoek->isHidden());
  // The toolbars in one row, none folded away behind its extension button.
  for (QToolBar* balk : w.findChildren<QToolBar*>()) {
    EXPECT_EQ(balk->y(), w.TBBestand->y()) << balk->objectName().toStdString();
    EXPECT_GE(balk->width(), balk->sizeHint().width()) << balk->objectName().toStdString();
  }
  EXPECT_EQ(Configuratie.Voorkeur.MateriaalZichtbaar, 1);
  EXPECT_EQ(Configuratie.Voorkeur.BreedteLinks, w.PnlLinks->width());
  const QList<int> links = w.Splitter2->sizes();
  EXPECT_NEAR(links[0], 350, 10);
  EXPECT_GE(links[1], w.PnlRechts->minimumSizeHint().width());
  // The person panel above the partner panel, as the default puts them.
  const QList<int> paneel = w.mdPersoon->sizes();
  EXPECT_LT(paneel[w.mdPersoon->indexOf(w.dckPartner)], paneel[w.mdPersoon->indexOf(w.dckPersoon)]);
  EXPECT_TRUE(Beeld(w).save(Map() + "/navigatie_standaard.png"));

  // The registry keeps the window's saved state.
  w.SaveLayout();
  EXPECT_TRUE(register_.ReadString(ToolbarSleutel(false), kToolbarWaarde).has_value() ||
              register_.ReadString(ToolbarSleutel(true), kToolbarWaarde).has_value());
}

// F12's printing, without its dialog: the window on a page of a PDF file.
TEST_F(NavigatieVenster, PrintsTheWindow) {
  fixtures::TempDir map;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(map.File("venster.pdf")));
  W().PrintVenster(printer);
  std::string pdf;
  ASSERT_TRUE(platform::ReadWholeFile(map.File("venster.pdf"), pdf));
  EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
  EXPECT_GT(pdf.size(), 10000u);  // a picture, not an empty page
}

// Closing the window stores the field, stops the program's rebuilds and
// asks the tree's close.
TEST_F(NavigatieVenster, CloseStopsTheProgram) {
  TFrmPersoon& w = W();
  w.close();
  EXPECT_TRUE(ProgrammaStopt);
  // The tree was closed: the window holds none any more.
  EXPECT_EQ(w.OpenStamboom, nullptr);
}

}  // namespace
