// The life of a work folder outside the open tree's own use of it: the
// states a folder of edits can be in, and the moves between them. Every
// move renames through one Verhuizing, which undoes what the move did when
// a later step of it fails, so that a folder is always where the last
// message said it is. Main thread only.
//
// A folder's state, judged against a tree file (ToestandTegen):
//   Geen        no folder
//   Schoon      a folder that holds nothing the tree file lacks
//   Gewijzigd   edits made on the content the tree file has now
//   Vreemd      edits made on another content (the file was saved or
//               replaced since)
// and by where it lies:
//   eigen       the work folder of the file at its name
//   opzij       "<work folder>.bewaard-<date>" beside it
//   verweesd    the work folder of a name whose file is gone (renamed or
//               moved after a crash; model/verweesde_werkmap.h)
//
// The moves:
//   BewaarWerkmap     eigen (any state) -> opzij; its import copies go
//                     with it, first. Undo: each back, the copies before
//                     their folder; what cannot go back is said.
//   ZetVerzettingenTerug
//                     undoes the set-asides of a restore that failed.
//   NeemWerkmapOver   verweesd or opzij (Gewijzigd), or the folder of an
//                     older name form -> eigen of the opened file: the
//                     import copies, then the files under the new tree
//                     name (the person file last), then the folder. Undo:
//                     newest first, so that a failure leaves it as found.
//   RuimWerkmap       Schoon -> Geen.
// The offer of a set-aside folder (BiedOpzijGezetteWerkmapAan) and the
// take-up of a verweesd one (NeemVerweesdeWerkmapOver) ask before
// NeemWerkmapOver; a folder set aside by the open that runs never comes
// back to that same open. A set-aside folder that is Vreemd is named at
// every other open of its tree, until it is taken up or removed; one of
// another tree (one that had the name before) at every open of the file at
// its name too, and at every start (model/verweesde_werkmap.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// One move of a rename, from van to naar, in the order it was made.
struct Verzetting {
  std::string van;
  std::string naar;
};

// Lines for the user (translated) after putting folders back: those back
// in place, and each that could not go back with where it is now and why.
struct TerugzetUitkomst {
  bool alles = true;
  std::vector<std::string> regels;
};

// The renames of one move. Renames never replace what stands at the new
// name. Undone, a folder's import copies go back before it (no open may
// find the folder without them), the rest newest first.
class Verhuizing {
 public:
  explicit Verhuizing(std::vector<Verzetting> gedaan = {}) : gedaan_(std::move(gedaan)) {}
  [[nodiscard]] bool Hernoem(const std::string& van, const std::string& naar);
  // Adds the moves another Verhuizing made, as part of this one.
  void NeemOp(const Verhuizing& andere);
  // Afterwards the Verhuizing holds the renames that could not be undone.
  [[nodiscard]] TerugzetUitkomst MaakOngedaan();
  const std::vector<Verzetting>& Gedaan() const { return gedaan_; }
  // Flushes the folders that hold the old and new names.
  bool LegVast() const;

 private:
  std::vector<Verzetting> gedaan_;
};

enum class WerkmapToestand { Geen, Schoon, Gewijzigd, Vreemd };

// The stamps of the tree files a folder's edits stand on, as the open
// judges them: the journal's when it names one, else the folder's own
// record. None when the folder holds nothing a tree file lacks; a folder
// whose unpacked files never reached the disk counts by its journal alone.
// naam: the tree name its files carry.
std::vector<std::vector<uint8_t>> StempelsVanWijzigingen(const std::string& map,
                                                         const std::string& naam);
WerkmapToestand ToestandTegen(const std::string& map, const std::string& naam,
                              const std::string& pad);
// Whether the tree's own folder holds edits of its own (or a whole import
// copy beside it), which its open takes up before any other folder.
bool HoudtEigenWijzigingen(const std::string& werkmap, const std::string& naam);

// What follows the tree name in the name of each of its files in the work
// folder: the journal's extension, and each table's suffix and extension
// (a side file of a table adds more after it).
std::vector<std::string> BoomBestandStaarten();

// The folders set aside beside the work folder werkmap ("<werkmap>.bewaard-"
// and a date and time), newest first. The partial copy of a set-aside
// (".bewaard-deel") and an import's copies are none.
std::vector<std::string> OpzijGezetteMappen(const std::string& werkmap);

// Removes a folder that holds nothing a tree file lacks, and all in it.
void RuimWerkmap(const std::string& map);

// Moves a work folder aside under a dated name beside it (its name +
// ".bewaard-" + date and time), kept as a crash leaves it; the new name, or
// empty when it could not be moved (it then stays where it is). With van,
// that folder (a copy) takes the name instead. meld, when given, tells the
// user the new name as soon as the folder has it, before the flush that
// makes the move lasting: a kill at that flush then comes after the word.
[[nodiscard]] std::string BewaarWerkmap(
    const std::string& werkmap, const std::string& van = {},
    const std::function<void(const std::string&)>& meld = nullptr);

// The copies an import left beside the work folder werkmap when the folder
// itself is gone: a whole one holds the folder as it was before the
// import, and is set aside as BewaarWerkmap does (its new name, which the
// caller tells the user); the others are removed.
[[nodiscard]] std::string ZetLosseKopieOpzij(const std::string& werkmap);

// Before a restore writes the tree at pad: the work folders an earlier run
// left for that tree are set aside, so that no later open takes them up
// over the restored file, and the user is told where they are. False with
// the reason when one is held by a running program or cannot be set aside;
// then nothing may be written. verzet, when given, gets every move made
// (also those of a call that returns false), for ZetVerzettingenTerug.
[[nodiscard]] bool ZetWerkmappenOpzijVoorHerstel(const std::string& pad, std::string& fout,
                                                 std::vector<Verzetting>* verzet = nullptr);

// Puts back what a set-aside moved, for a restore that failed before it
// replaced anything.
[[nodiscard]] TerugzetUitkomst ZetVerzettingenTerug(const std::vector<Verzetting>& verzet);

// The folders a restore set aside for the tree it put in place: the next
// open, which is the one of that tree, does not offer them back. Later
// opens do.
void NietAanbiedenBijVolgendeOpen(const std::vector<Verzetting>& verzet);

// Before a new tree takes the name pad (an import into a new tree, a
// filtered copy, Save as): the work folder an earlier tree of that name
// left goes, and with it what an import left beside it. One that holds
// edits that no tree file holds (the tree may have been moved) is set
// aside and the user told; the next open does not name it again. False
// with fout when it could not be.
[[nodiscard]] bool RuimWerkmapVoorNieuweBoom(const std::string& pad, std::string& fout);

// Makes the folder van the work folder naar of the tree naam: the copies
// an import left beside van first, then the files named after any of
// vanNamen take naam (the person file last), then the folder its new
// name. Everything undone when a step fails. naar must be free.
[[nodiscard]] bool NeemWerkmapOver(const std::string& van, const std::vector<std::string>& vanNamen,
                                   const std::string& naar, const std::string& naam);

// Held while a tree opens (the opens it makes itself included): the
// folders it sets aside are not offered back to it.
class OpenRonde {
 public:
  OpenRonde();
  ~OpenRonde();
  OpenRonde(const OpenRonde&) = delete;
  OpenRonde& operator=(const OpenRonde&) = delete;
};

// The folders set aside beside werkmap whose edits stand on the content of
// the file at path, which its open offers: those this open set aside (or
// the restore before it) left out.
[[nodiscard]] std::vector<std::string> AangebodenOpzijMappen(const std::string& path,
                                                             const std::string& werkmap,
                                                             const std::string& naam);

// The open's step for the tree at path before it judges its work folder
// werkmap: each folder set aside whose file is back is offered, and on "Ja"
// takes the work folder's name; each whose edits stand on another content
// (the file was saved or replaced since) or on another tree is named, with
// where it is. One whose journal a later build wrote is not offered: the
// next step refuses the open for it (NeemVerweesdeWerkmapOver).
void BiedOpzijGezetteWerkmapAan(const std::string& path, const std::string& werkmap,
                                const std::string& naam);
