// The restore of a backup archive (".hrx"): every entry is read, classified
// and checked, and every target computed, before anything is written. An
// archive with an entry that could leave its folder (an absolute path, a
// drive letter, "..", a link or special file), with no tree or two trees
// where the tree is asked, or with sizes that cannot be true, is refused
// with a message and nothing is written. Also the free-space rules of the
// restore and of a new tree. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// An entry as the archive lists it.
struct ZipItem {
  std::string naam;      // stored name, "/" or "\" between folders
  uint64_t grootte = 0;  // uncompressed
  uint64_t gepakt = 0;   // compressed
  bool gewoon = true;    // a plain file (no link, device or pipe)
};

// Reads the directory of the archive; false with the reason when it cannot.
bool LeesZipItems(const std::string& archief, std::vector<ZipItem>& items, std::string& fout);

// Why the file cannot be restored as a backup, asked before anything is
// shown or closed: no zip archive, or one that cannot be read; the message
// names the file. Empty when it can be read.
std::string WeigerVeiligheidskopie(const std::string& archief);

// The file name of the first tree entry (".hrd" or ".hrdf", any case);
// empty when there is none or the archive cannot be read.
std::string FindStamboomInZip(const std::string& archief);

enum class ItemSoort { Hoofd, OudeTabel, Materiaal };

struct HerstelDoel {
  size_t index = 0;  // into the items
  ItemSoort soort = ItemSoort::Hoofd;
  std::string doel;    // native path of the extracted file
  std::string wortel;  // the folder it must stay inside
};

struct HerstelPlan {
  std::string fout;  // the refusal; empty when the plan may run
  std::vector<HerstelDoel> doelen;
  std::string boomBestand;  // stored file name of the tree entry
  std::string boomPad;      // the tree file asked for
  std::string boomDoel;     // where it lands: boomPad, or the file its link names
  bool oudeTabellen = false;
  uint64_t hoofdBytes = 0;
  uint64_t materiaalBytes = 0;
  std::string materiaalWortel;  // the deepest folder common to the material
};

// The plan for the entries. The tree file lands at boomPad, or at the file
// boomPad links to (its ".log" beside it with the same name), old-format
// tables in the folder "Genealogie" beside it, material below materiaalMap
// keeping its folders below their common root. archiefGrootte is the size
// of the archive file. A link to no file is refused in words.
HerstelPlan MaakHerstelPlan(const std::vector<ZipItem>& items, uint64_t archiefGrootte,
                            const std::string& boomPad, const std::string& materiaalMap, bool boom,
                            bool materiaal);

// Extracts the plan's targets from the archive. Each file is written beside
// its target first and renamed over it when complete and on the disk, with
// plain user permissions; the folders that name them are flushed after. No
// folder is followed out of its root. Before the tree is
// written, the work folders an earlier run left for it are set aside; a
// tree held by a running program is refused. voortgang gets 0 to 100.
// False with the reason on the first failure before the tree file is in
// place; the work folders set aside are then put back, and the reason says
// so, or names each that stays moved and where it is. After that nothing is undone: the result is
// true, and fout, empty when all went well, says that the tree is restored and names each file that
// was not and each folder that could not be flushed.
bool VoerHerstelUit(const std::string& archief, const HerstelPlan& plan,
                    const std::function<void(int)>& voortgang, std::string& fout);

// The free-space rules, in bytes.
struct RuimteOordeel {
  enum Soort { Goed, Vraag, Fout } soort = Goed;
  std::string tekst;  // translated
};
// Restore: an error below twice the bytes, a question below 5 MiB or when
// the free space is unknown (-1).
RuimteOordeel BeoordeelHerstelRuimte(int64_t vrij, uint64_t bytes, const std::string& map);
// New tree: an error below 5 MiB; unknown goes ahead.
RuimteOordeel BeoordeelNieuweBoomRuimte(int64_t vrij);
inline constexpr int64_t kMinimaalVrij = 5242880;

// Whether two existing folders lie on one file system.
bool OpZelfdeBestandssysteem(const std::string& a, const std::string& b);
