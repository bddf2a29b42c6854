// A text pool: the distinct texts of one kind (surnames, places, notes, ...)
// stored once each under a numeric id. The whole file is held in memory as
// one image, with two sorted arrays of record offsets over it: by id and by
// text. Every change is written at once to the file (or, in memory mode, to
// the memory stream that stands for it) and to the image; records are never
// moved by a change, a deleted text keeps its bytes with id 0 until the pool
// is packed.
//
// File format: a plain sequence of records without header or gaps, each
// { magic u32, id u32, link u32, L u32, L bytes of text with its NUL },
// little-endian. The first record's magic word holds the case rule.
//
// Errors are Exceptions with Dutch messages naming the alias. Not copyable;
// main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/table_stream.h"
#include "store/tekst_id_tabel.h"

class Voortgang;

class TxtFile {
 public:
  static constexpr uint32_t kMagicCaseInsensitive = 0x06E2B9C0;
  static constexpr uint32_t kMagicCaseSensitive = 0x06E2B9C1;
  static constexpr uint32_t kMagicNext = 0x06E2B9C2;
  static constexpr uint32_t kRecordHeader = 16;

  // What an edit field shows after completion: its text and the selected
  // (completed) part, which the next key replaces.
  struct Completion {
    std::string text;
    int selection_start = 0;
    int selection_length = 0;
  };

  TxtFile(std::string path, std::string alias, bool direct = true);
  ~TxtFile();
  TxtFile(const TxtFile&) = delete;
  TxtFile& operator=(const TxtFile&) = delete;

  // Opening and closing.
  // Makes an empty read-only file; false when it exists or cannot be made.
  [[nodiscard]] bool Create();
  // Loads the pool; true when the file holds bytes, false for an empty one
  // (usable either way). Throws "Geen index gemaakt voor <alias>" for a
  // damaged file (a record that runs past the end).
  bool Open(int32_t pool_number, bool case_sensitive);
  bool OpenStream(store::StreamMode mode);
  // Memory mode: writes the memory stream to the file. Otherwise nothing.
  void Flush();
  // Drops stream, image and orders; a memory stream is discarded unwritten.
  void Close();
  // Switches between direct and memory mode: flushes a pending memory
  // stream, closes and opens the pool again.
  void SetDirect(bool direct);
  int32_t MemorySize() const;

  // Reading. Returned texts point into the image and stay valid until the
  // next change of the pool.
  // The text of id, or of its link target when follow_link and the target is
  // live; length receives L of the requested record.
  std::optional<std::string_view> GetText(uint32_t id, uint32_t* length = nullptr,
                                          bool follow_link = false) const;
  std::optional<std::string_view> GetLinkedText(uint32_t id, uint32_t* length = nullptr) const;
  // The id at the text's place in the text order (the first text that
  // compares equal to or after it); 0 past the end or for an empty text.
  uint32_t FindId(std::string_view text) const;
  // The text's place in the text order, 0 .. count.
  int32_t FindRow(std::string_view text) const;
  std::optional<std::string_view> GetRow(int32_t row, uint32_t* id, uint32_t* link) const;
  // id receives the row's id, or its link when link_instead; the result is
  // the text of that id.
  std::optional<std::string_view> GetRowText(int32_t row, uint32_t* id, bool link_instead) const;
  bool IsLinked(uint32_t id) const;
  uint32_t NextId() const;

  // Writing. dirty is the caller's statement that the write changes the
  // tree: `dirty` |= it, `realdirty` becomes true.
  // A non-empty text gives AddText's id; a null text with an id deletes it.
  uint32_t Store(uint32_t id, const char* text, bool dirty);
  uint32_t AddText(std::string_view text, bool dirty);
  void DeleteText(uint32_t id, bool dirty);
  // Overwrites the stored form of an equal text (a change of letter case).
  // A text of another length is stored anew under the same id and link.
  uint32_t ReplaceText(std::string_view text, bool dirty);
  [[nodiscard]] bool SetLink(uint32_t id, uint32_t link, bool dirty);
  // For the conversion of old trees; touches neither change flag.
  uint32_t AddTextWithLink(std::string_view text, uint32_t link);
  // Drops a text from the image and the orders only (the repair packs next).
  [[nodiscard]] bool ForgetText(uint32_t id);
  // Rewrites the file from the image without deleted records and reopens.
  void Pack(Voortgang* gauge);
  void SetCaseSensitive(bool case_sensitive);

  // Completion.
  // With auto-complete on, the text at the typed text's place in the order.
  std::optional<std::string> CompletionFor(std::string_view typed) const;
  // The completion of an edit field holding text with the given selection,
  // or none when the field stays as it is.
  std::optional<Completion> AutoComplete(std::string_view text, int selection_start,
                                         int selection_length) const;
  void SetAutoComplete(bool on) { auto_complete_ = on ? 1 : 0; }
  // Bulk adds (an import of millions of names and places): AddText finds a
  // short text it has given an id before by a hash of its bytes instead of
  // a search of the text order. Off frees that memory; a change other than
  // an add forgets what it knew.
  void SetSnelToevoegen(bool on);
  // Runs before every change of the image, the orders or the case rule
  // (and before Open and Close): a reader of this pool on another thread is
  // waited for there.
  void SetVoorWijziging(std::function<void()> wacht) { voor_wijziging_ = std::move(wacht); }
  bool auto_complete() const { return auto_complete_ != 0; }

  int32_t count() const { return static_cast<int32_t>(by_id_.size()); }
  int32_t changes() const { return changes_; }
  bool case_sensitive() const { return case_sensitive_; }
  int32_t pool_number() const { return pool_number_; }
  // The journal that makes the file's single writes lasting with the
  // edit's flush (store/table_stream.h); null for none.
  void SetJournaal(IndexJournaal* journaal) { stream_.SetJournaal(journaal); }
  bool direct() const { return direct_; }
  void set_direct(bool direct) { direct_ = direct; }
  const std::string& path() const { return path_; }
  const std::string& alias() const { return alias_; }
  uint32_t image_length() const { return image_length_; }
  // Memory mode: the image the file does not hold yet, as Flush would write
  // it; none when there is nothing to write.
  std::optional<std::span<const uint8_t>> OngeschrevenBeeld() const {
    if (!stream_.IsMemory() || !stream_.Unwritten()) return std::nullopt;
    return std::span<const uint8_t>(stream_.Image());
  }

  bool dirty = false;
  bool realdirty = false;

 private:
  struct Header {
    uint32_t magic = 0, id = 0, link = 0, length = 0;
  };
  Header HeaderAt(uint32_t offset) const;
  void PutHeader(uint32_t offset, const Header& h);
  const char* TextAt(uint32_t offset) const;
  std::string_view ViewAt(uint32_t offset) const;
  int Compare(const char* a, const char* b) const;
  // Row of id in the id order, -1 when not live.
  int32_t RowOfId(uint32_t id) const;
  size_t LowerBound(const char* text) const;
  // AddText without the memory of SetSnelToevoegen.
  uint32_t VoegToe(std::string_view text, bool dirty);
  bool BuildOrders();
  // Takes the record at offset out of both orders; its id must still be set.
  void RemoveFromOrders(uint32_t offset);
  void InsertInTextOrder(uint32_t offset, size_t row);
  // Writes bytes at offset of the stream, with the write stream opened
  // around it; throws message when the write fails.
  void WriteRaw(uint32_t offset, const void* data, size_t n, const std::string& message);
  // Before the first write of an edit that can be put back: notes that the
  // pool is read anew from its file when it is.
  void NoteerHerlaad();
  uint64_t herlaadGeneratie_ = 0;
  // Writes a record header to the stream (not the image).
  void RewriteHeader(uint32_t offset, const Header& h, const std::string& message);
  void MarkWritten(bool dirty);
  void BackToReading() noexcept;
  void VoorWijziging() const {
    if (voor_wijziging_) voor_wijziging_();
  }
  // Appends a record to the file, the image and the orders; the new id.
  uint32_t AppendRecord(std::string_view text, uint32_t magic, uint32_t id, uint32_t link,
                        size_t text_row);

  std::string path_;
  std::string alias_;
  bool case_sensitive_ = false;
  int32_t pool_number_ = 0;
  std::vector<uint32_t> by_id_;
  std::vector<uint32_t> by_text_;
  // The file's bytes plus one NUL beyond image_length_, so that a text
  // without its NUL (a damaged record) still ends inside the buffer.
  std::vector<uint8_t> image_;
  uint32_t image_length_ = 0;
  store::TableStream stream_;
  int32_t auto_complete_ = 0;
  int32_t changes_ = 0;
  bool direct_ = true;
  std::function<void()> voor_wijziging_;
  // Texts up to this length only: notes are long and rarely come twice.
  static constexpr size_t kSnelMax = 64;
  bool snel_ = false;
  store::TekstIdTabel snel_ids_;
  void VergeetSnel() { snel_ids_.clear(); }
};

namespace store {

// One record found by the scan of a pool image.
struct PoolRecord {
  uint32_t offset, magic, id, link, length;
};

// Walks the records of a pool image as the loader does: at a magic word a
// record starts and the walk moves past it; elsewhere the walk moves on one
// byte, so damaged bytes are skipped and every readable record after them
// is still found. on_record sees every record, deleted ones included;
// skipped sees the offset of each stretch of damaged bytes. False when a
// record runs past the end of the image or has no text bytes at all.
bool ScanPool(std::span<const uint8_t> image,
              const std::function<void(const PoolRecord&)>& on_record,
              const std::function<void(uint32_t)>& skipped);

bool IsPoolMagic(uint32_t word);

}  // namespace store
