// The journal of the index files of a work folder. A single edit does not
// rewrite an index file (the link index of a large tree is 100 MB): the
// change is appended to the journal as a record and flushed to disk, and
// the index files are brought up to date only at a checkpoint (save, close,
// the end of a bulk scope, a whole rewrite). A kept work folder is put
// right by replaying its journal before the index files are read.
//
// Records, little-endian: u32 magic, u32 payload length, u32 CRC-32 of the
// payload, payload. Payload 1 (splices of one index): u8 1, u8 slot, u32
// entry size, u32 entries after, u32 splice count, then per splice u32
// position, u32 entries out, u32 entries in and their file bytes. Payload 2
// (checkpoint committed): u8 2, u64 number, u32 mask of slots. Payload 3
// (bytes of a table file): u8 3, u8 name length, the file's name in the
// folder, u64 offset, the bytes. Payload 4 (that table file flushed): u8 4,
// u8 name length, the name. Payload 5 (the base, first in the journal when
// the tree gave one): u8 5, then the stamp of the container that the work
// folder was unpacked from or last saved into. A journal without it (an
// older one) has no known base. Payload 6 (a small file of the folder
// written whole: the group list, the notes): u8 6, u8 name length, the
// name, u64 length, the bytes. Payload 7 (the format of the journal, first
// in every journal this build writes): u8 7, u32 version. A journal without
// it is of version 0, which knew records 1 to 6. A replay takes no journal
// of a newer version, nor one that holds a record of a kind it does not
// know: those are a later build's edits, never damage, and the folder waits
// for that build as it is. A last record that is cut off ends the
// journal: its edit had not returned. A record that fails its check with
// whole records after it (or whole at the end) is damage; a replay then
// takes the table bytes and whole files after it, and before it unless it
// may have been a record 2 or 4, and the splices of each index up to it,
// and leaves every index to be built anew from its record file.
//
// A single edit also writes its records and texts straight into the table
// files; their bytes go into the edit's bundle as well, so that its one
// flush makes the whole edit lasting. A change of a table file outside a
// bundle (a group renamed, a text respelled) is a bundle of its own
// (store/table_stream.h). A small file written whole goes by its record
// (SchrijfInWerkmap): the new version waits beside the file until its
// record is on the disk, and only then takes the file's name, unflushed, so
// that no power cut leaves the name on data that never reached the disk
// while the journal lacks them. The table files and those files are flushed
// at a checkpoint before its record 2, and a table file before it is
// rewritten whole (record 4): a replay writes the bytes of records 3 that
// no later record 2 or record 4 of their file covers, and the last record 6
// of each file that no later record 2 covers (whole, by a rename), in
// order, before the indexes.
//
// The records of one edit go in a bundle: one write and one flush when the
// edit ends, however many indexes it changed. The journal's file is made
// when the tree opens and kept empty after a checkpoint, so that no edit
// pays for its creation and the folder flush that names it.
//
// A checkpoint writes each index whole to a side file "<file>.nieuw-<n>"
// and flushes it, then appends and flushes record 2, then renames the side
// files over the index files and empties the journal. A kill can come
// between any two of these steps, so a replay makes no assumption about
// which renames were done: each index starts from the last record 2 that
// names it (its side file, renamed now when it is still there) and takes
// only the records after it. Side files without a record 2 are removed.
// The folder is flushed once the journal is made, before record 2 and after
// the renames; the checkpoint after a save under the folder's mark
// (VastleggenInContainer) flushes only the emptied journal. The journal is
// emptied (or a replayed one removed) only once every file that carries
// its edits bears the changed mark on the disk and the folder's record
// names its base: else a recovery would find a folder without edits. Main
// thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "store/index_array.h"
#include "store/terug_log.h"

class IndexFile;

class IndexJournaal {
 public:
  static constexpr const char* kExtensie = ".jrn";

  IndexJournaal() = default;
  ~IndexJournaal() { Sluit(); }
  IndexJournaal(const IndexJournaal&) = delete;
  IndexJournaal& operator=(const IndexJournaal&) = delete;

  // The journal's file; closes the one before.
  void SetPad(const std::string& pad);
  const std::string& Pad() const { return pad_; }
  bool Bruikbaar() const { return !pad_.empty(); }
  // The index files whose changes go through this journal.
  void Registreer(IndexFile* file) { bestanden_.push_back(file); }
  // Makes the journal's file now (empty), off the path of the first edit;
  // false when it could not be made (the first record then tries again).
  // From here until Sluit the journal takes the small files of its folder
  // (SchrijfInWerkmap).
  [[nodiscard]] bool Maak();

  // Writes the n bytes whole over the file at path, a small file in the
  // work folder of an open tree (the group list, the notes), the way an
  // edit goes: the bytes to a new file beside it, unflushed, then its
  // record into the journal with the table bytes that wait, in one write
  // and one flush (inside a bundle at its end), and then the new file over
  // the old by a rename; the next checkpoint flushes it before its commit.
  // When the record cannot be written, a checkpoint comes at once and the
  // file goes to the disk on its own. False when a step failed: the file is
  // then as it was. None when no journal takes the folder (no tree holds
  // it, or it lies under an UnflushedFolder): the caller then makes the
  // file lasting itself.
  [[nodiscard]] static std::optional<bool> SchrijfInWerkmap(const std::string& path,
                                                            const void* data, size_t n);
  // Whether SchrijfInWerkmap takes the file at path now: its journal then
  // names the folder's base itself.
  static bool NeemtOp(const std::string& path);
  // The new version of the file at path that SchrijfInWerkmap wrote inside
  // a bundle and that waits for the bundle's end to take the name; none
  // when no version waits.
  [[nodiscard]] static std::optional<std::string> WachtendeVersie(const std::string& path);

  // The stamp of the container the folder's tables stand on; written as the
  // journal's first record, in the same write as the first edit's records,
  // so that a replay onto another container can be refused. Set once the
  // tree is open, and again after a save replaced the container. Empty:
  // none. False when earlier edits could not go to the files first.
  // inMap: the folder keeps edits the container lacks, and its record
  // (below) names the new base at once; else a record of another base
  // goes, as a saved folder needs none.
  [[nodiscard]] bool SetBasis(std::vector<uint8_t> stempel, bool inMap = false);
  // The work folder's own record of its base, beside the journal: the
  // journal loses its base record whenever a checkpoint empties it, while
  // the folder may hold edits that no record carries (tables written whole,
  // a take-up, a failed save, an import). Written whole and flushed, with
  // the folder, before that. It may name two stamps: the container a save
  // is about to put in place stands beside the old one until it is there.
  // File: u32 magic "HRBB", u32 count, per stamp u32 length and its bytes,
  // then u32 CRC-32 of everything before it.
  static constexpr const char* kBasisBestand = ".helmrod.basis";
  // The stamps the record of the work folder map names; empty without a
  // whole one.
  static std::vector<std::vector<uint8_t>> LeesBasisBestand(const std::string& map);
  [[nodiscard]] static bool SchrijfBasisBestand(const std::string& map,
                                                const std::vector<std::vector<uint8_t>>& stempels);
  // Makes the folder's record name the base SetBasis gave, unless it does;
  // false when it could not be written.
  [[nodiscard]] bool LegBasisVast();
  // A save is about to replace the container by one with this stamp: a
  // folder that records its base records both until SetBasis.
  void KondigBasisAan(const std::vector<uint8_t>& volgende);
  // Whether the folder's record names the base (and so wants the next).
  bool BasisInMap() const { return basisInMap_; }
  // Whether a table write now comes outside an edit: no bundle takes its
  // bytes to the disk, nor bulk work that only notes them.
  bool BuitenBewerking() const { return bundel_ == 0 && alleenMerken_ == 0; }
  // Whether an edit's bundle takes what is written now, records and files
  // written whole alike, to the disk with its one flush.
  bool InBundel() const { return bundel_ > 0 && alleenMerken_ == 0 && !pad_.empty(); }
  // The same for the journal that takes the folder of path (SchrijfInWerkmap).
  static bool NeemtOpInBundel(const std::string& path);

  // The format version this build writes and the newest it replays.
  static constexpr uint32_t kVersie = 1;
  // What a journal on disk holds that this build cannot replay: the version
  // of a newer format (0: not newer), and the first kind of record it does
  // not know.
  struct LatereVersie {
    uint32_t versie = 0;
    std::optional<uint8_t> soort;
  };
  // None when this build can replay the journal at pad (or there is none).
  static std::optional<LatereVersie> VanLatereVersie(const std::string& pad);

  // What a journal on disk says about its base, read from its head alone:
  // records of kinds a later build wrote between its version and its base
  // are passed over, and count as records.
  struct Basis {
    bool bekend = false;  // it names its base (stempel)
    std::vector<uint8_t> stempel;
    bool records = false;  // it holds records besides its version and base
  };
  [[nodiscard]] static Basis LeesBasis(const std::string& pad);

  // Appends the splices of one index file and flushes them to disk; false
  // (the journal as it was) when that failed. Inside a bundle the record
  // waits for the end of the bundle and this returns true.
  [[nodiscard]] bool Voeg(uint8_t slot, uint32_t entrySize, uint32_t aantalNa,
                          std::span<const IndexBron::Splice> splices);
  // The n bytes the table file at pad (in the journal's folder) got at
  // offset. They wait for the end of the bundle, or outside one for the
  // next record or checkpoint, and keep their order among the records.
  void VoegData(const std::string& pad, uint64_t offset, const void* data, size_t n);
  // Whether bytes of the table file at pad are in the journal.
  bool HeeftData(const std::string& pad) const { return data_.contains(pad); }
  // The table file at pad was flushed and is about to be rewritten whole:
  // its bytes in the journal must not reach the new file.
  void DataVastgelegd(const std::string& pad);
  // Whether records wait in the journal.
  bool HeeftRecords() const { return einde_ > 0 || !wacht_.empty(); }

  // The records of one edit, written with one write and one flush when the
  // outermost bundle ends. When that fails, the indexes of those records
  // are written whole by a checkpoint at once (and else by the next one).
  //
  // An edit that can be put back (terugzetbaar, the edits of the tree:
  // Stamboom::Bewerking) notes each change in the journal's log (Terug) as
  // it is made. When a step throws part way (a write refused), the unwinding
  // end puts it all back: its records never reach the journal, the table
  // bytes it overwrote are written back and its appends cut off, the index
  // arrays and whatever else noted a step stand as before. When its end
  // does not reach the disk, nor a checkpoint in its place, the same; and
  // the end then throws SchrijfFout with "Helmrod kan het record niet
  // schrijven." and the failure's file and reason, for the window that
  // asked. A bundle inside another leaves all that to the outer one, which
  // also puts the edit back when an inner one unwound.
  class Bundel {
   public:
    explicit Bundel(IndexJournaal& j, bool terugzetbaar = false);
    // Without terugzetbaar, a failure has its indexes written whole by a
    // checkpoint, and is logged.
    ~Bundel() noexcept(false);
    Bundel(const Bundel&) = delete;
    Bundel& operator=(const Bundel&) = delete;
    // Ends the edit now, for one that must hear whether it lasts: false
    // when neither its records nor a checkpoint in their place (nor a small
    // file it wrote whole) reached the disk; an edit that can be put back
    // then is. Inside an outer edit true: the outer one's end decides.
    [[nodiscard]] bool Einde() {
      if (!open_) return true;
      open_ = false;
      return j_.EindeBundel(false);
    }
    // Ends the edit now and puts it back (for a step that failed and said
    // so itself); inside an outer edit the outer one is put back at its end.
    void ZetTerug() {
      if (!open_) return;
      open_ = false;
      static_cast<void>(j_.EindeBundel(true));
    }

   private:
    IndexJournaal& j_;
    bool open_ = true;
    int uitzonderingen_;
    // The outermost edit that can be put back watches for the failure it
    // names when its end fails.
    std::optional<platform::FileErrorWatch> fouten_;
  };

  // The log of the outermost edit that can be put back; off outside one.
  TerugLog& Terug() { return terug_; }
  // The same of the journal that takes the folder of path (SchrijfInWerkmap),
  // while it is on; null otherwise.
  static TerugLog* TerugVoor(const std::string& path);
  // Runs after every edit put back: for what memory derives from the
  // tables and indexes (caches), which is then dropped.
  void BijTerug(std::function<void()> f) { bijTerug_ = std::move(f); }

  // For bulk work that brings the tree back itself when it fails (an import
  // into the open tree): a checkpoint first, so that no earlier table bytes
  // can be replayed over the work's; then table writes are only noted, and
  // the next checkpoint flushes those files. When the first checkpoint
  // fails, writes go on being copied.
  class AlleenMerken {
   public:
    // The work's writes leave no base in the journal: the folder records
    // it first, or else the writes go on being copied.
    explicit AlleenMerken(IndexJournaal& j) : j_(j), aan_(j.LegBasisVast() && j.Vastleggen()) {
      if (aan_) ++j_.alleenMerken_;
    }
    ~AlleenMerken() {
      if (aan_) --j_.alleenMerken_;
    }
    AlleenMerken(const AlleenMerken&) = delete;
    AlleenMerken& operator=(const AlleenMerken&) = delete;

   private:
    IndexJournaal& j_;
    bool aan_;
  };

  // The checkpoint: writes whole every registered file that lags behind
  // the journal, and the files of ook, then empties the journal. False when
  // a file could not be written; what the journal holds then stays valid.
  [[nodiscard]] bool Vastleggen(std::span<IndexFile* const> ook = {});
  // The checkpoint after a pack whose container holds every change of the
  // journal and is named by the mark of the folder (store/werkmap_vast.h):
  // a recovery then unpacks that container and passes over the journal, so
  // the folder need not be on the disk first, nor the tables the journal
  // wrote, nor need the folder record its base. The index files that lag
  // are written as by Vastleggen, but neither they nor the folder are
  // flushed: the mark stays until the folder's thread has flushed them.
  // Only the journal is, once emptied: that thread leaves it alone.
  [[nodiscard]] bool VastleggenInContainer() { return Vastleggen({}, false); }
  // Writes the side files of that checkpoint ahead, while the pack waits
  // for the disk: the lagging indexes as they stand, which is what the
  // container holds, unflushed. VastleggenInContainer then commits them
  // when it finds the same indexes lagging (and else writes its own); a
  // kill before that leaves side files without a commit, which a replay
  // removes. It may run on another thread while the main thread waits for
  // it and changes nothing. False when none were written.
  [[nodiscard]] bool SchrijfVooruit();
  // Removes side files written ahead that no checkpoint takes.
  void VergeetVooruit();
  // The stamp of the base SetBasis gave; empty: none.
  const std::vector<uint8_t>& BasisStempel() const { return basis_; }

  // Writes what waits and closes the journal file, leaving it on disk when
  // it holds records.
  void Sluit();

  // One index file as a replay sees it.
  struct Doel {
    uint8_t slot;
    std::string pad;
    uint32_t entrySize;
  };
  // Replays the journal at pad onto the index files and removes it, and
  // removes side files of interrupted checkpoints and new versions of small
  // files that never took their name; a replay cut off is replayed again to
  // the same files. A journal of a later build (VanLatereVersie) is left
  // alone: false with melding, mislukt empty and nothing touched. False
  // with melding when records that passed their checksum do not fit: the
  // slots of those indexes go in mislukt (their files hold what they held,
  // without those records), the other indexes are replayed and the journal
  // is kept as pad + ".beschadigd". False with mislukt empty when the files
  // could not be written; the journal is then still whole.
  // A damaged journal is replayed as far as that is safe and kept so too,
  // every slot then in mislukt, to be built anew.
  [[nodiscard]] static bool Herstel(const std::string& pad, const std::vector<Doel>& doelen,
                                    std::string& melding, std::vector<uint8_t>* mislukt = nullptr);
  // The records of the journal at pad that could not be read, a last one
  // cut off not counted; 0 when there is no journal.
  static int OnleesbareRecords(const std::string& pad);
  // The names of the files of its folder that the journal at pad holds
  // written whole (records 6), which its replay writes.
  static std::set<std::string> HeelGeschreven(const std::string& pad);

 private:
  bool Open();
  // The journal that took the folder of path by Maak; null: none, or a
  // folder under a living UnflushedFolder.
  static IndexJournaal* VanMap(const std::string& path);
  [[nodiscard]] bool SchrijfHeel(const std::string& path, const void* data, size_t n);
  // Puts the journal's head (its version, then its base record) in front of
  // bytes that go first into an empty journal.
  void MetKop(std::vector<uint8_t>& bytes) const;
  [[nodiscard]] bool Schrijf(const std::vector<uint8_t>& payload);
  // terug: the edit fails (a step threw, or ZetTerug) and is put back.
  [[nodiscard]] bool EindeBundel(bool terug);
  // Puts the outermost edit back: the journal, its waiting records and
  // small files as at its start, then the steps of its log.
  void ZetBundelTerug();
  // Writes the waiting records after the last one, flushed when flush
  // (with those written ahead); false when that failed: their indexes are
  // then marked to be written whole.
  // staart: bytes that end the last waiting record, written from where
  // they are.
  [[nodiscard]] bool SchrijfWacht(bool flush, std::span<const uint8_t> staart = {});
  // The size of the waiting records at which they are written ahead.
  size_t WachtGrens() const;
  // Puts the waiting small files in place once their records are on the
  // disk (vast); else a checkpoint comes first and each goes to the disk
  // on its own. False when one stayed as it was, or when the records were
  // not on the disk and that checkpoint failed.
  [[nodiscard]] bool PlaatsWachtende(bool vast);
  // The new version over the file, unflushed; noted for the checkpoint.
  [[nodiscard]] bool Plaats(const std::string& nieuw, const std::string& pad);
  // The same with the new version, its name and the folder's base on the
  // disk first.
  [[nodiscard]] bool PlaatsVast(const std::string& nieuw, const std::string& pad);
  // Flushes the table files whose bytes are in the journal; those that
  // carry its edits are marked as changed first and go into gemarkeerd.
  [[nodiscard]] bool FlushData(std::set<std::string>& gemarkeerd);
  // The checkpoint; mapVast: the folder and the tables the journal wrote
  // reach the disk first.
  [[nodiscard]] bool Vastleggen(std::span<IndexFile* const> ook, bool mapVast);

  std::string pad_;
  platform::RawFile file_;
  uint64_t einde_ = 0;
  std::vector<uint8_t> basis_;
  bool basisInMap_ = false;  // the folder's record names basis_ (and perhaps the next)
  std::vector<IndexFile*> bestanden_;
  int bundel_ = 0;
  std::vector<uint8_t> wacht_;
  std::vector<uint8_t> wachtSlots_;
  // Records of the bundle were written ahead, unflushed, among them splices
  // of these slots.
  bool vooruitGeschreven_ = false;
  std::vector<uint8_t> vooruitSlots_;
  // Records of the bundle written ahead did not reach the journal.
  bool vooruitMislukt_ = false;
  // Small files of the bundle: each new version takes its file's name once
  // the bundle's records are on the disk.
  struct Plaatsing {
    std::string nieuw;
    std::string pad;
  };
  std::vector<Plaatsing> plaatsen_;
  std::set<std::string> data_;  // table files written since the last checkpoint
  // Table files whose bytes went into the journal since it was last emptied
  // (also those written whole since), and so carry its edits.
  std::set<std::string> dragers_;
  int alleenMerken_ = 0;
  // Side files written ahead of the checkpoint after a pack.
  struct Vooruit {
    uint64_t nummer;
    std::vector<IndexFile*> files;
  };
  std::optional<Vooruit> vooruit_;
  // The edit that can be put back, and the journal as it stood at its start.
  TerugLog terug_;
  std::function<void()> bijTerug_;
  bool moetTerug_ = false;  // an inner bundle unwound
  struct Stand {
    uint64_t einde = 0;
    uint64_t checkpoints = 0;
    std::vector<uint8_t> wacht;
    std::vector<uint8_t> wachtSlots;
    bool vooruitGeschreven = false;
    std::vector<uint8_t> vooruitSlots;
    size_t plaatsen = 0;
  };
  Stand voor_;
  uint64_t checkpoints_ = 0;  // checkpoints that committed or emptied the journal
};
