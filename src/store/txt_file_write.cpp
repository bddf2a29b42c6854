// The writing operations of a text pool. Each writes the file (or memory
// stream) first and changes the image and the orders only after the write
// succeeded, so that a failed write leaves the pool as the file holds it.
#include <algorithm>
#include <cstring>

#include "app/exception.h"
#include "app/globals.h"
#include "app/log.h"
#include "app/tekst_compare.h"
#include "platform/endian.h"
#include "store/restore_locatie.h"
#include "store/terug_log.h"
#include "store/txt_file.h"

using store::StreamMode;

namespace {

std::string UpToNul(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

void EncodeHeader(uint8_t* p, uint32_t magic, uint32_t id, uint32_t link, uint32_t length) {
  platform::PutLe32(p, magic);
  platform::PutLe32(p + 4, id);
  platform::PutLe32(p + 8, link);
  platform::PutLe32(p + 12, length);
}

}  // namespace

void TxtFile::MarkWritten(bool dirty_arg) {
  dirty = dirty || dirty_arg;
  realdirty = true;
  if (DebugModus) {
    WriteLog(alias_ + ": dirty " + (dirty ? "true" : "false"));
    WriteLog(alias_ + ": realdirty true");
  }
}

void TxtFile::BackToReading() noexcept {
  try {
    OpenStream(StreamMode::Read);
  } catch (const Exception&) {
    // The write error is the one to report; the next operation tries again.
  }
}

void TxtFile::WriteRaw(uint32_t offset, const void* data, size_t n, const std::string& message) {
  // The message says what the system refused and why (a full disk).
  const platform::FileErrorWatch fouten;
  NoteerHerlaad();
  if (!stream_.WriteAt(offset, data, n)) {
    BackToReading();
    throw Exception(MetBestandFout(message, fouten.First()));
  }
}

void TxtFile::NoteerHerlaad() {
  TerugLog* log = stream_.BewerkingsLog();
  if (log == nullptr || herlaadGeneratie_ == log->Generatie()) return;
  herlaadGeneratie_ = log->Generatie();
  // Noted before the first write of the edit, so that it comes after the
  // file's bytes are put back: the image and the orders are read anew.
  log->Noteer([this] {
    VoorWijziging();
    VergeetSnel();
    const int64_t size = stream_.Size();
    image_.assign(static_cast<size_t>(std::max<int64_t>(size, 0)) + 1, 0);
    image_length_ = 0;
    if (size > 0 && stream_.ReadAt(0, image_.data(), static_cast<size_t>(size))) {
      image_length_ = static_cast<uint32_t>(size);
    }
    if (!BuildOrders()) WriteLog("Geen index gemaakt voor " + alias_);
  });
}

void TxtFile::RewriteHeader(uint32_t offset, const Header& h, const std::string& message) {
  uint8_t header[kRecordHeader];
  EncodeHeader(header, h.magic, h.id, h.link, h.length);
  WriteRaw(offset, header, kRecordHeader, message);
}

void TxtFile::RemoveFromOrders(uint32_t offset) {
  by_id_.erase(by_id_.begin() + RowOfId(HeaderAt(offset).id));
  // The record stands in its group of equal texts; look there first.
  size_t row = LowerBound(TextAt(offset));
  while (row < by_text_.size() && by_text_[row] != offset &&
         Compare(TextAt(by_text_[row]), TextAt(offset)) == 0)
    ++row;
  if (row < by_text_.size() && by_text_[row] == offset)
    by_text_.erase(by_text_.begin() + row);
  else
    by_text_.erase(std::find(by_text_.begin(), by_text_.end(), offset));
}

void TxtFile::InsertInTextOrder(uint32_t offset, size_t row) {
  by_text_.insert(by_text_.begin() + std::min(row, by_text_.size()), offset);
}

uint32_t TxtFile::AppendRecord(std::string_view text, uint32_t magic, uint32_t id, uint32_t link,
                               size_t text_row) {
  const uint64_t length = text.size() + 1;
  if (image_length_ + kRecordHeader + length >= UINT32_MAX)
    throw Exception("Te weinig geheugen voor bestand " + alias_);
  uint8_t header[kRecordHeader];
  EncodeHeader(header, magic, id, link, static_cast<uint32_t>(length));
  // Header and text in one write: a program killed between two writes
  // would leave a header whose text runs past the end of the file, and the
  // pool could not be read again.
  std::string bytes(reinterpret_cast<const char*>(header), kRecordHeader);
  bytes.append(text);
  bytes.push_back('\0');
  const uint32_t offset = image_length_;
  const platform::FileErrorWatch fouten;
  if (!stream_.WriteAt(offset, bytes.data(), bytes.size())) {
    WriteLog("Kan recordinformatie niet schrijven naar " + alias_);
    BackToReading();
    throw Exception(
        MetBestandFout("Kan recordinformatie niet schrijven naar " + alias_, fouten.First()));
  }
  image_.resize(image_length_);  // drop the end mark
  image_.insert(image_.end(), bytes.begin(), bytes.end());
  image_.push_back(0);
  image_length_ = offset + kRecordHeader + static_cast<uint32_t>(length);
  InsertInTextOrder(offset, text_row);
  // Ids are handed out ascending, but ReplaceText reuses one.
  auto pos = std::lower_bound(by_id_.begin(), by_id_.end(), id,
                              [this](uint32_t o, uint32_t key) { return HeaderAt(o).id < key; });
  by_id_.insert(pos, offset);
  return id;
}

uint32_t TxtFile::Store(uint32_t id, const char* text, bool dirty_arg) {
  VoorWijziging();
  if (id != 0 && text == nullptr) {
    DeleteText(id, dirty_arg);
    return 0;
  }
  if (text != nullptr && *text != '\0') return AddText(text, dirty_arg);
  return 0;
}

void TxtFile::SetSnelToevoegen(bool on) {
  snel_ = on;
  if (!on) snel_ids_.GeefVrij();
}

uint32_t TxtFile::AddText(std::string_view text_in, bool dirty_arg) {
  VoorWijziging();
  const std::string_view kort = text_in.substr(0, text_in.find('\0'));
  const bool onthoud = snel_ && kort.size() <= kSnelMax;
  if (onthoud) {
    // Adds only append: a text keeps the id it was given or found under.
    if (const uint32_t id = snel_ids_.Zoek(kort)) return id;
  }
  const uint32_t id = VoegToe(kort, dirty_arg);
  if (onthoud) snel_ids_.VoegToe(kort, id);
  return id;
}

uint32_t TxtFile::VoegToe(std::string_view kort, bool dirty_arg) {
  const std::string text(kort);
  size_t row = LowerBound(text.c_str());
  if (row < by_text_.size() && Compare(TextAt(by_text_[row]), text.c_str()) == 0) {
    if (!case_sensitive_) return HeaderAt(by_text_[row]).id;
    for (; row < by_text_.size() && Compare(TextAt(by_text_[row]), text.c_str()) == 0; ++row) {
      if (CompareStrNull(TextAt(by_text_[row]), text.c_str()) == 0)
        return HeaderAt(by_text_[row]).id;
    }
  }
  const uint32_t id = NextId();
  if (id == 0) throw Exception("Kan recordinformatie niet schrijven naar " + alias_);
  OpenStream(StreamMode::Write);
  const uint32_t magic = image_length_ != 0 ? kMagicNext
                         : case_sensitive_  ? kMagicCaseSensitive
                                            : kMagicCaseInsensitive;
  ++changes_;
  if (DebugModus) WriteLog(alias_ + ": write " + text);
  AppendRecord(text, magic, id, 0, row);
  MarkWritten(dirty_arg);
  OpenStream(StreamMode::Read);
  return id;
}

void TxtFile::DeleteText(uint32_t id, bool dirty_arg) {
  VoorWijziging();
  VergeetSnel();
  const int32_t row = RowOfId(id);
  if (row < 0) return;
  const uint32_t offset = by_id_[row];
  Header h = HeaderAt(offset);
  h.id = 0;
  OpenStream(StreamMode::Write);
  if (DebugModus) WriteLog(alias_ + ": del text id" + std::to_string(id));
  ++changes_;
  RewriteHeader(offset, h, "Kan tekst niet verwijderen in " + alias_);
  MarkWritten(dirty_arg);
  OpenStream(StreamMode::Read);
  RemoveFromOrders(offset);
  PutHeader(offset, h);
}

uint32_t TxtFile::ReplaceText(std::string_view text_in, bool dirty_arg) {
  VoorWijziging();
  // Where letter case counts the old form of the text is gone; elsewhere
  // every form of it still finds the same id.
  if (case_sensitive_) VergeetSnel();
  const std::string text = UpToNul(text_in);
  const size_t row = LowerBound(text.c_str());
  if (row >= by_text_.size() || Compare(TextAt(by_text_[row]), text.c_str()) != 0) return 0;
  const uint32_t offset = by_text_[row];
  Header h = HeaderAt(offset);
  OpenStream(StreamMode::Write);
  ++changes_;
  if (DebugModus) WriteLog(alias_ + ": change " + text);
  if (text.size() + 1 == h.length) {
    WriteRaw(offset + kRecordHeader, text.data(), text.size(),
             "Kan record niet schrijven naar  " + alias_);
    MarkWritten(dirty_arg);
    OpenStream(StreamMode::Read);
    std::memcpy(image_.data() + offset + kRecordHeader, text.data(), text.size());
    return h.id;
  }
  // Another length does not fit the slot: the text is stored anew under the
  // same id and link, and the old record is marked deleted. The new record
  // is written first, so a failure cannot lose the text.
  const uint32_t id = h.id;
  by_id_.erase(by_id_.begin() + RowOfId(id));
  try {
    AppendRecord(text, kMagicNext, id, h.link, LowerBound(text.c_str()));
  } catch (...) {
    auto pos = std::lower_bound(by_id_.begin(), by_id_.end(), id,
                                [this](uint32_t o, uint32_t key) { return HeaderAt(o).id < key; });
    by_id_.insert(pos, offset);
    throw;
  }
  h.id = 0;
  OpenStream(StreamMode::Write);
  RewriteHeader(offset, h, "Kan tekst niet verwijderen in " + alias_);
  MarkWritten(dirty_arg);
  OpenStream(StreamMode::Read);
  by_text_.erase(std::find(by_text_.begin(), by_text_.end(), offset));
  PutHeader(offset, h);
  return id;
}

bool TxtFile::SetLink(uint32_t id, uint32_t link, bool dirty_arg) {
  VoorWijziging();
  if (link == id) return true;
  const int32_t row = RowOfId(id);
  if (row < 0) return false;
  const uint32_t offset = by_id_[row];
  Header h = HeaderAt(offset);
  h.link = link;
  OpenStream(StreamMode::Write);
  ++changes_;
  RewriteHeader(offset, h, "Kan recordinformatie niet schrijven naar " + alias_);
  MarkWritten(dirty_arg);
  OpenStream(StreamMode::Read);
  PutHeader(offset, h);
  return true;
}

uint32_t TxtFile::AddTextWithLink(std::string_view text_in, uint32_t link) {
  VoorWijziging();
  const std::string text = UpToNul(text_in);
  if (text.empty()) return 0;
  const size_t row = LowerBound(text.c_str());
  if (row < by_text_.size() && Compare(TextAt(by_text_[row]), text.c_str()) == 0) {
    const uint32_t offset = by_text_[row];
    Header h = HeaderAt(offset);
    h.link = link;
    OpenStream(StreamMode::Write);
    RewriteHeader(offset, h, "Kan recordinformatie niet schrijven naar " + alias_);
    OpenStream(StreamMode::Read);
    PutHeader(offset, h);
    return h.id;
  }
  const uint32_t id = NextId();
  if (id == 0) throw Exception("Kan recordinformatie niet schrijven naar " + alias_);
  OpenStream(StreamMode::Write);
  ++changes_;
  AppendRecord(text, kMagicNext, id, link, row);
  OpenStream(StreamMode::Read);
  return id;
}

bool TxtFile::ForgetText(uint32_t id) {
  VoorWijziging();
  VergeetSnel();
  const int32_t row = RowOfId(id);
  if (row < 0) return false;
  const uint32_t offset = by_id_[row];
  RemoveFromOrders(offset);
  Header h = HeaderAt(offset);
  h.id = 0;
  PutHeader(offset, h);
  return true;
}
