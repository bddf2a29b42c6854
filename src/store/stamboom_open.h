// What opening and closing a tree ask of the rest of the program: the
// windows the ui installs (the close window, the conversion of an older
// tree with its repair) and the disk-space rule of the open. Without an
// installed window the work runs without one. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class Stamboom;

// Runs the close of the tree (Stamboom::SluitMet) in a window of its own.
using SluitVenster = std::function<void(Stamboom& boom)>;
void SetSluitVenster(SluitVenster venster);

// Converts an older tree of separate files whose old base path (its folder
// + "Genealogie/" + name) is given into current table files under the same
// base path, then returns; its result is not used.
using ConversieVenster = std::function<void(Stamboom& boom, const std::string& oudeBasis)>;
void SetConversieVenster(ConversieVenster venster);
// The file repair that follows a conversion.
using HerstelVenster = std::function<void(Stamboom& boom)>;
void SetHerstelVenster(HerstelVenster venster);

// Set by an open that converted an older tree; the open command shows the
// conversion report and clears it.
extern bool ConversieKlaar;

// The megabytes to ask for when a tree of grootte bytes does not fit on a
// drive with vrij bytes free (vrij -1: not known, which always fits); none
// when it fits. A tree needs twice its size and at least 5 MB.
std::optional<int64_t> SchijfruimteTekort(int64_t grootte, int64_t vrij);

// The address in the messages that send the user to the program's site.
inline constexpr const char* kWebsite = "https://www.helmrod.nl";

// Whether a work folder holds changes that were never saved: a file with
// the archive mark, or one that was opened for writing (a pack leaves every
// work file read-only). The folder's lock file does not count.
bool WerkmapGewijzigd(const std::string& werkmap);
// Whether another program holds one of the folder's files open with a
// lock; the folder's own lock file does not count.
bool WerkmapInGebruik(const std::string& werkmap);
// The entries of a work folder, its lock file left out.
int32_t AantalWerkbestanden(const std::string& werkmap);
