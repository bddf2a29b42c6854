// Backup of a family tree: one zip archive (".hrx") with the tree's container
// file, its log and, when asked and the disk has room, its material files.
// Entries carry the file's path below the root folder "/", never "..";
// the archive comment is "Helmrod". The archive is written beside its target
// under a temporary name and renamed over the target only when it is
// complete, so a stopped or failed backup leaves an earlier archive of that
// name as it was. Also the dated names of the backups made at closing and the
// pruning that keeps their number. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/datum.h"
#include "app/progress.h"

class Stamboom;

// What the backup window shows. The Voortgang part is the gauge of the
// current file (maximum 100, the position its percentage done); Gestopt
// reports the stop button and keeps the window alive.
class BackupVoortgang : public Voortgang {
 public:
  // The gauge of the whole archive, 0 to 100.
  virtual void SetTotaal(int procent) = 0;
  // The user declined to stop: the stop button reads "Stop" and works again.
  virtual void Doorgaan() = 0;
};

struct BackupInstellingen {
  bool metMateriaal = false;  // "Inclusief materiaal"
  int compressie = 6;         // "Compressie", 1 to 9
};

// The backup preferences of the program's settings.
BackupInstellingen BackupInstellingenUitConfiguratie();

class Veiligheidskopie {
 public:
  // Borrows the tree and the progress; both outlive the run.
  Veiligheidskopie(Stamboom& boom, std::string archief, BackupVoortgang& voortgang);
  Veiligheidskopie(const Veiligheidskopie&) = delete;
  Veiligheidskopie& operator=(const Veiligheidskopie&) = delete;

  // Makes the archive; true when it is complete at its path and lasting. A
  // failure shows "Het maken van een veiligheidskopie is mislukt." with the
  // file and the system's reason; a stop the user confirmed shows nothing.
  // Either way an earlier archive stays whole. An archive in place whose
  // folder could not be flushed is false too (nothing may be pruned on its
  // account), with a message that says it is written and what was not.
  [[nodiscard]] bool Run(const BackupInstellingen& instellingen);

  // What Run put or would put into the archive: native paths and entry names.
  struct Item {
    std::string pad;
    std::string naam;
    int64_t grootte = 0;
  };
  // The material files of the tree, as Run adds them (with the free-space
  // check and the question about files outside the material folder).
  std::vector<Item> MateriaalItems();

  bool StopBevestigd() const { return stopBevestigd_; }

  // Between steps: the stop check. True once the user confirmed stopping.
  bool Afbreken();
  // Progress of the reader of one entry.
  void BestandGelezen(int64_t gelezen, int64_t grootte);

  // The entry name of a native path: its normalised absolute form below "/".
  // Empty when no safe name can be made.
  static std::string EntryNaam(const std::string& pad);

 private:
  [[nodiscard]] bool Schrijf(const std::vector<Item>& items, int compressie, std::string& fout);

  Stamboom& boom_;
  std::string archief_;
  BackupVoortgang& voortgang_;
  bool running_ = false;
  bool stopBevestigd_ = false;
  int64_t totaalBytes_ = 0;
  int64_t klaarBytes_ = 0;
  // The archive is in place, but its folder's entry not yet on the disk.
  bool nietVast_ = false;
};

// The path of the dated backup made at closing: map + "/" + the tree's name
// + "_" + the date (yyyymmdd) + the time (hhmm; nothing at exactly midnight)
// + ".hrx". A trailing "/" of map is not doubled.
std::string DatumVeiligheidskopiePad(const std::string& map, const std::string& naam, Datum datum,
                                     uint32_t tijdMs);

// Whether the archive is a backup of the tree naam: the container it holds
// is naam + ".hrdf" (the extension in any case; the name also in other
// letter case or, from older archives, in Windows-1252). The container is
// the last ".hrdf" entry, as material comes before it. Only the archive's
// directory is read, and an archive of more than kMaxKopieEntries entries
// or one that cannot be read counts as no backup of the tree.
inline constexpr int64_t kMaxKopieEntries = 200000;
bool IsVeiligheidskopieVan(const std::string& archief, const std::string& naam);

// A dated backup of a tree as its folder lists it.
struct DatumKopie {
  std::string naam;  // file name
  int64_t tijd = 0;  // modification time, as KopieTijd gives it
};
// A file time (std::filesystem's) as DatumKopie holds it.
int64_t KopieTijd(std::filesystem::file_time_type tijd);
// Whether the file name is a dated backup of that tree: naam + "_" + eight
// digits (made at midnight) or twelve + ".hrx" (the extension in any case).
bool IsDatumKopie(const std::string& bestand, const std::string& naam);
// The backups to delete so that `bewaren` remain (at least 1), nieuw (the
// one just made, or empty) always among them; oldest first, by time then by
// name. A backup dated after nu is neither deleted nor counted: it was made
// before the clock was set back, and its time and its name both come from
// that clock, so nothing tells its place among the others; it joins them
// once the clock has passed it.
std::vector<std::string> KiesOudeKopieen(const std::vector<DatumKopie>& kopieen,
                                         const std::string& naam, int32_t bewaren,
                                         const std::string& nieuw, int64_t nu);

// Before a dated backup is made: deletes the oldest dated backups of the tree
// in map (IsDatumKopie) so that bewaren - 1 remain (bewaren below 1 counts
// as 1), chosen as KiesOudeKopieen does with the clock's now, so another
// tree whose name starts with this name keeps its backups. The number
// deleted.
int DeleteOudeVeiligheidskopieen(const std::string& map, const std::string& naam, int32_t bewaren);
