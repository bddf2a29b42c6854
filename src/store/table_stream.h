// The stream behind a record file or a text pool: either the file itself
// (direct mode) or a memory image of the whole file (memory mode). It keeps
// the attribute protocol of the table files: read-only between writes, the
// archive mark once the file was written. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_io.h"
#include "platform/large_memory.h"

class IndexJournaal;
class TerugLog;

namespace store {

enum class StreamMode : int16_t { Read = 0, Write = 1 };

// A memory image: the tables of a large tree take huge pages.
using Beeld = std::vector<uint8_t, platform::GrootAllocator<uint8_t>>;

class TableStream {
 public:
  TableStream() = default;
  TableStream(const TableStream&) = delete;
  TableStream& operator=(const TableStream&) = delete;

  bool IsOpen() const { return kind_ != Kind::None; }
  bool IsMemory() const { return kind_ == Kind::Memory; }
  StreamMode Mode() const { return mode_; }

  // Makes the stream ready for mode. In memory mode the whole file is loaded
  // once and serves every later read and write; in direct mode the file is
  // opened for reading, and reopened for writing at its first write, with
  // its attributes set first (normal for writing; read-only, plus archive
  // when written, for reading). The handle that wrote stays for the reads
  // and writes after it: a file marked read-only is still written through
  // it, and a single edit reopens no file.
  // Throws "Kan bestand <alias> niet openen" when the file cannot be opened.
  void Open(StreamMode mode, bool direct, bool realdirty, const std::string& path,
            const std::string& alias);
  // Drops the stream; a memory image is discarded unwritten. merk: a file
  // written through the stream gets its flush mark in the journal first
  // (IndexJournaal::DataVastgelegd); without it the caller's own record
  // covers those bytes (a rewrite whole that the journal takes).
  void Release(bool merk = true);
  // Drops the file (without its flush mark) and takes bytes as a memory
  // image the file does not hold: a rewrite whole that waits for its
  // record in the journal is read and written there meanwhile.
  void NeemBeeld(Beeld&& bytes);
  // Memory mode: hands the image over (the stream then holds none).
  Beeld GeefBeeld() { return std::exchange(image_, Beeld()); }
  // The journal that takes a copy of every write to the file (direct
  // mode), so that an edit's one flush covers the file too; null for none.
  void SetJournaal(IndexJournaal* journaal) { journaal_ = journaal; }
  // The log of the edit that a write notes how to undo in; null while none
  // is on.
  TerugLog* BewerkingsLog() const;

  // Size in bytes, -1 when it cannot be told.
  int64_t Size() const;
  // Reads exactly n bytes at offset; false on a short read.
  bool ReadAt(uint64_t offset, void* buffer, size_t n);
  // A private view of the first n bytes of the file (direct mode only,
  // platform::RawFile::MapPrivate); null when none can be made.
  void* MapPrivate(size_t n) { return kind_ == Kind::File ? file_.MapPrivate(n) : nullptr; }
  // Writes all n bytes at offset (the memory image grows as needed). With
  // a journal, a write within the file outside an edit is in the journal
  // on the disk when this returns.
  [[nodiscard]] bool WriteAt(uint64_t offset, const void* buffer, size_t n);
  // Room for an image of bytes (memory mode only): an image known to grow
  // that far is not copied to a larger place on the way.
  void Reserve(size_t bytes) {
    if (kind_ == Kind::Memory && bytes > voor_) image_.reserve(static_cast<size_t>(bytes - voor_));
  }
  // The memory image (memory mode only): the bytes of the file from Voor()
  // on.
  const Beeld& Image() const { return image_; }
  uint64_t Voor() const { return voor_; }
  // Memory mode: the bytes before tot went out to where their owner reads
  // them from; the image keeps what follows at its start, so that the
  // memory they stood in takes the appends that come. Reads and writes
  // before Voor() fail.
  void LaatGaanTot(uint64_t tot);
  // Memory mode: the image holds the whole file again, the bytes before
  // Voor() zero until the owner writes them back.
  void Terug();
  // The room of the memory image beyond its bytes (memory mode only), as
  // Reserve made it: for touching its pages before it fills.
  std::span<std::byte> Room() {
    if (kind_ != Kind::Memory) return {};
    return std::as_writable_bytes(
        std::span(image_.data() + image_.size(), image_.capacity() - image_.size()));
  }
  // Whether the memory image holds writes the file does not have yet; the
  // owner clears it once it has written the image to the file.
  bool Unwritten() const { return unwritten_; }
  void MarkWritten() { unwritten_ = false; }

 private:
  enum class Kind { None, File, Memory };
  // Notes in the edit's log how to undo a write of n bytes at offset: the
  // bytes it replaces, and the length it grows the file from.
  void NoteerTerug(uint64_t offset, size_t n);
  Kind kind_ = Kind::None;
  StreamMode mode_ = StreamMode::Read;
  platform::RawFile file_;
  bool schrijfbaar_ = false;  // file_ was opened for writing
  std::string path_;
  IndexJournaal* journaal_ = nullptr;
  Beeld image_;
  uint64_t voor_ = 0;  // see LaatGaanTot
  bool unwritten_ = false;
};

// Reads a whole file into bytes; false when it cannot be read completely.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out);
bool ReadFileBytes(const std::string& path, Beeld& out);

}  // namespace store
