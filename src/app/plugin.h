// One plug-in descriptor as read from a ".hplg" file: lines of key = value.
// Plain record, copied member by member; safe on any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/hrd_version.h"

// What the last installation run did with a record.
enum class PluginUitkomst : uint8_t {
  NietGedaan = 0,
  Geinstalleerd,
  Klaargezet,       // the program's own package waits unpacked for its restart
  InGebruik,        // files in use or the folder not writable
  DownloadMislukt,  // no package (no connection, time-out, refused certificate)
  Beschadigd,       // the package is no sound zip archive or breaks a rule
  Geweigerd,        // a location or folder that is not allowed
  NietOpgenomen,    // a folder took no files (read-only, full): Plugin::fout says which and why
};

// Every version of a plug-in compares without beta rules: its build is a
// plain fourth number, so 4.0.0.1 is newer than 4.0.0.0. Only the running
// program's own version carries beta rules (HrdVersion::Programma), and a
// comparison with it follows them.
struct Plugin {
  // The name and the folder (or file) of the plug-in; the versions start at
  // 0.0.0.0, the required program version is the running program's.
  Plugin(const std::string& naam, const std::string& bestand);

  // Fills the record from descriptor lines. False for an empty list and
  // when the first line has no known key (nothing after it is read); later
  // unknown keys are skipped. Throws Exception for a version that is no
  // dotted number; the lines before it stay applied.
  static bool Parse(Plugin& plugin, const std::vector<std::string>& regels);

  std::string naam;           // "pluginname", as a message shows it (UTF-8 kept)
  HrdVersion versie;          // "version", the installed version
  HrdVersion huidige_versie;  // "currentversion", the version on offer
  HrdVersion helmrod_versie;  // "helmrodversion", the program version asked for
  std::string bestand;   // its folder as a message shows it: ProgramTextToPath gives it on disk
  std::string download;  // "download"
  std::string info;      // "info"
  std::string versie_bestand;  // "versionfile"
  std::string auteur;          // "author", as naam
  std::string extra;
  uint8_t soort = 3;  // 0 program, 1 help, 2 report templates, 3 add-on
  uint8_t in_gebruik = 0;
  // 1 while no version file was read, 2 when the last one was unreadable
  // (a version that is no number); 0 once one was parsed.
  uint8_t versie_onbekend = 1;
  uint8_t auto_update = 0;  // "checkautoupdate"
  PluginUitkomst uitkomst = PluginUitkomst::NietGedaan;
  // With NietOpgenomen: the folder as a message shows it and the system's
  // reason, "FOLDER (REASON)".
  std::string fout;
};

// The lines of a descriptor or version file: they end with CR LF, LF or CR,
// and a NUL byte ends the text.
std::vector<std::string> PluginRegels(const std::string& tekst);

// The "version" line of the plug-in descriptor at bestand, without beta
// rules like every plug-in version; 0.0.0.0 without such a line. The status Geen for
// a missing file or a version that is no number.
HrdVersion LeesPluginVersie(const std::string& bestand);
