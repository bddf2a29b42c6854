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

#include <cstdint>
#include <string>
#include <vector>

namespace importkopie {

inline constexpr const char* kGeldig = ".helmrod.importkopie";
inline constexpr const char* kKlaar = ".helmrod.importklaar";

// Copies every file of the work folder but its lock and its unflushed mark,
// records in the copy the tree file basis it stands on (unless empty), so
// that it is never put back over another, flushes the copies and marks the
// copy whole. False, with fout (translated) and nothing left behind, when
// that failed.
[[nodiscard]] bool Maak(const std::string& werkmap, const std::vector<uint8_t>& basis,
                        std::string& kopie, std::string& fout);
// The import is complete and lasting: the copy is marked so, then removed.
void Voltooi(const std::string& kopie);
// Puts the copy in the work folder's place and the work folder in the
// copy's; the lock file of the work folder stays where it was. False when
// the folders could not be exchanged (both then are as they were).
[[nodiscard]] bool ZetTerug(const std::string& kopie, const std::string& werkmap);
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
[[nodiscard]] Afloop RuimOp(const std::string& werkmap);

// The copies that lie beside a work folder, whole or not.
std::vector<std::string> KopieenNaast(const std::string& werkmap);
// Whether a whole copy lies beside the work folder: it holds the folder as
// it was before an import that was cut off.
bool HeeftHeleKopie(const std::string& werkmap);
// Removes every copy beside the work folder.
void VerwijderKopieen(const std::string& werkmap);

}  // namespace importkopie

// The open's first step on a work folder that is still there:
// importkopie::RuimOp, so that the folder it leaves is the one the open
// judges; also removes trees whose build beside the container was cut off.
[[nodiscard]] importkopie::Afloop NeemAfgebrokenImportOp(const std::string& werkmap,
                                                         const std::string& container);
// The message that says whether the tree is as before the import or holds
// all of it; nothing for Geen.
void MeldAfgebrokenImport(importkopie::Afloop afloop, const std::string& container);

// Copies a work folder, its lock and unflushed mark left out, to the dated
// name BewaarWerkmap gives and leaves it in use; the copy's name, or empty
// when no whole copy could be made.
[[nodiscard]] std::string BewaarKopieVanWerkmap(const std::string& werkmap);
