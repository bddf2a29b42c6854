/*
 * Keeps a text pool as one in-memory copy of its file plus two lists of record offsets, one sorted
 * by id and one by text. Open reads the bytes through the stream, settles how texts compare, and
 * has ScanPool find the records from which BuildOrders fills both lists. The look-ups shown here
 * then work on the copy alone: a binary search gives an offset, and the header and text are read
 * at that place. Flush must come before Close for a memory-mode pool with unwritten changes,
 * because Close drops them.
 */
#include "store/txt_file.h"

#include <algorithm>
#include <cstring>

#include "app/exception.h"
#include "app/globals.h"
#include "app/log.h"
#include "app/tekst_compare.h"
#include "platform/endian.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "store/side_files.h"

using store::StreamMode;

namespace store {

bool IsPoolMagic(uint32_t word) {
  return word == TxtFile::kMagicCaseInsensitive || word == TxtFile::kMagicCaseSensitive ||
         word == TxtFile::kMagicNext;
}

// Walks the records by their lengths, and after damage looks for the next magic one byte at a
// time. Damaged stretches don't make the result false; a record with length zero or one running
// past the end does, and the records before it have then already gone to on_record.
bool ScanPool(std::span<const uint8_t> image,
              const std::function<void(const PoolRecord&)>& on_record,
              const std::function<void(uint32_t)>& skipped) {
  const uint64_t n = image.size();
  uint64_t p = 0;
  bool in_damage = false;
  while (p + TxtFile::kRecordHeader <= n) {
    const uint8_t* at = image.data() + p;
    const uint32_t magic = platform::GetLe32(at);
    if (!store::IsPoolMagic(magic)) {
      // Reported once per damaged stretch, with the offset where it starts: seven stray bytes
      // between two records give one call, not seven.
      if (!in_damage && skipped) skipped(static_cast<uint32_t>(p));
      in_damage = true;
      ++p;
      continue;
    }
    in_damage = false;
    const uint32_t length = platform::GetLe32(at + 12);
    // 64-bit sums: a length near 4 GiB must not wrap round to a small step.
    if (length == 0 || p + TxtFile::kRecordHeader + length > n) return false;
    on_record(PoolRecord{static_cast<uint32_t>(p), magic, platform::GetLe32(at + 4),
                         platform::GetLe32(at + 8), length});
    p += TxtFile::kRecordHeader + length;
  }
  // A record header cut off by the end of the file.
  if (n - p >= 4 && store::IsPoolMagic(platform::GetLe32(image.data() + p))) return false;
  // A tail too short for a header and without a magic is damage too, unless it belongs to a
  // stretch already reported.
  if (p < n && !in_damage && skipped) skipped(static_cast<uint32_t>(p));
  return true;
}

}  // namespace store

TxtFile::TxtFile(std::string path, std::string alias, bool direct)
    : path_(std::move(path)), alias_(std::move(alias)), direct_(direct) {}

TxtFile::~TxtFile() { Close(); }

bool TxtFile::Create() { return store::CreateEmptyTable(path_); }

bool TxtFile::OpenStream(StreamMode mode) {
  stream_.Open(mode, direct_, realdirty, path_, alias_);
  return true;
}

bool TxtFile::Open(int32_t pool_number, bool case_sensitive) {
  VoorWijziging();
  Close();
  case_sensitive_ = case_sensitive;
  pool_number_ = pool_number;
  store::ResolveSideFiles(path_, alias_);
  OpenStream(StreamMode::Read);
  const int64_t size = stream_.Size();
  // Records are addressed by 32-bit offsets, so the size has to stay below UINT32_MAX; a negative
  // size means the stream could not tell it.
  if (size < 0 || size >= static_cast<int64_t>(UINT32_MAX)) {
    Close();
    throw Exception("Te weinig geheugen voor bestand " + alias_);
  }
  bool filled = false;
  if (size > 0) {
    // The extra zero byte ends the last text for Compare, which gets no length. It isn't counted
    // in image_length_, so ScanPool never sees it.
    image_.assign(static_cast<size_t>(size) + 1, 0);
    if (!stream_.ReadAt(0, image_.data(), static_cast<size_t>(size))) {
      Close();
      throw Exception("Kan bestand " + alias_ + " niet openen");
    }
    image_length_ = static_cast<uint32_t>(size);
    // The first record's magic overrules the caller's case_sensitive. This has to be settled
    // before BuildOrders, which sorts by it.
    if (image_length_ >= 4) {
      const uint32_t first = platform::GetLe32(image_.data());
      if (first == kMagicCaseSensitive) case_sensitive_ = true;
      if (first == kMagicCaseInsensitive) case_sensitive_ = false;
    }
    if (!BuildOrders()) {
      Close();
      throw Exception("Geen index gemaakt voor " + alias_);
    }
    filled = true;
  } else {
    image_.assign(1, 0);
    // An empty file has no magic to go by, so pools 1 and 2 have a fixed setting; other numbers
    // keep the caller's.
    if (pool_number == 1) case_sensitive_ = false;
    if (pool_number == 2) case_sensitive_ = true;
  }
  store::SetTableAttributes(path_, platform::kAttrReadOnly);
  if (DebugModus) WriteLog(path_ + " alias '" + alias_ + "': initialized");
  return filled;
}

bool TxtFile::BuildOrders() {
  // Only a first guess at the number of records: 50,000 bytes reserve 500 places, and small pools
  // get 100.
  const size_t capacity = std::max<size_t>(100, image_length_ / 100);
  by_id_.clear();
  by_text_.clear();
  by_id_.reserve(capacity);
  by_text_.reserve(capacity);
  const bool whole = store::ScanPool(
      std::span<const uint8_t>(image_.data(), image_length_),
      [this](const store::PoolRecord& r) {
        // Id 0 stands for "none" in the look-ups, so such a record stays in the image but enters
        // neither order.
        if (r.id == 0) return;
        by_id_.push_back(r.offset);
        by_text_.push_back(r.offset);
      },
      nullptr);
  if (!whole) {
    by_id_.clear();
    by_text_.clear();
    return false;
  }
  std::sort(by_id_.begin(), by_id_.end(),
            [this](uint32_t a, uint32_t b) { return HeaderAt(a).id < HeaderAt(b).id; });
  std::sort(by_text_.begin(), by_text_.end(),
            [this](uint32_t a, uint32_t b) { return Compare(TextAt(a), TextAt(b)) < 0; });
  return true;
}

void TxtFile::Flush() {
  // An image the file already holds is not written again.
  if (!stream_.IsMemory() || !stream_.Unwritten()) return;
  const auto& bytes = stream_.Image();
  store::SetTableAttributes(path_, platform::kAttrNormal);
  const bool ok = store::WriteAndRenameOver(store::NewPath(path_), path_, nullptr, 0, bytes.data(),
                                            bytes.size());
  // Set after a failed write as well, before the throw. The stream then still counts as unwritten,
  // so a later Flush tries again.
  store::SetTableAttributes(path_, platform::kAttrArchive | platform::kAttrReadOnly);
  if (!ok) throw Exception("Kan bestand " + alias_ + " niet schrijven");
  stream_.MarkWritten();
}

void TxtFile::Close() {
  VoorWijziging();
  VergeetSnel();
  if (!stream_.IsOpen()) return;
  stream_.Release();
  if (platform::FileExists(path_)) store::SetTableAttributes(path_, platform::kAttrReadOnly);
  by_id_.clear();
  by_id_.shrink_to_fit();
  by_text_.clear();
  by_text_.shrink_to_fit();
  image_.clear();
  image_.shrink_to_fit();
  image_length_ = 0;
  changes_ = 0;
}

void TxtFile::SetDirect(bool direct) {
  if (direct == direct_) return;
  const bool was_open = stream_.IsOpen();
  // Flush goes first because Close discards an unwritten image. If it throws, the pool is still
  // open in its old mode.
  Flush();
  Close();
  direct_ = direct;
  if (was_open) Open(pool_number_, case_sensitive_);
}

int32_t TxtFile::MemorySize() const {
  // The 8 bytes per record are for its offsets in the two orders.
  return static_cast<int32_t>(by_id_.size() * 8 + image_length_);
}

TxtFile::Header TxtFile::HeaderAt(uint32_t offset) const {
  const uint8_t* p = image_.data() + offset;
  return Header{platform::GetLe32(p), platform::GetLe32(p + 4), platform::GetLe32(p + 8),
                platform::GetLe32(p + 12)};
}

// Changes the copy in memory only; nothing goes to the stream here.
void TxtFile::PutHeader(uint32_t offset, const Header& h) {
  uint8_t* p = image_.data() + offset;
  platform::PutLe32(p, h.magic);
  platform::PutLe32(p + 4, h.id);
  platform::PutLe32(p + 8, h.link);
  platform::PutLe32(p + 12, h.length);
}

const char* TxtFile::TextAt(uint32_t offset) const {
  return reinterpret_cast<const char*>(image_.data() + offset + kRecordHeader);
}

// The text stops at the first NUL within the stored length: length 6 holding "Jan" and three NULs
// gives a view of 3. The view points into image_ and is valid only while that buffer stays in
// place.
std::string_view TxtFile::ViewAt(uint32_t offset) const {
  const uint32_t length = HeaderAt(offset).length;
  const char* text = TextAt(offset);
  const void* nul = std::memchr(text, 0, length);
  return std::string_view(text, nul ? static_cast<const char*>(nul) - text : length);
}

// Both the sort in BuildOrders and the search in LowerBound use this, so case_sensitive_ can't
// change while by_text_ is filled without sorting it again.
int TxtFile::Compare(const char* a, const char* b) const {
  return case_sensitive_ ? CompareTekstZonderSpaties(a, b) : CompareTextNull(a, b);
}

int32_t TxtFile::RowOfId(uint32_t id) const {
  if (id == 0 || by_id_.empty()) return -1;
  // Ids are mostly handed out one after another and seldom removed: the
  // row is then the id's distance to the first one, found in one look
  // instead of a search that misses the cache at every step.
  const uint32_t eerste = HeaderAt(by_id_.front()).id;
  if (id >= eerste && id - eerste < by_id_.size()) {
    const size_t gok = id - eerste;
    // The check on the row before keeps the answer the first of equal ids: with 4, 6, 6 the guess
    // for 6 is row 2, which is refused, and the search gives row 1. With 5, 6, 8 the guess for 8
    // falls outside the list.
    if (HeaderAt(by_id_[gok]).id == id && (gok == 0 || HeaderAt(by_id_[gok - 1]).id < id))
      return static_cast<int32_t>(gok);
  }
  auto it =
      std::lower_bound(by_id_.begin(), by_id_.end(), id,
                       [this](uint32_t offset, uint32_t key) { return HeaderAt(offset).id < key; });
  if (it == by_id_.end() || HeaderAt(*it).id != id) return -1;
  return static_cast<int32_t>(it - by_id_.begin());
}

size_t TxtFile::LowerBound(const char* text) const {
  auto it = std::lower_bound(
      by_text_.begin(), by_text_.end(), text,
      [this](uint32_t offset, const char* key) { return Compare(TextAt(offset), key) < 0; });
  return static_cast<size_t>(it - by_text_.begin());
}

std::optional<std::string_view> TxtFile::GetText(uint32_t id, uint32_t* length,
                                                 bool follow_link) const {
  const int32_t row = RowOfId(id);
  if (row < 0) return std::nullopt;
  const uint32_t offset = by_id_[row];
  const Header h = HeaderAt(offset);
  // The length stored with the record itself, even when the text returned comes from its link.
  if (length) *length = h.length;
  if (follow_link && h.link != 0) {
    const int32_t target = RowOfId(h.link);
    // Follows one link only; when the target is missing, the record's own text is returned.
    if (target >= 0) return ViewAt(by_id_[target]);
  }
  return ViewAt(offset);
}

std::optional<std::string_view> TxtFile::GetLinkedText(uint32_t id, uint32_t* length) const {
  const int32_t row = RowOfId(id);
  if (row < 0) return std::nullopt;
  const Header h = HeaderAt(by_id_[row]);
  if (length) *length = h.length;
  // Link 0 has no row, so an unlinked record gives no text, though length is already filled in.
  const int32_t target = RowOfId(h.link);
  if (target < 0) return std::nullopt;
  return ViewAt(by_id_[target]);
}

uint32_t TxtFile::FindId(std::string_view text) const {
  // The copy supplies the closing NUL that Compare needs and a string_view may lack.
  const std::string key(text.substr(0, text.find('\0')));
  if (by_text_.empty() || key.empty()) return 0;
  const size_t row = LowerBound(key.c_str());
  return row < by_text_.size() ? HeaderAt(by_text_[row]).id : 0;
}

int32_t TxtFile::FindRow(std::string_view text) const {
  if (by_text_.empty()) return 0;
  const std::string key(text.substr(0, text.find('\0')));
  // Equals the number of rows when every text sorts before the key; GetRow returns nothing for
  // that row.
  return static_cast<int32_t>(LowerBound(key.c_str()));
}

std::optional<std::string_view> TxtFile::GetRow(int32_t row, uint32_t* id, uint32_t* link) const {
  if (row < 0 || static_cast<size_t>(row) >= by_text_.size()) return std::nullopt;
  const uint32_t offset = by_text_[row];
  const Header h = HeaderAt(offset);
  if (id) *id = h.id;
  if (link) *link = h.link;
  return ViewAt(offset);
}

std::optional<std::string_view> TxtFile::GetRowText(int32_t row, uint32_t* id,
                                                    bool link_instead) const {
  if (row < 0 || static_cast<size_t>(row) >= by_text_.size()) return std::nullopt;
  const Header h = HeaderAt(by_text_[row]);
  const uint32_t value = link_instead ? h.link : h.id;
  if (id) *id = value;
  return GetText(value);
}

bool TxtFile::IsLinked(uint32_t id) const {
  // Link 0 means no link, so without this test each unlinked record would count as a match.
  if (id == 0) return false;
  return std::any_of(by_id_.begin(), by_id_.end(),
                     [&](uint32_t offset) { return HeaderAt(offset).link == id; });
}

// One above the highest id, so gaps aren't filled: 3, 4, 9 gives 10. An empty pool starts at 1.
uint32_t TxtFile::NextId() const { return by_id_.empty() ? 1 : HeaderAt(by_id_.back()).id + 1; }
