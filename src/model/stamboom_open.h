// What opening and closing a tree ask of the rest of the program besides
// its windows (app/user_interface.h): the disk-space rule of the open and
// the state of a work folder. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/exception.h"
#include "model/container_stempel.h"
#include "platform/file_io.h"

struct StamboomHeader;

// Set by an open that converted an older tree; the open command shows the
// conversion report and clears it.
extern bool ConversieKlaar;

// The megabytes to ask for when a tree of grootte bytes does not fit on a
// drive with vrij bytes free (vrij -1: not known, which always fits); none
// when it fits. A tree needs twice its size and at least 5 MB.
std::optional<int64_t> SchijfruimteTekort(int64_t grootte, int64_t vrij);

// The address in the messages that send the user to the program's site.
inline constexpr const char* kWebsite = "https://www.helmrod.nl";

// Why a file cannot be opened as a tree: the message, which names the file,
// and whether it is information (a tree of version 2) rather than an error.
struct StamboomWeigering {
  std::string melding;
  bool informatie = false;
};
// The refusal of Stamboom::Open for a file of that class (Stamboom::
// Bestandsklasse); none for a class the open goes on with.
std::optional<StamboomWeigering> WeigeringVoorKlasse(const std::string& pad, int klasse);
// The same, asked before the open tree is closed: the file's class and, for
// a container whose tree has no work folder, whether its list of packed
// files is whole. Reads only.
std::optional<StamboomWeigering> WeigerStamboom(const std::string& pad);

// Whether a work folder holds changes that were never saved: a file with
// the archive mark, one that was opened for writing (a pack leaves every
// work file read-only), or a journal with records. The folder's lock file
// does not count, nor an empty journal.
bool WerkmapGewijzigd(const std::string& werkmap);
// Gives every work file the archive mark: the folder holds changes that
// the container lacks until the next save that succeeds clears them all.
// The header file keeps its mark whatever the tables' own closes and opens
// do with theirs.
void MarkeerWerkmapGewijzigd(const std::string& werkmap);
// The header of a run whose save failed goes with its work folder, so that
// the open that takes the folder up takes the header's edits too; a save
// that succeeds forgets it.
void BewaarKopInWerkmap(const std::string& werkmap, const StamboomHeader& header);
void VergeetKopInWerkmap(const std::string& werkmap);
// Tells the user that the open stops because the edits of the previous
// session in werkmap could not be taken up (the disk refused a write);
// the folder stays where it is for the next open. With fout, the message
// names the file and the system's reason.
void MeldNietTeruggezet(const std::string& werkmap,
                        const std::optional<platform::FileError>& fout = std::nullopt);
// The message of a work folder whose journal holds edits of a later build
// (IndexJournaal::VanLatereVersie), which this one neither replays nor
// builds over: the folder, what the build does not know, and that the
// folder waits as it is for the build that wrote it.
std::string LatereVersieMelding(const std::string& werkmap, uint32_t versie,
                                std::optional<uint8_t> soort);
// Tells LatereVersieMelding and returns true when the journal at journaal
// of the folder werkmap is such a journal; false (nothing said) otherwise.
bool WeigerJournaalVanLatereVersie(const std::string& werkmap, const std::string& journaal);
// What a load throws for such a journal: the folder stays as it is.
class LatereVersieFout : public Exception {
 public:
  using Exception::Exception;
};
// Whether another program holds one of the folder's files open with a
// lock; the folder's own lock file does not count.
bool WerkmapInGebruik(const std::string& werkmap);
// The entries of a work folder, its lock file left out.
int32_t AantalWerkbestanden(const std::string& werkmap);
