// The enabled, visible and checked state of the main window's menus,
// actions, toolbar buttons, popup items and panels, computed from the state
// of the program. Nothing is remembered between calls: the window gathers a
// MenuInvoer, computes the MenuStaat and applies it to its controls by name.
// Pure, safe on any thread (the builder reads the tree: main thread).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class Stamboom;
class PersonComplete;

// The three states that decide the rows that do not depend on a person.
enum class BoomToestand {
  Geen,         // no tree object, or one that is not open
  Leeg,         // an open tree without persons
  MetPersonen,  // an open tree with at least one person
};

// The active page of the main tab set, as far as the state looks at it.
enum class HoofdPagina { Persoon, Feiten, Anders };

// MenuInvoer::filterIndex while the visible list waits for its order.
inline constexpr int kPlaatsOnbekend = -1;

// Everything the state is computed from.
struct MenuInvoer {
  // The tree.
  bool boomObject = false;  // a tree object exists, open or not
  bool boomOpen = false;
  size_t aantalPersonen = 0;   // the all-persons list
  size_t aantalGefilterd = 0;  // the visible (filtered) list
  uint32_t referentie = 0;     // the reference person, 0 for none
  bool gewijzigd = false;      // the tree has unsaved changes

  // The current person view; the fields below it count only when it exists.
  bool persoon = false;
  uint8_t geslacht = 2;  // 0 female, 1 male, 2 not recorded
  bool kinderloos = false;
  bool ongehuwd = false;
  size_t ouders = 0;
  size_t partners = 0;
  size_t kinderen = 0;
  size_t feiten = 0;
  size_t materiaal = 0;
  bool materiaalPubliek = false;  // the current material item's publish mark
  int32_t matchAantal = 0;        // the match count of the stored match record
  int filterIndex = 0;            // the place in the visible list, or kPlaatsOnbekend
  bool heeftBladwijzer = false;   // the person has a bookmark tab
  // The check boxes of the Diversen tab, as the person record holds them.
  bool uitsluitenControle = false;            // _EXCLVERI
  bool uitzoeken[3] = {false, false, false};  // _INQUVAR1 to _INQUVAR3
  bool eigenKleur = false;                    // _PERSCOLO

  // The goto popups: PupGotoVader, PupGotoMoeder, PupGotoGezin and the menu
  // item PupGotoGezin2 (the siblings hold the person too).
  size_t gotoVader = 0;
  size_t gotoMoeder = 0;
  size_t gotoGezin = 0;
  size_t gotoGezin2 = 0;

  // The window and the program.
  size_t historieTerug = 0;
  size_t historieVooruit = 0;
  size_t aantalBladwijzers = 0;
  HoofdPagina pagina = HoofdPagina::Persoon;
  bool hintsZichtbaar = false;
  uint8_t onlineMatchStatus = 3;
  bool monitorLog = false;  // the command line asked for the matching-monitor log

  BoomToestand Toestand() const;
};

// What only the window knows; the rest comes from the tree and the view.
struct VensterInvoer {
  size_t historieTerug = 0;
  size_t historieVooruit = 0;
  size_t aantalBladwijzers = 0;
  bool heeftBladwijzer = false;
  HoofdPagina pagina = HoofdPagina::Persoon;
  bool hintsZichtbaar = false;
  bool monitorLog = false;
};

// The input from the real objects: the tree (null when none), the current
// person view (null when none) and the window's own part. The goto counts
// are those the person refresh puts into the popups: one item per father
// (sex 1), per mother (sex 0) and per sibling, the person included. The
// check boxes are read from the person record, OnlineMatchStatus from the
// program-wide byte.
MenuInvoer MaakMenuInvoer(const Stamboom* boom, PersonComplete* persoon,
                          const VensterInvoer& venster);

// The state of one control; a field that is empty is left as it is.
struct ControlStaat {
  std::optional<bool> enabled;
  std::optional<bool> visible;
  std::optional<bool> checked;
  std::optional<bool> hints;  // shows its hints
};

struct MenuStaat {
  std::map<std::string, ControlStaat, std::less<>> controls;
  bool idleVerwijderen = false;  // remove the window's idle handler
  bool statusLegen = false;      // empty the captions of status panels 0 to 3

  // The state of a control; null when it is left as it is.
  const ControlStaat* Zoek(std::string_view naam) const;
  // One field of a control's state; empty when left as it is.
  std::optional<bool> Enabled(std::string_view naam) const;
  std::optional<bool> Visible(std::string_view naam) const;
  std::optional<bool> Checked(std::string_view naam) const;
};

MenuStaat BerekenMenuStaat(const MenuInvoer& invoer);
