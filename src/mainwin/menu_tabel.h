// The main window's whole command surface as data: the menus of the menu bar
// with their submenus, items and separators, the popup menus with their
// items, and the actions. The window builds its menus and actions from this
// table once; the menu state and the key tests read it without widgets.
#pragma once

#include <span>
#include <string_view>

enum class MenuSoort { Actie, Menu, Item, Scheiding, Popup };

struct MenuRegel {
  MenuSoort soort;
  std::string_view naam;     // object name ("MenuBestandNieuw", "ActGotoVader", "PupKind")
  std::string_view ouder;    // the menu or popup holding it; "" for actions and popups,
                             // "Hoofdmenu" for the menus of the menu bar
  std::string_view caption;  // Dutch source text, Windows-1252
  std::string_view actie;    // the action an item is bound to, or ""
  // Item and action: the click handler. Menu and popup: the handler run when
  // it opens. "" when nothing is bound.
  std::string_view handler;
  // The key in force, in QKeySequence portable text ("Ctrl+Shift+I"), or "".
  // Where two commands were given one key, only the one that the menu bar
  // reaches first keeps it: a window that offers a key twice fires neither.
  std::string_view sneltoets;
  int tag;
  bool verborgen;  // initial state
  bool uitgeschakeld;
  bool aangevinkt;
  std::string_view hint;  // actions: tooltip, optionally "|" and a status-bar icon digit
  bool aanvinkbaar;       // carries a check mark while the program runs
};

// Every row in the order of the form: the menu bar depth first, the popups,
// the actions.
std::span<const MenuRegel> MenuTabel();

// The row of that name, or null.
const MenuRegel* ZoekMenuRegel(std::string_view naam);

// True when the row's chain of holders ends at the menu bar.
bool InHoofdmenu(const MenuRegel& regel);

// True when the row's own object takes its key in the window. An item always
// holds its key (a popup's key only shows: nothing reaches a popup that is
// not open); an action leaves its key to a menu-bar item bound to it that
// carries the same key, so that the key is offered once.
bool HoudtSneltoets(const MenuRegel& regel);
