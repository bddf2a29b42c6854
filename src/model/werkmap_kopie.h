// The copy of a work folder that an import into the open tree makes before
// it writes anything: "<work folder>.kopieXXXXXX" beside it. A mark inside
// the copy tells an open after a kill what the copy stands for:
// - no mark: the copy was never finished (the import had not begun), or it
//   is being removed; it goes.
// - kGeldig: the copy is whole and on the disk, while the import may have
//   changed the work folder half-way; the copy goes back in its place.
// - kKlaar: the import was complete and lasting; the copy goes.
// Putting back exchanges the two folders in one rename, so that the work
// folder's name never stands empty; the mark then lies in the work folder
// until the folder beside it is cleared. Main thread only.
#pragma once

#include <string>

namespace importkopie {

inline constexpr const char* kGeldig = ".helmrod.importkopie";
inline constexpr const char* kKlaar = ".helmrod.importklaar";

// Copies every file of the work folder but its lock and its unflushed mark,
// flushes the copies and marks the copy whole. False, with fout
// (translated) and nothing left behind, when that failed.
bool Maak(const std::string& werkmap, std::string& kopie, std::string& fout);
// The import is complete and lasting: the copy is marked so, then removed.
void Voltooi(const std::string& kopie);
// Puts the copy in the work folder's place and the work folder in the
// copy's; the lock file of the work folder stays where it was. False when
// the folders could not be exchanged (both then are as they were).
bool ZetTerug(const std::string& kopie, const std::string& werkmap);
// Ends a put-back: removes the folders beside the work folder, then the
// mark in it.
void RondAf(const std::string& werkmap);

// Holds a file of the work folder as another program would, for as long as
// it lives: the close of the tree then leaves the folder in place (with a
// log line), so that its name stands until the copy takes it.
class Vasthouden {
 public:
  explicit Vasthouden(const std::string& werkmap);
  ~Vasthouden();
  Vasthouden(const Vasthouden&) = delete;
  Vasthouden& operator=(const Vasthouden&) = delete;

 private:
  int fd_ = -1;
};

enum class Afloop { Geen, Teruggezet, Voltooid };
// What the open of a tree does first with a work folder that is still
// there: it ends a put-back, puts a whole copy back, and removes every
// other copy.
Afloop RuimOp(const std::string& werkmap);

}  // namespace importkopie

// The open's step: importkopie::RuimOp on the tree's work folder, with a
// message that says whether the tree is as before the import or holds all
// of it; also removes trees whose build beside the container was cut off.
void NeemAfgebrokenImportOp(const std::string& werkmap, const std::string& container);

// Copies a work folder, its lock and unflushed mark left out, to the dated
// name BewaarWerkmap gives and leaves it in use; the copy's name, or empty
// when no whole copy could be made.
std::string BewaarKopieVanWerkmap(const std::string& werkmap);
