// The keyboard of the main window as a plain table: what a key pressed
// anywhere in the window does, before the focused control sees it. A key
// that an enabled command of the window takes as its shortcut is served by
// that command and is not handled here again. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

struct MenuRegel;

// The keys the table knows; every other key is Overig.
enum class Toets {
  Overig,
  Links,
  Rechts,
  Omhoog,
  Omlaag,
  Tab,
  Escape,
  G,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

// The page of the main tab set that holds the relation.
inline constexpr int kPaginaHuwelijk = 2;

struct ToetsInvoer {
  Toets toets = Toets::Overig;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  // The main tab set: the active page, the number of pages and the pages
  // whose tab is hidden (bit i for page i).
  int pagina = 0;
  int paginaAantal = 0;
  uint32_t verborgenPaginas = 0;
  // The current person; persoon false when none is shown.
  bool persoon = false;
  size_t aantalPartners = 0;
  size_t aantalKinderen = 0;
  int huidigeRelatieVorm = -1;  // the form of the current relation, -1 for none
  uint32_t vader = 0;           // the biological parents, 0 for none
  uint32_t moeder = 0;
  // The focused control is a plain one-line or multi-line text field.
  bool focusInTekstveld = false;
  // The back command (the button "Vorige persoon") is enabled.
  bool terugMogelijk = false;
  // The keys that enabled commands of the window take, as ToetsTekst writes
  // them.
  const std::set<std::string>* bezet = nullptr;
};

struct ToetsActie {
  enum Soort {
    Niets,
    Geslacht,         // toggle the sex of the current person
    Pagina,           // show page `pagina`
    MateriaalVorige,  // the previous material item
    MateriaalVolgende,
    Help,            // context help of the focused control
    Afdrukken,       // print the window
    Vensterlijst,    // the window list
    Terug,           // back in the history
    Persoon,         // go to persoonId, recorded in the history
    Kind,            // go to child `index`
    Partner,         // go to partner `index`
    VorigeInLijst,   // the person before in the visible list
    VolgendeInLijst  // the person after in the visible list
  };
  Soort soort = Niets;
  int pagina = 0;
  size_t index = 0;
  uint32_t persoonId = 0;
};

// The key with its modifiers as a shortcut text, modifiers in a fixed order
// ("Ctrl+Shift+Tab", "F2"); "" for Overig.
std::string ToetsTekst(Toets toets, bool shift, bool ctrl, bool alt);
// A shortcut text of the command table in the same form.
std::string NormaliseerSneltoets(const std::string& sneltoets);

// The keys taken by the commands of the command table that hold a key in
// the window (an action, or an item of the menu bar) and that aan reports
// enabled and visible.
std::set<std::string> BezetteToetsen(const std::function<bool(const MenuRegel&)>& aan);

// What the key does.
ToetsActie BepaalToetsActie(const ToetsInvoer& invoer);

// The page Ctrl+Tab (terug: with Shift) goes to from page `pagina` of
// `aantal`: round over every page but the last, passing over the pages of
// `overslaan` (bit i for page i). Stays at `pagina` when every other page is
// passed over.
int VolgendePagina(int pagina, int aantal, bool terug, uint32_t overslaan);
