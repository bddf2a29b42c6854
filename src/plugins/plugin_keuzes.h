// The decisions of the plug-in windows, kept apart from their widgets: the
// look of the manager's tree, when an update may run, whether a descriptor
// may be installed, what removal may delete, which links of an information
// page are taken, and the text of the automatic-update window. Plain
// functions; main thread (they read the settings' texts through the
// translation table).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/plugin.h"

// The image of a manager's tree node: 7 with an update on offer; in mode 2
// 1 for an add-on that is checked automatically, else 0; in mode 1 8 plus
// its place in the list.
int PluginAfbeelding(const Plugin& p, int modus, size_t positie);

// The order of the tree: plain byte order, so every capital sorts before
// every small letter.
bool PluginNaamVoor(const std::string& a, const std::string& b);

// An update on offer that the running program is recent enough for.
bool KanBijwerken(const Plugin& p, const HrdVersion& programma);

// What "Nieuwste versie" shows: the offered version (with "(vanaf x)" when
// it is newer), "Onbekend" when its version file was not read, and for an
// add-on that is not checked automatically "Niet gecontroleerd".
struct NieuwsteVersieTekst {
  std::string tekst;
  bool rood = false;
};
NieuwsteVersieTekst NieuwsteVersie(const Plugin& p);

// The verdict on a descriptor; melding is empty when it passes.
struct PluginOordeel {
  bool ok = true;
  bool informatie = false;  // an information message, not an error
  std::string melding;
};

// The installed entry of the same name (case counts) decides: kept up to
// date automatically, another version-file address, the same or a newer
// version refuse.
PluginOordeel CheckInstalled(const Plugin& d, const std::vector<Plugin>& lijst);
// The program version, a name that makes a folder of its own, CheckInstalled,
// and a folder of that name that holds another author's add-on or none.
// sjablonenMap is a native path.
PluginOordeel CheckCompatible(const Plugin& d, const std::vector<Plugin>& lijst,
                              const std::string& sjablonenMap, const HrdVersion& programma);

// The folder (native path) that removing the entry named naam may delete:
// an existing entry whose folder is an add-on folder; empty otherwise.
std::string TeVerwijderenMap(const std::vector<Plugin>& lijst, const std::string& naam,
                             const std::string& sjablonenMap);

// What a removal of an add-on's folder did: verwijderd when the folder is
// gone; aangeraakt when it changed although it could not go (files went,
// and what is left is back under its name or, where even that failed,
// still aside); melding says why, translated, with the folder as it is on
// disk and the system's reason.
struct AddOnVerwijdering {
  bool verwijderd = false;
  bool aangeraakt = false;
  std::string melding;
};
// Removes the add-on folder map (a native path below sjablonenMap) whole or
// not at all: it is moved aside within the templates folder first, and a
// folder below it that cannot be opened for the removal puts it back, so
// that a read-only templates folder or add-on folder keeps every file.
[[nodiscard]] AddOnVerwijdering VerwijderAddOnMap(const std::string& map,
                                                  const std::string& sjablonenMap);

// A "[PLUGIN]" link of an information page: the address after it, "%20"
// as blanks. False when the link has no "[PLUGIN]" or names no http or https
// address (a page may not point at local files).
bool PluginLinkLocatie(const std::string& link, std::string& locatie, bool& isPluginLink);

// A file whose first four bytes are a zip local header.
bool IsZipBestand(const std::string& pad);

// The outcome of an installation of p in words, for the user.
PluginOordeel InstallUitkomst(const Plugin& p);

// An entry the automatic-update window offers: older installed version and
// a program recent enough.
bool IsInstalleerbaar(const Plugin& p, const HrdVersion& programma);

// One line of the automatic-update window's text.
struct AutoUpdateRegel {
  std::string tekst;
  bool vet = false;
  bool rood = false;
  bool onderstreept = false;
  bool opsomming = false;
};
// The text of the automatic-update window and, in teInstalleren, the places
// of the entries it installs.
std::vector<AutoUpdateRegel> AutoUpdateTekst(const std::vector<Plugin>& aanbod, bool oudeBonus,
                                             const HrdVersion& programma,
                                             std::vector<size_t>& teInstalleren);
