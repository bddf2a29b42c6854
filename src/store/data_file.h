// A record file: a 20-byte header followed by fixed-size slots, each a 4-byte
// status word (0 live, anything else deleted) and one record. Every table of
// a family tree and the program's settings file is one. It works directly on
// the file or on a memory image of the whole file (for bulk work), and keeps
// the attribute protocol that marks written files for crash recovery.
// Errors are Exceptions with Dutch messages naming the alias. Not copyable;
// main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "store/packed_file.h"
#include "store/table_stream.h"

class Voortgang;

class DataFile {
 public:
  static constexpr uint32_t kHeaderSize = 20;
  static constexpr uint32_t kStatusSize = 4;
  static constexpr uint32_t kDeleted = 1;

  // While it lives, reads of slots are served from one image of the whole
  // file: a private view of it (no copy), else one copy read at once. For a
  // pass that reads many records out of slot order. Any write, flush or
  // close through the file drops the image before it touches the file: the
  // view must not see the file change or shrink under it.
  class Leesbeeld {
   public:
    explicit Leesbeeld(DataFile& file);
    ~Leesbeeld() { file_.VergeetBeeld(); }
    Leesbeeld(const Leesbeeld&) = delete;
    Leesbeeld& operator=(const Leesbeeld&) = delete;

   private:
    DataFile& file_;
  };

  explicit DataFile(bool direct = true) : direct_(direct) {}
  ~DataFile();
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  // Makes a new file of 20 zero bytes, read-only. False when the file
  // exists (it is left alone) or cannot be made. Does not set the path.
  [[nodiscard]] bool Create(const std::string& path);
  // Takes path, record size and alias, puts side files left by a crash in
  // order and makes the file read-only. Opens no stream.
  bool Open(const std::string& path, uint32_t record_size, const std::string& alias);
  bool OpenStream(store::StreamMode mode);

  // Slots, deleted ones included. Throws for a file shorter than its header.
  uint32_t Count();
  // Reads the record of slot n into record (its record size bytes). False
  // beyond the end, or for a deleted slot unless include_deleted.
  bool Read(std::span<uint8_t> record, uint32_t n, bool include_deleted = false);
  // Loads slot n of the read image (see Leesbeeld) into the cache ahead of
  // its Read; nothing without one.
  void Vooruit(uint32_t n) const {
    const uint64_t offset = kHeaderSize + uint64_t{n} * slot_size_;
    if (offset + slot_size_ > beeldBytes_) return;
    for (uint64_t b = 0; b < slot_size_; b += 64) __builtin_prefetch(beeld_ + offset + b);
    __builtin_prefetch(beeld_ + offset + slot_size_ - 1);
  }
  // Calls f(n, record) for every live slot in slot order, reading the file in
  // large blocks instead of slot by slot (loading a whole table).
  void ForEachLive(const std::function<void(uint32_t, std::span<const uint8_t>)>& f);
  // The same for the slots van to tot, which must be below Count(): after a
  // Count(), and with no write meanwhile, several threads may each read
  // their own slots at once.
  void ForEachLive(uint32_t van, uint32_t tot,
                   const std::function<void(uint32_t, std::span<const uint8_t>)>& f);
  // The same over the slots of slotSize bytes of a data file that is not
  // open as one (a file packed in a tree file): lees(offset, buffer, n)
  // reads its bytes, false when they do not read.
  using Lezer = std::function<bool(uint64_t offset, void* buffer, size_t n)>;
  static void ForEachLiveIn(uint32_t slotSize, uint32_t van, uint32_t tot, const Lezer& lees,
                            const std::string& alias,
                            const std::function<void(uint32_t, std::span<const uint8_t>)>& f);
  // Overwrites slot n (a deleted slot becomes live). False beyond the end.
  [[nodiscard]] bool Write(std::span<const uint8_t> record, uint32_t n, bool dirty);
  // Adds a slot after the last whole slot; its number is the previous Count.
  [[nodiscard]] bool Append(std::span<const uint8_t> record, bool dirty);
  // Adds one slot per record of records (records back to back) in one
  // write, as many Appends would; the first one's number is the previous
  // Count. Throws for a length that is no whole number of records.
  [[nodiscard]] bool AppendMany(std::span<const uint8_t> records, bool dirty);
  // Memory mode: room in the image for n more slots, for bulk work that
  // knows how many it appends. Otherwise nothing.
  void Reserveer(size_t n);
  // Memory mode: the same in huge pages, for bulk work that fills the room
  // at once; returns the room, whose pages the caller may touch ahead
  // (platform::TouchAhead). Otherwise nothing.
  std::span<std::byte> ReserveerGroot(size_t n);
  // Memory mode, bulk work that appends: the image up to slot n goes out in
  // whole pages to a side file that the next flush completes and renames
  // over the file, and the appends after it take the memory that part
  // stood in; reads and writes of it go to the side file meanwhile.
  // Throws when the side file cannot be written.
  void SchrijfVooruit(uint32_t n);
  // Marks slot n deleted; the record bytes stay. False beyond the end.
  [[nodiscard]] bool Delete(uint32_t n, bool dirty);
  // Memory mode: writes the image to the file (through a complete side file
  // renamed over it). Otherwise nothing.
  void Flush();
  // Releases the stream and makes the file read-only; a memory image that
  // was not flushed is dropped.
  void Close();
  // Switches between direct and memory mode. A pending memory image is
  // written first, so no change is lost.
  void SetDirect(bool direct);
  // Rewrites the file without its deleted slots; the image of the packed file
  // for the repair, or null when packing failed (the file is then as before).
  // Inside an edit's bundle (IndexJournaal::NeemtOpInBundel) the packed
  // file stands as a memory image, read and written there, and the result
  // reads that image: LegPackVast gives it to the journal, the bundle's
  // flush takes it to the disk, and LaatPackLos goes back to the file once
  // that has its name.
  std::unique_ptr<PackedFile> Pack(Voortgang* gauge);
  // The image of a Pack inside a bundle goes to the journal as the file
  // written whole, which takes the file's name once the bundle's records
  // are on the disk; its new version beside the file serves the reads
  // until then, and takes no writes. The image goes with packed when that
  // is the result that reads it, else it is dropped. Throws when the
  // journal did not take it: the file is then as before the pack, and read
  // again. Nothing without such a pack.
  void LegPackVast(PackedFile* packed = nullptr);
  // Drops the image or new version of a Pack inside a bundle (given to the
  // journal first when it was not yet): reads and writes go to the file
  // again. For the end of the bundle.
  void LaatPackLos();

  // The journal that makes the file's single writes lasting with the
  // edit's flush (store/table_stream.h); null for none.
  void SetJournaal(IndexJournaal* journaal) { stream_.SetJournaal(journaal); }
  bool direct() const { return direct_; }
  // Lets the owner choose the mode before the stream exists (see SetDirect).
  void set_direct(bool direct) { direct_ = direct; }
  bool HasImage() const { return stream_.IsMemory(); }
  // Memory mode: the image the file does not hold yet, as Flush would write
  // it; none when there is nothing to write, or when part of it went out to
  // the side file of SchrijfVooruit (Flush then writes the file).
  std::optional<std::span<const uint8_t>> OngeschrevenBeeld() const {
    if (!stream_.IsMemory() || !stream_.Unwritten() || deelTot_ > 0) return std::nullopt;
    return std::span<const uint8_t>(stream_.Image());
  }
  const std::string& path() const { return path_; }
  const std::string& alias() const { return alias_; }
  uint32_t record_size() const { return slot_size_ - kStatusSize; }
  uint32_t slot_size() const { return slot_size_; }

  // Set by writes whose caller marks them as changes; read and cleared by
  // the owner.
  bool dirty = false;
  // Set by every write, delete or append, also a failed one.
  bool realdirty = false;

 private:
  uint32_t CountSlots();
  // n below the count; otherwise false with a log line in diagnostics mode.
  bool SlotExists(uint32_t n, const char* action);
  void CheckRecordSize(size_t size) const;
  // Writes the status word and, when record is given, the record at offset,
  // in one write; throws error followed by the alias (logged) when it fails.
  [[nodiscard]] bool WriteSlot(uint64_t offset, uint32_t status, const uint8_t* record,
                               const char* log_what, const char* error, bool dirty);
  // Writes whole slots at offset in one write, with the same marks and
  // errors as WriteSlot.
  [[nodiscard]] bool WriteSlots(uint64_t offset, std::span<const uint8_t> slots,
                                const char* log_what, const char* error, bool dirty);
  // The slot WriteSlot writes, kept between writes: millions of appends
  // would otherwise each take memory and give it back.
  std::vector<uint8_t> slot_;

  void VergeetBeeld();
  // Reads and writes of the stream, for the part that went out (see
  // SchrijfVooruit) through the side file.
  bool LeesAt(uint64_t offset, void* buffer, size_t n);
  [[nodiscard]] bool SchrijfAt(uint64_t offset, const void* buffer, size_t n);
  // Writes the image to the file; terug: the part that went out comes back
  // into the image, for a caller that goes on with it.
  void Schrijf(bool terug);
  // Drops the side file of SchrijfVooruit and what went out to it.
  void VergeetDeel();
  std::string DeelPad() const { return path_ + "$deel"; }

  std::string path_;
  std::string alias_;
  uint32_t slot_size_ = 0;
  bool direct_ = true;
  store::TableStream stream_;
  // See Leesbeeld: beeldBytes_ bytes at beeld_, a view when beeldView_ is
  // set, else in beeldKopie_; none when beeldBytes_ is 0.
  const uint8_t* beeld_ = nullptr;
  uint64_t beeldBytes_ = 0;
  void* beeldView_ = nullptr;
  std::unique_ptr<uint8_t[]> beeldKopie_;
  platform::RawFile deel_;  // see SchrijfVooruit; open while part of the image is out
  uint64_t deelTot_ = 0;    // the bytes of the image that are out
  // The image is a pack inside a bundle waiting for LegPackVast, or the
  // stream reads its new version given to the journal.
  enum class Pakbeeld { Geen, Wacht, Gegeven };
  Pakbeeld pakbeeld_ = Pakbeeld::Geen;
};
