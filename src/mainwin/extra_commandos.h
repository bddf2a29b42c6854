// Plain steps of the main window's smaller commands: the file repair with
// its save question, the recent-files drop-down, the language menu, the
// toolbar menus and the data-check defaults. The window supplies what they
// touch; tests fake it. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct RecentBestand;

// ---- file repair ----

// What the repair asks of the window.
struct BestandsherstelVenster {
  std::function<bool()> gewijzigd;  // unsaved changes
  std::function<bool()> bewaar;     // true when saved
  // Frees the tree without questions and opens its container again; true
  // when a tree is open afterwards.
  std::function<bool()> heropen;
  std::function<bool()> heeftBoom;
  // The repair window's run; true when every step ran.
  std::function<bool(bool uitgebreid)> herstel;
  std::function<void()> gaNaarHuidige;
  std::function<bool()> ingeschakeld;
  std::function<void(bool)> zetIngeschakeld;
};

enum class BestandsherstelUitkomst {
  Geannuleerd,     // Cancel, or the save before it failed
  GeenBoom,        // no tree, or reopening failed
  Mislukt,         // stopped or failed: not saved
  BewarenMislukt,  // repaired, but the save failed
  Gelukt,
};

// The repair with its three-way save question. While it runs the window is
// disabled, online matching is switched off and BewerkingBezig is set; all
// three come back on every way out, a throw included.
BestandsherstelUitkomst VoerBestandsherstelUit(const BestandsherstelVenster& stappen,
                                               bool uitgebreid);

// ---- recent files ----

// The paths of the drop-down: the list in order, at most ten, up to the
// first empty entry, leaving out files that do not exist. With logging on
// (a tree is open) every step is logged between two empty lines.
std::vector<std::string> RecenteBestandenMenu(
    const RecentBestand* lijst, size_t aantal,
    const std::function<bool(const std::string&)>& bestaat, bool loggen);

// ---- language menu ----

// The language names (file names without ".atr", as a message text shows
// them: every letter as it is on disk) in the folder "Language Helmrod" of
// the template folder (a path on disk), in case-insensitive order; of equal
// names the one listed first stays first.
std::vector<std::string> TaalMenuNamen(const std::string& sjablonenMap);

// The menu's name (as TaalMenuNamen gives it) of the language that the
// registry names lower-cased (TaalUitRegister): the registry keeps no case,
// the folder's file names do. The name itself where no file has it.
std::string TaalOpSchijf(const std::string& sjablonenMap, const std::string& taal);

// The language file and the user file (empty without a user folder) of a
// language named as TaalMenuNamen names it; the folders are paths on disk,
// each joined with exactly one "/".
struct TaalBestanden {
  std::string taal;
  std::string gebruiker;
};
TaalBestanden TaalBestandenVoor(const std::string& sjablonenMap, const std::string& gebruikerMap,
                                const std::string& naam);

// The folder with exactly one "/" at its end; empty stays empty.
std::string MapMetEenScheiding(const std::string& map);

// ---- toolbars ----

// The toolbar index (0 TBBestand .. 8 TBZoek in the order of the table
// below) of a Tag of PupTB (0, 2..9) or of the main menu (100, 102..109);
// -1 for any other Tag.
//   0 TBBestand, 1 TBExtra, 2 TBPersoon, 3 TBGoto, 4 TBVenster,
//   5 TBOverzicht, 6 TBFamilie, 7 TBHelp, 8 TBZoek
int ToolbarVanTag(int tag);

// ---- data checks ----

// The age limit the check wizard starts with: the setting, or 100 when it
// is 0.
int32_t ControleLeeftijdsgrens(int32_t instelling);

// The address of the online support forum; only https is opened.
inline constexpr char kOnlineSupportAdres[] = "https://www.helmrod.nl/forum/";
