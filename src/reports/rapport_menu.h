// The report menus of the main window as plain data: the templates and
// subfolders of the template folders, the relative path of a chosen item,
// its template file and its data folder. The window turns the items into
// menu entries and back. Paths are native (UTF-8, "/"); captions are
// program text (Windows-1252), a name Windows-1252 cannot hold kept as a
// message shows it (PathToMessageText). Main thread only: captions pass
// through the translation table.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frames/rapport_privacy.h"

// The kind in a report item's Tag.
enum RapportSoort : int {
  kRapportStandaardTekst = 0,
  kRapportStandaardGrafisch = 1,
  kRapportGebruiker = 2,
  kRapportSnelkoppeling = 3,  // ".lnk"
  kRapportLinkBestand = 4,    // ".hlnk"
};

// How FillRapportMenu filters the entries of a folder: the three menus, and
// the contents of a folder already chosen.
enum RapportMenuModus : int {
  kModusTekst = 0,
  kModusGrafisch = 1,
  kModusGebruiker = 2,
  kModusMap = 5,
};

struct RapportMenuItem {
  std::string caption;  // translated
  int soort = 0;
  // A folder item holds its items; a template item holds none.
  std::vector<RapportMenuItem> items;
  bool map = false;
};

// The folders the menus read.
struct RapportMappen {
  std::string standaard;  // the program's "Helmrod sjablonen"
  std::string gebruiker;  // the user report folder of the settings; may be empty
  // The graphic subfolder of the standard folder.
  std::string Grafisch() const;
};

// Adds the templates and subfolders of one folder to menu (recursive). A
// folder that does not exist or cannot be listed adds nothing.
void FillRapportMenu(RapportMenuItem& menu, const std::string& map, int modus);

// The three menus, filled: "Standaard tekstrapporten" (kind 0), "Standaard
// grafische rapporten" (kind 1), "Overige rapporten" (kind 2).
struct RapportMenus {
  RapportMenuItem tekst;
  RapportMenuItem grafisch;
  RapportMenuItem gebruiker;
};
RapportMenus BuildRapportMenu(const RapportMappen& mappen);

// One step of the walk from an item up to its menu: its caption as shown
// and the component name (empty for items the program made).
struct RapportMenuStap {
  std::string caption;
  std::string naam;
};

// A caption as a menu shows it: every "&" of a name doubled, so that none
// marks a shortcut key. And back: each mark gone, "&&" one "&".
std::string MetSneltoetsTekens(const std::string& tekst);
std::string ZonderSneltoetsTeken(const std::string& caption);

// The relative path of an item from its own step up to the root: captions
// as shown back to their Dutch source without their shortcut marks (a "&"
// of a file name stays), parents joined with "/". The walk stops at a root
// menu or an empty caption. Empty when a component would leave its folder
// (a separator, "." or ".."): such an item runs nothing.
std::string GetRapportMenuPad(const std::vector<RapportMenuStap>& keten);
// The parts of a menu or tree path joined by "/", each as it is (a "&" is
// part of a name); empty when a part is empty, "." or ".." or holds a
// separator.
std::string VoegMenuPadSamen(const std::vector<std::string>& delen);

// The template file of a relative path of a kind. Shortcuts and link files
// are resolved against the user report folder; their target must lie below
// one of the template folders, else the result is empty and weigering says
// why (Dutch).
std::string GetRapportBestand(const RapportMappen& mappen, const std::string& pad, int soort,
                              std::string* weigering = nullptr);

// The data folder a template runs with: empty for the user report folder
// itself; the "Lib" folder beside the nearest ".hplg" descriptor above the
// template, else empty.
std::string GetRapportDataMap(const RapportMappen& mappen, const std::string& sjabloon);

// A template path as it lies on disk. Below one of the template folders each
// component is matched without regard to letter case (the Windows-1252 fold)
// when the exact name is missing: the report menus, the shortcuts and the
// overview name their folders in more than one spelling, and a file system
// here tells the spellings apart. The template folders themselves are taken
// as written. A path outside them, or one that matches nothing, comes back
// unchanged.
std::string ZoekSjabloonPad(const RapportMappen& mappen, const std::string& pad);

// What a "[REPORT]" link of an information page may start.
struct RapportLinkDoel {
  bool rapportLink = false;  // the address holds "[REPORT]"
  std::string sjabloon;      // the template to run; empty when refused
  std::string weigering;     // why not (translated), naming the path
};
// An address (program text, as the page writes it) that holds "[REPORT]":
// every "[REPORT]" goes (any case), "%20" becomes a space and "\" a "/"; a
// "file:" prefix goes; a relative path is taken from paginaMap (native). An
// ".hlnk" is replaced by its target. Only a ".hsj" file inside the template
// folders is started: the pages come with plug-in packages too.
RapportLinkDoel BeoordeelRapportLink(const RapportMappen& mappen, const std::string& adres,
                                     const std::string& paginaMap);

// Whether a native path lies at or below a folder (no "..", no symbolic
// trickery in the text: both are made absolute and normal first).
bool LigtOnder(const std::string& pad, const std::string& map);

// Adds one "/" when the folder has none at its end; empty stays empty.
std::string MetScheiding(const std::string& map);

// ---- running a report ----

// What a report run asks of the window and of the report dialog.
struct RapportRunStappen {
  std::function<void()> bewaarVeld;                   // a pending field edit
  std::function<bool(bool grafisch)> voorkeuren;      // Shift: true for OK
  std::function<void(const std::string&)> openTekst;  // Ctrl+Shift
  std::function<PrivacyKeuze()> privacyVraag;         // asked with the filter on
  // The report dialog with the data folder; may throw.
  std::function<void(const std::string& sjabloon, const std::string& dataMap, bool ctrl, bool alt)>
      rapport;
  std::function<std::string(const std::string&)> dataMap;
};

// Runs one template: false when nothing ran (a missing template, a
// cancelled preferences dialog, Ctrl+Shift, a stop at the privacy
// question). GeenPrivacycontrole is 0 during
// the run only when the filter is on and the answer was Yes; it is set
// again afterwards, also when the run throws.
bool RunRapport(const RapportRunStappen& stappen, const std::string& sjabloon, bool ctrl,
                bool shift, bool alt, bool filterAan);
