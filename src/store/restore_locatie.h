// The rules of the location dialog for new trees (store/forms/dlg_restore.h):
// which rows it shows, what a chosen file name becomes, and the checks of its
// OK button that make folders, refuse the open tree's file and ask before an
// existing file is replaced. Paths are native; the questions and errors go
// through app/vraag.h. Main-thread-only.
#pragma once

#include <string>

#include "platform/file_io.h"

// The rows of the dialog for its two mode flags.
struct RestoreIndeling {
  bool boom_vak_zichtbaar = false;  // chkStamboom, before LblStamboom
  bool boom_vak_aan = true;
  bool boom_label_klikbaar = false;
  bool materiaal_zichtbaar = true;  // the whole material row
  std::string kop;                  // LblHeader, translated
};
RestoreIndeling MaakRestoreIndeling(bool toon_boom_vak, bool enkel_bestand);

// The save dialog's filter; the database form only with its library present.
std::string RestoreFilter(bool sqlite_aanwezig);
// A name chosen in the save dialog: kept when it ends in ".hrdf" or
// ".sqlite3" (any case), else with its extension made ".hrdf".
std::string RestoreGekozenNaam(const std::string& gekozen);
// The material folder shown for an empty one: beside the tree path.
std::string StandaardMateriaalMap(const std::string& boom_pad);
// The path with its extension (after the last dot of the file name, up to 12
// characters) made ".hrdf", or ".hrdf" added.
std::string MetHrdfExtensie(const std::string& pad);

// Whether two paths name the same file: the same file on disk when both
// exist (whatever links, letter case on a case-blind file system or relative
// forms lead there), else the same absolute path with links resolved.
bool IsZelfdeBestand(const std::string& a, const std::string& b);

// Why a folder could not be made, for an errno of mkdir: our own text,
// translated, for the usual causes, else the system's text.
std::string MapFoutReden(int fout);
// What a message says of a file operation that failed: "Kan niet schrijven
// naar <file> (<reason>)" and its kin for reads, replacements, removals and
// folder flushes; translated, the path as a message shows it.
std::string BestandFoutTekst(const platform::FileError& fout);
// melding and, when the failure is known, a blank line and BestandFoutTekst
// of it: what went wrong with the system's own reason.
std::string MetBestandFout(const std::string& melding,
                           const std::optional<platform::FileError>& fout);
// The message for a folder that could not be made: the folder, the part of
// its path that failed when that is a parent, and the reason.
std::string MapNietGemaaktMelding(const std::string& map, const std::string& mislukt, int fout);

struct RestoreInvoer {
  bool boom_aangevinkt = true;
  bool materiaal_aangevinkt = false;
  std::string boom;       // edtStamboom; the checks may rewrite it
  std::string materiaal;  // edtMateriaal; made absolute as boom is
  std::string open_boom;  // the open tree's container, empty for none
  void* owner = nullptr;  // for the messages
};

struct RestoreUitvoer {
  std::string boom_pad;
  std::string materiaal_map;
  bool boom_gekozen = false;
  bool materiaal_gekozen = false;
  bool overschrijven = false;  // the user agreed to replace a file
};

// The OK button. True when the dialog may close with OK: uitvoer then holds
// the results (a ".sqlite3" name changes only boom_pad). Relative paths are
// taken from the current folder and handed back absolute. False after a
// failed check, whose message was shown; the user's input stays.
bool RestoreBevestig(RestoreInvoer& invoer, RestoreUitvoer& uitvoer);
