// Opening files by kind: which machinery a file goes to, the rename of an
// old-format tree, the recent-files list of the settings, the person shown
// first and the file that start-up opens. Paths are compared exactly, as
// the file system names them. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "settings/configuratie_rec.h"

enum class OpenSoort {
  BestaatNiet,       // "Bestand bestaat niet"
  PadTeLang,         // "Padnaam is te lang: "
  Voorbeeld,         // a web page for the preview window
  Gedcom,            // the GEDCOM import
  Stamboom,          // a tree (".hrdf", or ".hrd" after its rename)
  Veiligheidskopie,  // the restore of a backup
  Onbekend,          // any other kind: refused with OnbekendeSoortMelding
};

// The extension with its dot, upper-cased; empty when the file name has none.
std::string ExtensieHoofdletters(const std::string& pad);

// The first rule of the dispatch that applies to the file. A file of no
// known extension that is a backup archive (one that holds a tree) is
// restored all the same: earlier versions wrote backups without ".hrx".
OpenSoort KiesOpenSoort(const std::string& pad);

// The refusal of a file of no kind the program opens; it names the file.
std::string OnbekendeSoortMelding(const std::string& pad);

// The name of a backup as chosen in the save dialog: ".hrx" added unless
// the name ends in it (in any case).
std::string MetBackupExtensie(const std::string& pad);

// The rename of an old-format tree X.hrd to X.hrdf before it is opened.
struct HrdHernoeming {
  std::string doel;  // X.hrdf
  std::string fout;  // the message when X.hrdf exists already; empty otherwise
};
HrdHernoeming PlanHrdHernoeming(const std::string& pad);

// Moves the file to the head of the recent-files list, or inserts it there
// (the eleventh drops the oldest and starts without a person); the entry
// keeps its remembered person. A path whose stored form does not fit an
// entry whole (254 bytes) leaves the list as it was.
void AddRecentBestand(CONFIGURATIE_REC& rec, const std::string& pad);
// Remembers the person in the head entry.
void ZetLaatstePersoon(CONFIGURATIE_REC& rec, uint32_t persoonId);

// The person shown after a tree was opened: the one remembered in the
// recent files, else the tree's last current person, else the first of the
// list (asked only then: it waits for the order); 0 when the list is empty.
uint32_t KiesStartPersoon(uint32_t recent, uint32_t laatste, size_t zichtbaar,
                          const std::function<uint32_t()>& eerste,
                          const std::function<bool(uint32_t)>& bestaat);

// Tells, one message each, where the unsaved edits of a recent tree whose
// file is gone (renamed or moved after a crash) are: its work folder.
void MeldVerweesdeWerkmappen(const std::vector<std::string>& recent);

// The file that start-up opens: the whole command line when a file of
// exactly that name exists, else the one argument the join set in quotes
// (app/command_line.h) when that file exists, else the last tree when it
// exists; nothing with Ctrl held.
std::optional<std::string> KiesStartBestand(const std::string& commandLine, bool ctrl,
                                            const std::string& laatste,
                                            const std::function<bool(const std::string&)>& bestaat);

// The interface language as the registry keeps it, lower-cased; Dutch for
// an empty value and for a name that is not one plain file name (a
// separator, "..", a control byte).
std::string TaalUitRegister(const std::string& waarde);
inline constexpr char kBrontaal[] = "nederlands";

// The files and folders of earlier versions that start-up removes, below
// the program's data folder (folders last, they go only when empty).
struct VerouderdItem {
  const char* pad;
  bool map;
};
const std::vector<VerouderdItem>& VerouderdeBestanden();
// Removes them below basis (a folder); nothing outside it is touched.
void VerwijderVerouderdeBestanden(const std::string& basis);

// Merges the delivered folder into its target: every file is moved into
// place (replacing one of the same name), sub-folders likewise; the source
// goes only when everything arrived. False, with a log line, when a file
// could not be moved; the next start tries again.
bool VoegMapSamen(const std::string& bron, const std::string& doel);

// Copies the language files the program ships (".atr" in "Helmrod
// sjablonen/Language Helmrod" of its data folder) into "Language Helmrod" of
// the template folder, where the language menu looks. Copied, never moved: the data folder may be
// shared or read-only. A file already there with the same bytes stays. The
// number of files written; nothing without a template folder.
int InstalleerTaalbestanden(const std::string& dataMap, const std::string& sjablonenMap);
