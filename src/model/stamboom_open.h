// What opening and closing a tree ask of the rest of the program besides
// its windows (app/user_interface.h): the disk-space rule of the open and
// the state of a work folder. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
// Whether another program holds one of the folder's files open with a
// lock; the folder's own lock file does not count.
bool WerkmapInGebruik(const std::string& werkmap);
// The entries of a work folder, its lock file left out.
int32_t AantalWerkbestanden(const std::string& werkmap);

// Moves a work folder aside under a dated name beside it (its name +
// ".bewaard-" + date and time), kept as a crash leaves it; the new name, or
// empty when it could not be moved (it then stays where it is). With van,
// that folder (a copy) takes the name instead. meld, when given, tells the
// user the new name as soon as the folder has it, before the flush that
// makes the move lasting: a kill at that flush then comes after the word.
std::string BewaarWerkmap(const std::string& werkmap, const std::string& van = {},
                          const std::function<void(const std::string&)>& meld = nullptr);

// The copies an import left beside the work folder werkmap when the folder
// itself is gone: a whole one holds the folder as it was before the
// import, and is set aside as BewaarWerkmap does (its new name, which the
// caller tells the user); the others are removed.
std::string ZetLosseKopieOpzij(const std::string& werkmap);

// One move of a set-aside, from van to naar, in the order it was made.
struct Verzetting {
  std::string van;
  std::string naar;
};

// Before a restore writes the tree at pad: the work folders an earlier run
// left for that tree are set aside, so that no later open takes them up
// over the restored file, and the user is told where they are. False with
// the reason when one is held by a running program or cannot be set aside;
// then nothing may be written. verzet, when given, gets every move made
// (also those of a call that returns false), for ZetVerzettingenTerug.
bool ZetWerkmappenOpzijVoorHerstel(const std::string& pad, std::string& fout,
                                   std::vector<Verzetting>* verzet = nullptr);

// Puts back what a set-aside moved, for a restore that failed before it
// replaced anything: the copies an import left before their folder, so
// that no open finds a folder without its copy. Lines for the user
// (translated): the folders back in place, and each move that could not
// be undone with where its folder is now and why.
struct TerugzetUitkomst {
  bool alles = true;
  std::vector<std::string> regels;
};
TerugzetUitkomst ZetVerzettingenTerug(const std::vector<Verzetting>& verzet);

// The folders a restore set aside for the tree it put in place: the next
// open, which is the one of that tree, does not offer them back. Later
// opens do.
void NietAanbiedenBijVolgendeOpen(const std::vector<Verzetting>& verzet);

// Before a new tree takes the name pad (an import into a new tree, a
// filtered copy, Save as): the work folder an earlier tree of that name
// left goes, and with it what an import left beside it. One that holds
// edits that no tree file holds (the tree may have been moved) is set
// aside and the user told. False with fout when it could not be.
bool RuimWerkmapVoorNieuweBoom(const std::string& pad, std::string& fout);
