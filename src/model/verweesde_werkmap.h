// A work folder whose tree file is no longer where it was: the file was
// renamed or moved after a crash, or another tree or a symbolic link took
// its name, so no open of that name takes the folder up, and it still
// holds the edits. The folder's journal or its base record names the file
// it stands on by content (model/container_stempel.h): an open of that
// content finds the folder again, in the file's own folder or beside a tree
// of the recent-files list, and asks to take its edits up; a start names
// such a folder beside a recent tree. Only the program's own work folders
// with a base naming the file are read, and nothing found is ever removed.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Stamboom;

// What stands now at the name of the tree file a folder was made for
// (through a symbolic link, what the link leads to).
enum class OpDeNaam {
  Niets,         // no file: renamed, moved or removed (or a link that leads nowhere)
  Inhoud,        // the content the edits stand on (only through a link)
  AndereInhoud,  // the same tree saved or replaced since
  AndereBoom,    // another tree: an import, a new tree, a copy or a restore put it there
};

struct VerweesdeWerkmap {
  std::string map;      // the folder
  std::string naam;     // the tree name its files carry
  std::string bestand;  // the tree file it was made for
  bool opzij = false;   // set aside ("….bewaard-" and a date), as a restore does
  // The name of files a take-up into another file renamed before it was
  // cut off: they go with the rest.
  std::string ook;
  OpDeNaam opDeNaam = OpDeNaam::Niets;
  // Where a symbolic link at bestand leads; empty when no link stands there.
  std::string koppeling;
  // The contents of tree files its edits stand on (ContainerStempel).
  std::vector<std::vector<uint8_t>> stempels;
};

// What stands at the folder's tree file now, as the words after its quoted
// name in a message (translated): ", dat er niet meer is" and the like.
std::string StaatNuOpDeNaam(const VerweesdeWerkmap& w);

// The trees of the recent-files list of the settings.
std::vector<std::string> RecenteBomen();

// The folders with unsaved edits made on the content of the tree file pad
// whose own tree file is gone: beside pad and beside the recent trees.
// The work folder of pad's own name is never one of them. Folders set aside
// (by a restore cut off before it put them back, or a load that failed)
// count here too, as they do below.
std::vector<VerweesdeWerkmap> ZoekWerkmappenVanInhoud(const std::string& pad,
                                                      const std::vector<std::string>& recent);

// The folders as above made on another content of the same tree (its file
// was saved or replaced since), set aside or not: no open can take their
// edits up into pad.
std::vector<VerweesdeWerkmap> ZoekWerkmappenVanAndereInhoud(const std::string& pad,
                                                            const std::vector<std::string>& recent);

// The folders with unsaved edits beside recent trees, set aside or not,
// that no open of the file at their name takes up or names: that file is
// gone, or is another tree, or a symbolic link stands there.
std::vector<VerweesdeWerkmap> ZoekWerkmappenZonderBoom(const std::vector<std::string>& recent);

// Names the folder map when it holds edits of another tree than the file at
// pad, made in a file whose name that tree no longer has: a set-aside
// folder beside pad, or one beside the link an open went through.
void MeldWerkmapVanAndereBoom(const std::string& map, const std::string& pad);

enum class VerweesdeOvername { Geen, Overgenomen, Mislukt };

// The open's step for the tree at pad before it judges its work folder
// werkmap: a folder found for its content is offered, and on "Ja" becomes
// werkmap (its files named after the tree, its journal replayed), so that
// the open takes it up as its own. A work folder of its own that holds
// edits of its own stays, and the found folders are named, as are those
// made on another content of the tree and those of another tree beside
// the symbolic link the open went through. Mislukt: the take-up could not
// finish and was said; the open stops, the found folder is as it was (or,
// when even that failed, finished by the next open of pad).
[[nodiscard]] VerweesdeOvername NeemVerweesdeWerkmapOver(Stamboom& boom, const std::string& pad,
                                                         const std::string& werkmap);

// The end of a load of the tree at pad that succeeded: a take-up into it by
// NeemVerweesdeWerkmapOver is recorded (model/overname_spoor.h) only now,
// and only when the load used the work folder that took the edits up
// (metWerkmap); a load that set it aside and started afresh drops it.
void OvernameGeladen(const std::string& pad, bool metWerkmap);

// Whether the edits of the work folder map (its files named naam) stand on
// some content of the tree the file at pad holds (its tree id): not on a
// tree made anew under its name.
bool WijzigingenVanBoom(const std::string& map, const std::string& naam, const std::string& pad);
