// The program's main window: one current person with parents, partners,
// children and relatives around it. Main-thread only.
//
// The class is split by concern over several sources, one header:
//   frm_persoon.cpp          construction, destruction, the control tree
//   frm_persoon_grids.cpp    the fifteen run-time grids
//   frm_persoon_menus.cpp    the menus, popups and actions, built from one table
//   frm_persoon_state.cpp    menu and action state applied from the program state
//   frm_persoon_edit.cpp     the edit menu over the focused field
#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <string>
#include <unordered_map>

class QAction;
class QMenu;

class TFrmPersoon : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFrmPersoon(QWidget* parent = nullptr);
  ~TFrmPersoon() override;

  // Start-up with the raw command line (see app/command_line.h); the result
  // is not used by the caller.
  bool Startup(const std::string& commandLine);

  // ---- menus and actions (frm_persoon_menus.cpp) ----
  // A menu item, popup item, separator or action by its name; a menu of the
  // menu bar or a submenu gives its own item (menuAction) under its name;
  // null when the table has no such name.
  QAction* Actie(const QString& naam) const;
  // A menu of the menu bar, submenu or popup menu by its name; null when
  // absent.
  QMenu* Menu(const QString& naam) const;
  // The Tag of the item, action or menu that fired a handler; 0 when none.
  static int CommandoTag(const QObject* bron);

  // ---- menu and action state (frm_persoon_state.cpp) ----
  // Sets the enabled, visible and checked state of every menu, action,
  // toolbar button, popup item and panel from the state of the program
  // (mainwin/menu_staat.h); with no tree it also removes the idle handler.
  void UpdateMenus();

  // ---- edit menu (frm_persoon_edit.cpp) ----
  // Sets the six edit commands for the focused field (edit_menu.h). Fields
  // take part through the property kVeldSoortEigenschap.
  void EditChange();
  void EditMouseUp() { EditChange(); }
  void MemoMouseUp() { EditChange(); }
  void DisableEditMenu();
  // The commands on the focused field, each followed by EditChange.
  void MenuBewerkenOngedaanMakenClick();
  void MenuBewerkenKnipClick();
  void MenuBewerkenKopieClick();
  void MenuBewerkenPlakClick();
  void MenuBewerkenVerwijderClick();
  void MenuBewerkenAllesSelecterenClick();
  // One of the six commands by its handler name; null for any other name.
  std::function<void()> EditMenuHandler(const QString& handler);
  // Connects the marked fields and the window's focus changes to EditChange;
  // once, after the controls exist.
  void KoppelEditVelden();

 private:
  // ---- menus and actions (frm_persoon_menus.cpp) ----
  // Builds every menu, popup and action once; called by the constructor
  // before the toolbars, which show actions.
  void BouwMenus();
  // Runs a handler of the table for the object that fired it; a handler
  // that is not built yet logs its name.
  void VoerHandlerUit(const std::string& handler, QObject* bron);
  std::unordered_map<QString, QAction*> acties_;
  std::unordered_map<QString, QMenu*> menus_;

  // ---- menu and action state (frm_persoon_state.cpp) ----

  // ---- edit menu (frm_persoon_edit.cpp) ----
};

extern TFrmPersoon* FrmPersoon;
