// The main window's menus, popups and actions as built from the command
// table: one object per row in its place, translated with the window, items
// following their actions, every key reaching one command through the
// window's shortcut map, and every command and grid event reaching a
// handler of its own.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/log.h"
#include "app/translate.h"
#include "fixtures/log_opvang.h"
#include "fixtures/sneltoets.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/menu_tabel.h"
#include "ui/form_translator.h"
#include "ui/html_grid.h"
#include "ui/open_document.h"

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

QString Q(std::string_view text) { return Cp1252ToQString(std::string(text)); }

TEST(Menus, EveryRowIsOneObjectInItsPlace) {
  TFrmPersoon form;
  std::set<const QObject*> objecten;
  std::map<QString, std::vector<QString>> inhoud;  // holder -> its rows, in order
  for (const MenuRegel& r : MenuTabel()) {
    const QString naam = Q(r.naam);
    SCOPED_TRACE(r.naam);
    QAction* a = form.Actie(naam);
    QMenu* m = form.Menu(naam);
    switch (r.soort) {
      case MenuSoort::Popup:
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(a, nullptr);
        EXPECT_EQ(m->objectName(), naam);
        EXPECT_EQ(m->parent(), &form);
        EXPECT_FALSE(m->isVisible());
        EXPECT_TRUE(objecten.insert(m).second);
        continue;
      case MenuSoort::Menu:
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->objectName(), naam);
        EXPECT_EQ(a, m->menuAction());
        EXPECT_TRUE(objecten.insert(m).second);
        break;
      default:
        EXPECT_EQ(m, nullptr);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->menu(), nullptr);
    }
    EXPECT_TRUE(objecten.insert(a).second);
    EXPECT_EQ(a->objectName(), naam);
    EXPECT_EQ(a->isSeparator(), r.soort == MenuSoort::Scheiding);
    if (r.soort != MenuSoort::Scheiding) {
      EXPECT_EQ(a->text(), Q(r.caption));
    }
    EXPECT_EQ(TFrmPersoon::CommandoTag(a), r.tag);
    // The window's creation hides the language menu and, without their
    // switches, the diagnostics items.
    const bool naMaken = naam == "MenuTaal" || naam == "menuHelmrod" || naam == "mitLog" ||
                         naam == "MitGeheugenMonitor";
    EXPECT_EQ(a->isVisible(), !r.verborgen && !naMaken);
    EXPECT_EQ(a->isEnabled(),
              !r.uitgeschakeld && !r.verborgen && !naMaken);  // hidden takes enabled along
    EXPECT_EQ(a->isCheckable(), r.aanvinkbaar);
    EXPECT_EQ(a->isChecked(), r.aangevinkt);
    const QKeySequence toets = QKeySequence::fromString(Q(r.sneltoets), QKeySequence::PortableText);
    EXPECT_EQ(toets.toString(QKeySequence::PortableText), Q(r.sneltoets));  // a valid key
    EXPECT_EQ(a->shortcut(), HoudtSneltoets(r) ? toets : QKeySequence());
    if (r.soort == MenuSoort::Actie) {
      EXPECT_TRUE(form.actions().contains(a));
    } else {
      inhoud[Q(r.ouder)].push_back(naam);
    }
  }
  EXPECT_EQ(form.Actie("Bestaat niet"), nullptr);
  EXPECT_EQ(form.Menu("MenuBestandNieuw"), nullptr);
  EXPECT_EQ(form.menuBar()->objectName(), "Hoofdmenu");

  // Every holder shows exactly its rows, in the table's order.
  for (const auto& [ouder, namen] : inhoud) {
    const QList<QAction*> acties =
        ouder == "Hoofdmenu" ? form.menuBar()->actions() : form.Menu(ouder)->actions();
    std::vector<QString> getoond;
    for (QAction* a : acties) getoond.push_back(a->objectName());
    EXPECT_EQ(getoond, namen) << ouder.toStdString();
  }
}

TEST(Menus, TranslatedWithTheWindow) {
  TFrmPersoon form;
  EXPECT_EQ(form.Actie("MenuBewerkenKopie")->text(), QString::fromUtf8("Kopi\u00EBren"));

  Translate tabel;
  std::string tekst = "_LANG(2)\r\n";
  const std::vector<std::pair<std::string, std::string>> paren = {
      {"Bestand", "File"},
      {"Bewerken", "Edit"},
      {"Tonen", "View"},
      {"Persoon", "Person"},
      {"Stamboom", "Tree"},
      {"Extra", "Tools"},
      {"Venster", "Window"},
      {"Help", "Help"},
      {"Kopi\xEBren", "Copy"},
      {"Vader...", "Father..."},
      {"Ga naar vader", "Go to father"},
      {"Zeker", "Certain"},
  };
  for (const auto& [nl, en] : paren) tekst += "\"" + nl + "\" = \"" + en + "\"\r\n";
  ASSERT_TRUE(tabel.LoadTekst(tekst, "", "proef.atr"));

  TranslateControl(&form, tabel);
  std::vector<QString> tops;
  for (QAction* a : form.menuBar()->actions()) tops.push_back(a->text());
  EXPECT_EQ(tops, (std::vector<QString>{"File", "Edit", "View", "Person", "Tree", "Tools", "Window",
                                        "Help", "[HELMROD]"}));
  EXPECT_EQ(form.Actie("MenuBewerkenKopie")->text(), "Copy");
  EXPECT_EQ(form.Actie("Kopiren1")->text(), "Copy");          // in a popup
  EXPECT_EQ(form.Actie("Vader1")->text(), "Father...");       // Tag 1
  EXPECT_EQ(form.Actie("Primairebron8")->text(), "Certain");  // in a closed popup
  EXPECT_EQ(form.Actie("ActGotoVader")->toolTip(), "Go to father");

  TranslateControlBack(&form, tabel);
  EXPECT_EQ(form.Menu("MenuVenster")->title(), "Stamboom");
  EXPECT_EQ(form.Actie("Kopiren1")->text(), QString::fromUtf8("Kopi\u00EBren"));
}

TEST(Menus, BoundItemsFollowTheirAction) {
  TFrmPersoon form;
  EXPECT_FALSE(form.Actie("ActOvzGENGrafisch")->isEnabled());
  EXPECT_FALSE(form.Actie("Nageslachtgrafisch1")->isEnabled());

  QAction* undo = form.Actie("ActEditUndo");
  const std::vector<QAction*> items = {form.Actie("MenuBewerkenOngedaanMaken"),
                                       form.Actie("Ongedaanmaken1")};
  undo->setEnabled(false);
  for (QAction* a : items) EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
  undo->setVisible(false);
  for (QAction* a : items) EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
  undo->setEnabled(true);
  undo->setVisible(true);
  for (QAction* a : items) {
    EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
  }
  // An item that is not bound keeps its own state.
  form.Actie("ActGotoVader")->setEnabled(false);
  EXPECT_TRUE(form.Actie("MenuVensterGanaarVader")->isEnabled());
}

// An item bound to an action runs its handler once; the items that share a
// handler are told apart by their Tag: each toolbar item of the "Knoppenbalk"
// menu and of the toolbars' popup shows or hides its own toolbar, and only
// that one.
TEST(Menus, ItemsReachTheirHandlerOnceAndTheTagTellsWhichToolbar) {
  // Building the menus checks every handler name of the table.
  LogOpvang log("Interne fout: ");
  TFrmPersoon form;
  EXPECT_EQ(log.regels, std::vector<std::string>{});
  int importen = 0;
  form.ToonGedcomImport = [&](TDlgGedcom&) { return ++importen < 0; };
  form.Actie("MenuBestandGedcomImport")->trigger();
  EXPECT_EQ(importen, 1);

  form.show();
  QApplication::processEvents();
  const QList<QToolBar*> balken = form.findChildren<QToolBar*>();
  const auto zichtbaar = [&] {
    std::vector<bool> v;
    for (QToolBar* b : balken) v.push_back(b->isVisible());
    return v;
  };
  for (const char* menu : {"Knoppenbalk1", "PupTB"}) {
    std::set<QToolBar*> gekozen;
    for (const MenuRegel& r : MenuTabel()) {
      if (r.handler != "MitTBBestandClick" || r.ouder != menu) continue;
      SCOPED_TRACE(r.naam);
      // The check marks follow the toolbars as the menu opens.
      emit form.Menu(menu)->aboutToShow();
      const std::vector<bool> voor = zichtbaar();
      form.Actie(Q(r.naam))->trigger();
      const std::vector<bool> na = zichtbaar();
      std::vector<QToolBar*> anders;
      for (qsizetype i = 0; i < balken.size(); ++i) {
        if (voor[static_cast<size_t>(i)] != na[static_cast<size_t>(i)]) anders.push_back(balken[i]);
      }
      ASSERT_EQ(anders.size(), 1u);
      EXPECT_TRUE(gekozen.insert(anders[0]).second) << "a toolbar of another item";
      if (std::string_view(r.naam) == "MitTBZoek2") EXPECT_EQ(anders[0], form.TBZoek);
      // Chosen again, it comes back.
      emit form.Menu(menu)->aboutToShow();
      form.Actie(Q(r.naam))->trigger();
      EXPECT_EQ(zichtbaar(), voor);
    }
    EXPECT_GE(gekozen.size(), 9u) << menu;
  }
  form.hide();
}

// Without a tree, every command the window offers and every event of every
// grid runs and leaves the window without a tree: nothing takes a tree or a
// person for granted. What each does with a tree open is the menu walk's
// (menu_wandeling_test.cpp).
TEST(Menus, WithoutATreeEveryCommandAndGridEventLeavesTheWindowEmpty) {
  TFrmPersoon form;
  form.ToonGedcomImport = [](TDlgGedcom&) { return false; };
  const QString titel = form.windowTitle();
  // Whatever a command opens modally is closed again at once.
  QTimer sluiter;
  QObject::connect(&sluiter, &QTimer::timeout, [] {
    if (QWidget* p = QApplication::activePopupWidget()) p->close();
    if (QWidget* m = QApplication::activeModalWidget()) {
      if (auto* d = qobject_cast<QDialog*>(m)) {
        d->reject();
      } else {
        m->close();
      }
    }
  });
  sluiter.start(5);
  const auto leeg = [&] {
    EXPECT_EQ(form.OpenStamboom, nullptr);
    EXPECT_EQ(form.HuidigePersoon, nullptr);
    EXPECT_EQ(form.windowTitle(), titel);
  };

  // Pages and documents open nowhere; the version checks would go out to
  // the network, and closing would end the walk.
  SetDocumentOpener([](const QUrl&) { return true; });
  const std::set<std::string_view> weg = {"MenuBestandAfsluiten", "ActBestandAfsluiten",
                                          "MitPluginBeheer", "MitPluginNieuw"};
  for (const MenuRegel& r : MenuTabel()) {
    if (r.handler.empty() || weg.count(r.naam) != 0) continue;
    SCOPED_TRACE(r.naam);
    const QString naam = Q(r.naam);
    if (QMenu* m = form.Menu(naam)) {
      emit m->aboutToShow();
    } else if (QAction* a = form.Actie(naam); a != nullptr && a->isEnabled()) {
      a->trigger();
    }
    QApplication::processEvents();
    leeg();
  }

  const QList<HtmlGrid*> grids = form.findChildren<HtmlGrid*>();
  ASSERT_GE(grids.size(), 15);
  for (HtmlGrid* grid : grids) {
    SCOPED_TRACE(grid->objectName().toStdString());
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(grid, &focus);
    const QPointF plek(2, 2);
    for (const QEvent::Type soort : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent muis(soort, plek, grid->viewport()->mapToGlobal(plek), Qt::LeftButton,
                       soort == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                       Qt::NoModifier);
      QApplication::sendEvent(grid->viewport(), &muis);
    }
    QKeyEvent toets(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    if (grid->OnKeyDown) grid->OnKeyDown(&toets);
    if (grid->OnKeyUp) grid->OnKeyUp(&toets);
    if (grid->OnSelectionChanged) grid->OnSelectionChanged();
    if (grid->OnDblClick) grid->OnDblClick(0, 0);
    if (grid->OnColumnSized) grid->OnColumnSized(0, 40);
    QApplication::processEvents();
    leeg();
  }
  SetDocumentOpener(nullptr);
}

// Keys through the window's shortcut map: a key offered twice would fire
// nothing, so each of these running its command's handler once shows the
// key is held once.
TEST(Menus, KeysReachOneCommand) {
  TFrmPersoon form;
  std::vector<std::pair<QAction*, std::pair<bool, bool>>> gemaakt;
  for (QAction* a : form.findChildren<QAction*>()) {
    gemaakt.push_back({a, {a->isEnabled(), a->isVisible()}});
  }
  form.show();
  form.activateWindow();
  QApplication::setActiveWindow(&form);
  QApplication::processEvents();
  if (!form.isActiveWindow()) GTEST_SKIP() << "this platform does not activate windows";
  // The activation applied the menu state of no tree, which disables and
  // hides most commands; which command holds a key is asked of them as the
  // form made them.
  for (const auto& [a, staat] : gemaakt) {
    a->setEnabled(staat.first);
    a->setVisible(staat.second);
  }
  // The handlers run, by name; an item bound to an action runs the action's.
  std::vector<std::string> gelopen;
  for (const MenuRegel& r : MenuTabel()) {
    if (r.handler.empty() || (r.soort != MenuSoort::Item && r.soort != MenuSoort::Actie)) continue;
    if (r.soort == MenuSoort::Item && form.Actie(Q(r.actie)) != nullptr) continue;
    QObject::connect(form.Actie(Q(r.naam)), &QAction::triggered, &form,
                     [&gelopen, h = std::string(r.handler)] { gelopen.push_back(h); });
  }

  const Qt::KeyboardModifiers cs = Qt::ControlModifier | Qt::ShiftModifier;
  form.ToonGedcomImport = [](TDlgGedcom&) { return false; };
  const struct {
    int key;
    Qt::KeyboardModifiers mods;
    std::string handler;  // "" when the key must reach nothing
  } gevallen[] = {
      {Qt::Key_V, cs, "MitVerwantschapClick"},
      {Qt::Key_F9, Qt::NoModifier, "Venster1Click"},
      {Qt::Key_M, cs, "MitMyHeritageMonitorClick"},
      {Qt::Key_I, cs, "Import1Click"},
      {Qt::Key_E, cs, "MitExportGedcomClick"},
      {Qt::Key_F2, Qt::NoModifier, "ButGotoVaderClick"},
      // A popup shows undo and copy too.
      {Qt::Key_Z, Qt::ControlModifier, "MenuBewerkenOngedaanMakenClick"},
      {Qt::Key_C, Qt::ControlModifier, "MenuBewerkenKopieClick"},
      {Qt::Key_B, cs, "MenuStamboomIntegriteitClick"},  // the item's key
      {Qt::Key_P, Qt::AltModifier | Qt::ShiftModifier, "MitPrivacyFilterClick"},
      {Qt::Key_Left, Qt::NoModifier, "ButFotoPrevClick"},
      {Qt::Key_T, Qt::ControlModifier | Qt::AltModifier, "MenuPersoonVerwijderTabClick"},
      {Qt::Key_F12, Qt::NoModifier, ""},
  };
  for (const auto& g : gevallen) {
    gelopen.clear();
    const bool gevonden = qt_sendShortcutOverrideEvent(&form, 0, g.key, g.mods);
    EXPECT_EQ(gelopen,
              g.handler.empty() ? std::vector<std::string>{} : std::vector<std::string>{g.handler})
        << QKeySequence(QKeyCombination(g.mods, Qt::Key(g.key))).toString().toStdString();
    EXPECT_EQ(gevonden, !g.handler.empty());
  }

  // A disabled command takes its key out of the window.
  form.Actie("ActBestandGedcomExport")->setEnabled(false);
  gelopen.clear();
  EXPECT_FALSE(qt_sendShortcutOverrideEvent(&form, 0, Qt::Key_E, cs));
  EXPECT_EQ(gelopen, std::vector<std::string>{});
  form.hide();
}

}  // namespace
