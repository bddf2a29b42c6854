// An index file: a 20-byte zero header and one array of fixed-size entries
// (a table's sorted index, or the link list). The tree keeps the array in
// memory (store/index_array.h); the file is read whole when the tree loads.
// A file tied to its array and a journal (Koppel) takes each change as a
// journal record and is written whole at the journal's checkpoint; without
// one it is written whole after each change. Whole writes go through a
// complete side file renamed over it, never in place: the array of a
// large file keeps a private view of it (LeesIn). Inside a bulk scope
// (store/bulk_scope.h) the writes wait for the end of the scope. Not
// copyable; main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "store/index_array.h"

class IndexJournaal;

class IndexFile {
 public:
  static constexpr uint32_t kHeaderSize = 20;

  explicit IndexFile(bool direct = true) : direct_(direct) {}
  ~IndexFile();
  IndexFile(const IndexFile&) = delete;
  IndexFile& operator=(const IndexFile&) = delete;

  // Makes an empty (0-byte) read-only file; false when it exists or cannot
  // be made.
  [[nodiscard]] bool Create(const std::string& path);
  // Takes path, entry size and alias; throws "Bestand <path> is niet
  // aanwezig" when the file is missing. In memory mode loads the file image.
  bool Open(const std::string& path, uint32_t entry_size, const std::string& alias);
  // Bytes of the file (of the image in memory mode).
  int32_t Size();
  // Whole entries after the header; 0 for a file shorter than the header.
  uint32_t Count();
  // Reads the first buffer.size() bytes after the header; throws on a short
  // file. In memory mode reads them from the image.
  bool ReadAll(std::span<uint8_t> buffer);
  // Direct mode: replaces the file by the header and data; false when the
  // new file could not be written (the previous one stays whole). Memory mode
  // and inside a bulk scope: writes nothing and returns true.
  [[nodiscard]] bool Save(std::span<const uint8_t> data, bool dirty);
  // Memory mode: writes the data as a direct Save would (dirty). Direct
  // mode: nothing. False when the file could not be written.
  [[nodiscard]] bool WriteAll(std::span<const uint8_t> data);
  // In memory mode writes the image back; releases it.
  void Close();

  // Ties the file to its in-memory array and the journal of its folder.
  void Koppel(IndexBron* bron, IndexJournaal* journaal, uint8_t slot);
  IndexBron* bron() const { return bron_; }
  uint8_t slot() const { return slot_; }
  // Reads the whole file straight into its array; false when it could not
  // be read (the array is then empty).
  bool LeesIn(IndexBron& bron);
  // After a change of the tied array. Direct mode outside a bulk scope:
  // appends the array's splices to the journal, or writes the file whole
  // when the array changed as a whole or has no journal; false when that
  // failed (the array then counts as changed as a whole). Memory mode:
  // nothing. In a bulk scope: marks the file for the end of the scope.
  [[nodiscard]] bool SaveWijzigingen(bool dirty);
  // Writes the file whole from its array now, through the journal's
  // checkpoint when the journal holds records.
  [[nodiscard]] bool SchrijfHeel(bool dirty);
  // After the tied array was replaced as a whole by data (a rebuild of the
  // index). Inside an edit's bundle, with voor the entries the file and the
  // journal knew the array by before, the change is one record of the
  // journal (all voor entries out, data in) that goes with the edit's one
  // flush; the file is written whole at the next checkpoint. Otherwise, or
  // without voor, as Save.
  [[nodiscard]] bool VervangHeel(std::span<const uint8_t> data, std::optional<uint32_t> voor,
                                 bool dirty);
  // The file lags behind records of the journal.
  bool achter() const { return achter_; }
  // Used by the journal's checkpoint: the header and the array into a side
  // file, flushed unless not vast, with the attributes merk first when given
  // (the flush then makes them lasting too); and the state once the side
  // file took the file's place.
  bool SchrijfNaar(const std::string& pad, uint32_t merk = 0, bool vast = true) const;
  void Bijgewerkt();

  // Used by BulkScope: saves wait until the outermost EndDefer, which writes
  // data when any save was asked for meanwhile.
  void BeginDefer() { ++defer_depth_; }
  [[nodiscard]] bool EndDefer(std::span<const uint8_t> data);
  bool deferred() const { return defer_depth_ > 0; }
  bool save_pending() const { return pending_; }

  bool direct() const { return direct_; }
  void set_direct(bool direct) { direct_ = direct; }
  const std::string& path() const { return path_; }
  const std::string& alias() const { return alias_; }
  uint32_t entry_size() const { return entry_size_; }

  bool dirty = false;      // set by saves the caller marks as changes
  bool realdirty = false;  // set by every save that wrote a new file
  // The changes the file took: whole writes and journal records (for tests
  // and benchmarks).
  uint64_t writes = 0;

 private:
  [[nodiscard]] bool SaveNow(std::span<const uint8_t> data, bool dirty);
  [[nodiscard]] bool SaveNowVanBron(bool dirty);
  void Markeer(bool dirty);

  std::string path_;
  std::string alias_;
  uint32_t entry_size_ = 0;
  bool direct_ = true;
  bool has_image_ = false;
  std::vector<uint8_t> image_;
  int defer_depth_ = 0;
  bool pending_ = false;
  bool pending_dirty_ = false;
  IndexBron* bron_ = nullptr;
  IndexJournaal* journaal_ = nullptr;
  uint8_t slot_ = 0;
  bool achter_ = false;
};
