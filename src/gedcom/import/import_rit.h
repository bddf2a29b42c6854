// One GEDCOM import from its start to a tree on disk, as the import dialog
// and the command-line tool run it: into a new tree, built in a container of
// its own beside the target and put in the target's place in one rename
// only after a complete import; or into the open tree, whose work folder is
// copied first and put back on a failure or a stop. Either way the user ends
// with the complete new tree or with the tree that was there before. Main
// thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gedcom/import/gedcom_import.h"
#include "model/tijdelijke_boom.h"
#include "store/side_files.h"
#include "store/stamboom_header.h"

class Stamboom;
class Voortgang;

namespace gedcom {

// A new tree built beside the target in a folder of its own (Bouwplaats).
// Whatever way the object goes, that folder goes with it; the target is
// touched only by Plaats.
class NieuweBoomBouw {
 public:
  explicit NieuweBoomBouw(std::string doel);
  ~NieuweBoomBouw();
  NieuweBoomBouw(const NieuweBoomBouw&) = delete;
  NieuweBoomBouw& operator=(const NieuweBoomBouw&) = delete;

  // Makes the build's container and opens it as an empty tree (memory
  // images unless direct). False with a translated reason.
  bool Maak(Voortgang* gauge, bool direct, std::string& fout);
  Stamboom& Boom() { return *boom_; }
  // After a complete import: every table file written, the program version
  // stamped, packed into the build's container and closed.
  bool Voltooi(std::string& fout);
  // Puts the packed tree in the target's place in one rename; a work folder
  // left by an earlier tree of that name goes first. Read-only afterwards,
  // as every saved container is.
  bool Plaats(std::string& fout);

  const std::string& Doel() const { return plaats_.Doel(); }
  const std::string& Tijdelijk() const { return plaats_.Container(); }

 private:
  void SluitBoom();

  Bouwplaats plaats_;
  // The build's tables go to work folders that are only packed and then
  // removed: only the container needs to reach the disk.
  std::unique_ptr<store::UnflushedFolder> werk_, nieuw_;
  std::unique_ptr<Stamboom> boom_;
};

// A copy of the open tree's work folder beside it, made before an import
// into that tree (model/werkmap_kopie.h). Herstel closes the tree without
// saving, puts the copy back and opens the tree again, so that its files,
// its header and its lists in memory are as they were; Voltooi removes the copy once
// the import is lasting. A copy neither put back nor removed stays for the
// next open, which puts it back.
class OpenBoomKopie {
 public:
  explicit OpenBoomKopie(Stamboom& boom) : boom_(boom) {}
  OpenBoomKopie(const OpenBoomKopie&) = delete;
  OpenBoomKopie& operator=(const OpenBoomKopie&) = delete;

  bool Maak(std::string& fout);
  bool Herstel(std::string& fout);
  void Voltooi();

 private:
  Stamboom& boom_;
  std::string kopie_;
  StamboomHeader kop_{};
  bool gewijzigd_ = false;
};

// What an import is asked to do.
struct ImportOpdracht {
  std::string gedcom;        // the GEDCOM file
  std::string doel;          // the new tree's container (a new tree)
  Stamboom* open = nullptr;  // the main window's tree, or null
  bool inOpenBoom = false;   // into the open tree instead of a new one
  bool direct = false;       // table files written directly, no memory images
  bool optPrefixes = true;
  bool optNameCase = false;
  bool optUnsupportedToNote = true;
  Tekenset charset = Tekenset::Automatisch;
  // The folder that no new tree may be put in (the program's GEDCOM
  // folder); empty for none.
  std::string gedcomMap;
};

// How it ended.
struct ImportAfloop {
  bool gelukt = false;
  // Refused before anything was done (a check, a missing file): nothing to
  // roll back, and the caller shows fout.
  bool geweigerd = false;
  // The user kept the open tree when it was to be closed.
  bool sluitenGeweigerd = false;
  std::string fout;  // translated, for the user
  // Taken over into the tree.
  int64_t personen = 0, families = 0, notities = 0, bronnen = 0, materiaal = 0;
  int64_t gemeldeRegels = 0;  // messages about a line of the file
  // Faults in the structure of the file, the first of them, and whether
  // the user kept the open tree from such a file.
  int64_t structuurFouten = 0;
  std::string eersteStructuurFout;
  bool structuurGeweigerd = false;
  int64_t bytes = 0;  // size of the GEDCOM file
  double secondenImport = 0, secondenPak = 0;
  // The new tree's container once it is in place.
  std::string boomPad;
};

// The refusal of a target for a new tree, translated, or empty: the open
// tree's container or work folder, or a path inside the GEDCOM folder, all
// compared as the files they name.
std::string DoelWeigering(const std::string& doel, const Stamboom* open,
                          const std::string& gedcomMap);
// The new tree's path as the user typed it: ".hrdf" added unless it ends
// in exactly that, and the GEDCOM file's folder put in front of a bare name.
std::string NieuwDoelPad(const std::string& invoer, const std::string& gedcomPad);
// Whether pad lies in (or is) map, compared as canonical paths.
bool LigtIn(const std::string& pad, const std::string& map);

// Runs the import. sluitOpenBoom is asked, for a new tree, after a complete
// import and before the target is replaced: it closes the main window's
// tree with its questions and is false when the user kept it (the new tree
// is then dropped). melder gets every message and the progress, and stops
// the import by its answer. gedcom carries nothing between runs.
ImportAfloop VoerImportUit(Gedcom& gedcom, const ImportOpdracht& opdracht, ImportMelder* melder,
                           const std::function<bool()>& sluitOpenBoom, Voortgang* gauge = nullptr);

// A message of the import as the log shows it: with its line number in
// front unless it names the line itself.
std::string MetRegelnummer(const std::string& tekst, int64_t regel);

// The closing lines of the log: what was taken over and how many lines
// were reported.
std::vector<std::string> SamenvattingRegels(const ImportAfloop& afloop);

// The last line the user sees: "GEDCOM import gereed", or for a damaged
// file also (or, when the user kept it from the open tree, that nothing was
// imported and) the number of its faults and the first of them.
std::string EindRegel(const ImportAfloop& afloop);

// The question before a damaged file goes into the open tree.
std::string StructuurVraag(int64_t fouten, const std::string& eerste);

}  // namespace gedcom
