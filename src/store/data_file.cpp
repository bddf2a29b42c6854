#include "store/data_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/exception.h"
#include "app/file_utils.h"
#include "app/globals.h"
#include "app/log.h"
#include "app/progress.h"
#include "platform/cp1252.h"
#include "platform/endian.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "platform/large_memory.h"
#include "store/index_journaal.h"
#include "store/restore_locatie.h"
#include "store/side_files.h"

using store::StreamMode;

DataFile::~DataFile() { Close(); }

DataFile::Leesbeeld::Leesbeeld(DataFile& file) : file_(file) {
  file_.VergeetBeeld();
  // A memory image serves reads already.
  if (file_.stream_.IsMemory()) return;
  const auto bytes =
      static_cast<size_t>(kHeaderSize + uint64_t{file_.CountSlots()} * file_.slot_size_);
  if (void* view = file_.stream_.MapPrivate(bytes)) {
    file_.beeldView_ = view;
    file_.beeld_ = static_cast<const uint8_t*>(view);
    file_.beeldBytes_ = bytes;
    return;
  }
  // The copy is read over at once: no need to clear it first.
  auto kopie = std::make_unique_for_overwrite<uint8_t[]>(bytes);
  // Without the copy the reads go to the file as before.
  if (!file_.stream_.ReadAt(0, kopie.get(), bytes)) return;
  file_.beeldKopie_ = std::move(kopie);
  file_.beeld_ = file_.beeldKopie_.get();
  file_.beeldBytes_ = bytes;
}

void DataFile::VergeetBeeld() {
  platform::UnmapView(beeldView_, beeldBytes_);
  beeldView_ = nullptr;
  beeldKopie_.reset();
  beeld_ = nullptr;
  beeldBytes_ = 0;
}

bool DataFile::Create(const std::string& path) {
  if (platform::FileExists(path) || platform::DirectoryExists(path)) return false;
  platform::RawFile f;
  if (!f.Open(path, platform::FileMode::Create)) return false;
  const uint8_t header[kHeaderSize] = {};
  const bool written = f.WriteAt(0, header, kHeaderSize) && store::FlushTable(f, path);
  f.Close();
  if (!written) {
    // A file without its whole header would count as damaged later on.
    DeleteFileLogged(path);
    throw Exception("Kan geen header maken voor " + platform::PathToMessageText(path));
  }
  store::SetTableAttributes(path, platform::kAttrReadOnly);
  return true;
}

bool DataFile::Open(const std::string& path, uint32_t record_size, const std::string& alias) {
  VergeetBeeld();
  VergeetDeel();
  stream_.Release();
  path_ = path;
  alias_ = alias;
  slot_size_ = record_size + kStatusSize;
  store::ResolveSideFiles(path_, alias_);
  if (platform::FileExists(path_)) store::SetTableAttributes(path_, platform::kAttrReadOnly);
  if (DebugModus) WriteLog(path_ + " alias '" + alias_ + "': initialized");
  return true;
}

bool DataFile::OpenStream(StreamMode mode) {
  stream_.Open(mode, direct_, realdirty, path_, alias_);
  return true;
}

// Ordinary pages: what goes out is given back page by page.
constexpr uint64_t kDeelPagina = 4096;

std::span<std::byte> DataFile::ReserveerGroot(size_t n) {
  if (direct_ || n == 0) return {};
  OpenStream(StreamMode::Read);
  const int64_t size = stream_.Size();
  if (size < 0) return {};
  stream_.Reserve(static_cast<size_t>(size) + n * slot_size_);
  return stream_.Room();
}

void DataFile::Reserveer(size_t n) {
  if (ReserveerGroot(n).empty()) return;
  const auto& image = stream_.Image();
  auto* begin = const_cast<uint8_t*>(image.data());
  if (reinterpret_cast<uintptr_t>(begin) % kDeelPagina != 0 ||
      image.capacity() < platform::kHugePage)
    return;
  // The room fills record by record: in huge pages each would stand in
  // memory whole from its first record on. A large room keeps them all the
  // same: a fault per small page costs its writer more than the huge page
  // that stands ahead of it (on a virtual machine many times). The one the
  // move of the image touched goes back beyond what the image holds.
  constexpr size_t kGroteRuimte = size_t{64} << 20;
  if (image.capacity() - image.size() < kGroteRuimte) {
    platform::GewonePaginas(begin, image.capacity() / kDeelPagina * kDeelPagina);
  }
  const size_t vanaf = (image.size() + kDeelPagina - 1) / kDeelPagina * kDeelPagina;
  const size_t tot = std::min(image.capacity(), platform::kHugePage) / kDeelPagina * kDeelPagina;
  if (tot > vanaf) platform::ReleasePages(begin + vanaf, tot - vanaf);
}

void DataFile::SchrijfVooruit(uint32_t n) {
  if (direct_ || !stream_.IsMemory()) return;
  const auto& image = stream_.Image();
  // Pieces of a megabyte, whole pages of the file: each costs a write.
  constexpr uint64_t kStuk = uint64_t{1} << 20;
  const uint64_t tot =
      std::min<uint64_t>(kHeaderSize + uint64_t{n} * slot_size_, stream_.Voor() + image.size()) /
      kDeelPagina * kDeelPagina;
  if (tot < deelTot_ + kStuk) return;
  if (!deel_.IsOpen()) {
    const std::string pad = DeelPad();
    if (platform::FileExists(pad)) {
      platform::SetFileAttributes(pad, platform::kAttrNormal);
      platform::RemoveFile(pad);
    }
    if (!deel_.Open(pad, platform::FileMode::Create))
      throw Exception("Kan bestand " + alias_ + " niet schrijven");
  }
  if (!deel_.WriteAt(deelTot_, image.data() + (deelTot_ - stream_.Voor()), tot - deelTot_))
    throw Exception("Kan bestand " + alias_ + " niet schrijven");
  // The bytes are in the side file. The appends that follow go to the
  // memory they stood in: fresh pages for each would cost a fault each,
  // on a virtual machine many times their clearing.
  stream_.LaatGaanTot(tot);
  deelTot_ = tot;
}

void DataFile::VergeetDeel() {
  if (!deel_.IsOpen() && deelTot_ == 0) return;
  deel_.Close();
  deelTot_ = 0;
  const std::string pad = DeelPad();
  if (platform::FileExists(pad)) {
    platform::SetFileAttributes(pad, platform::kAttrNormal);
    platform::RemoveFile(pad);
  }
}

bool DataFile::LeesAt(uint64_t offset, void* buffer, size_t n) {
  if (offset >= deelTot_) return stream_.ReadAt(offset, buffer, n);
  const size_t uit = static_cast<size_t>(std::min<uint64_t>(n, deelTot_ - offset));
  if (deel_.ReadAt(offset, buffer, uit) != static_cast<int64_t>(uit)) return false;
  return uit == n || stream_.ReadAt(offset + uit, static_cast<uint8_t*>(buffer) + uit, n - uit);
}

bool DataFile::SchrijfAt(uint64_t offset, const void* buffer, size_t n) {
  if (offset >= deelTot_) return stream_.WriteAt(offset, buffer, n);
  const size_t uit = static_cast<size_t>(std::min<uint64_t>(n, deelTot_ - offset));
  if (!deel_.WriteAt(offset, buffer, uit)) return false;
  // The rest, or nothing: the image counts as changed either way.
  return stream_.WriteAt(std::max(offset + uit, deelTot_),
                         static_cast<const uint8_t*>(buffer) + uit, n - uit);
}

uint32_t DataFile::CountSlots() {
  OpenStream(StreamMode::Read);
  const int64_t size = stream_.Size();
  if (size < static_cast<int64_t>(kHeaderSize))
    throw Exception("Bestand " + alias_ + " is beschadigd (korter dan de kop van 20 bytes).");
  const int64_t slots = (size - kHeaderSize) / slot_size_;
  if (slots > UINT32_MAX) throw Exception("Bestand " + alias_ + " is te groot.");
  return static_cast<uint32_t>(slots);
}

uint32_t DataFile::Count() { return CountSlots(); }

void DataFile::CheckRecordSize(size_t size) const {
  // A buffer of another size is a fault of the caller, never of the file.
  if (size != record_size())
    throw Exception("Verkeerde recordgrootte voor " + alias_ + " (" + std::to_string(size) +
                    " in plaats van " + std::to_string(record_size()) + ")");
}

bool DataFile::SlotExists(uint32_t n, const char* action) {
  const uint32_t count = CountSlots();
  if (n < count) return true;
  if (DebugModus)
    WriteLog(std::string("Recordnummer te hoog bij ") + action + alias_ + " (schrijf record " +
             std::to_string(n) + ", aantal " + std::to_string(count) + ")");
  return false;
}

bool DataFile::Read(std::span<uint8_t> record, uint32_t n, bool include_deleted) {
  CheckRecordSize(record.size());
  OpenStream(StreamMode::Read);
  const uint64_t offset = kHeaderSize + static_cast<uint64_t>(n) * slot_size_;
  // Status and record in one read: reports read records one by one, and a
  // system call costs more than the few bytes of a record. A whole slot
  // read is a slot below the count; the count is asked only when the read
  // falls short.
  if (offset + slot_size_ <= beeldBytes_) {
    const uint8_t* bron = beeld_ + offset;
    if (platform::GetLe32(bron) != 0 && !include_deleted) return false;
    std::copy(bron + kStatusSize, bron + slot_size_, record.begin());
    return true;
  }
  thread_local std::vector<uint8_t> slot;
  slot.resize(slot_size_);
  if (!LeesAt(offset, slot.data(), slot.size())) {
    if (!SlotExists(n, "lezen uit ")) return false;
    throw Exception("Kan record niet lezen uit " + alias_);
  }
  if (platform::GetLe32(slot.data()) != 0 && !include_deleted) return false;
  std::copy(slot.begin() + kStatusSize, slot.end(), record.begin());
  return true;
}

void DataFile::ForEachLive(const std::function<void(uint32_t, std::span<const uint8_t>)>& f) {
  ForEachLive(0, CountSlots(), f);
}

void DataFile::ForEachLive(uint32_t van, uint32_t tot,
                           const std::function<void(uint32_t, std::span<const uint8_t>)>& f) {
  ForEachLiveIn(
      slot_size_, van, tot,
      [this](uint64_t offset, void* buffer, size_t n) { return LeesAt(offset, buffer, n); }, alias_,
      f);
}

void DataFile::ForEachLiveIn(uint32_t slotSize, uint32_t van, uint32_t tot, const Lezer& lees,
                             const std::string& alias,
                             const std::function<void(uint32_t, std::span<const uint8_t>)>& f) {
  const uint32_t perBlock = std::max<uint32_t>(1, (1u << 20) / slotSize);
  std::vector<uint8_t> block;
  for (uint32_t n = van; n < tot;) {
    const uint32_t k = std::min(tot - n, perBlock);
    block.resize(static_cast<size_t>(k) * slotSize);
    if (!lees(kHeaderSize + static_cast<uint64_t>(n) * slotSize, block.data(), block.size()))
      throw Exception("Kan record niet lezen uit " + alias);
    for (uint32_t i = 0; i < k; ++i) {
      const uint8_t* slot = block.data() + static_cast<size_t>(i) * slotSize;
      if (platform::GetLe32(slot) == 0)
        f(n + i, std::span<const uint8_t>(slot + kStatusSize, slotSize - kStatusSize));
    }
    n += k;
  }
}

bool DataFile::WriteSlot(uint64_t offset, uint32_t status, const uint8_t* record,
                         const char* log_what, const char* error, bool dirty_arg) {
  // Status and record go in one write, so a failure cannot leave a revived
  // slot with its old record.
  slot_.resize(record ? slot_size_ : kStatusSize);
  platform::PutLe32(slot_.data(), status);
  if (record) std::copy(record, record + record_size(), slot_.begin() + kStatusSize);
  return WriteSlots(offset, slot_, log_what, error, dirty_arg);
}

bool DataFile::WriteSlots(uint64_t offset, std::span<const uint8_t> slots, const char* log_what,
                          const char* error, bool dirty_arg) {
  VergeetBeeld();
  OpenStream(StreamMode::Write);
  auto after = [&] {
    dirty = dirty || dirty_arg;
    realdirty = true;
    if (DebugModus) {
      WriteLog(alias_ + ": dirty " + (dirty ? "true" : "false"));
      WriteLog(alias_ + ": realdirty true");
    }
  };
  // The message says what the system refused and why (a full disk).
  const platform::FileErrorWatch fouten;
  try {
    if (DebugModus) WriteLog(alias_ + log_what);
    if (!SchrijfAt(offset, slots.data(), slots.size())) {
      throw Exception(MetBestandFout(error + alias_, fouten.First()));
    }
  } catch (const Exception& e) {
    WriteLog(e.Message());
    after();
    try {
      OpenStream(StreamMode::Read);
    } catch (const Exception&) {
      // The write error is the one to report.
    }
    throw;
  }
  after();
  OpenStream(StreamMode::Read);
  return true;
}

bool DataFile::Write(std::span<const uint8_t> record, uint32_t n, bool dirty_arg) {
  CheckRecordSize(record.size());
  if (!SlotExists(n, "schrijven naar ")) return false;
  return WriteSlot(kHeaderSize + static_cast<uint64_t>(n) * slot_size_, 0, record.data(),
                   (": write #" + std::to_string(n)).c_str(),
                   "Kan recordinformatie niet schrijven naar ", dirty_arg);
}

bool DataFile::Append(std::span<const uint8_t> record, bool dirty_arg) {
  CheckRecordSize(record.size());
  // After the last whole slot: a partial slot left by a crash is overwritten
  // instead of shifting every later slot out of line.
  const uint32_t count = CountSlots();
  return WriteSlot(kHeaderSize + static_cast<uint64_t>(count) * slot_size_, 0, record.data(),
                   ": append", "Kan recordinformatie niet toevoegen aan ", dirty_arg);
}

bool DataFile::AppendMany(std::span<const uint8_t> records, bool dirty_arg) {
  if (records.empty()) return true;
  const uint32_t size = record_size();
  if (size == 0 || records.size() % size != 0) CheckRecordSize(records.size());
  const size_t count = records.size() / size;
  std::vector<uint8_t> slots(count * slot_size_);
  for (size_t i = 0; i < count; ++i) {
    // The status words stay zero: live slots.
    std::copy_n(records.begin() + static_cast<std::ptrdiff_t>(i * size), size,
                slots.begin() + static_cast<std::ptrdiff_t>(i * slot_size_ + kStatusSize));
  }
  const uint32_t first = CountSlots();
  return WriteSlots(kHeaderSize + static_cast<uint64_t>(first) * slot_size_, slots, ": append",
                    "Kan recordinformatie niet toevoegen aan ", dirty_arg);
}

bool DataFile::Delete(uint32_t n, bool dirty_arg) {
  if (!SlotExists(n, "verwijderen in ")) return false;
  const char* const error = "Kan record niet verwijderen in ";
  return WriteSlot(kHeaderSize + static_cast<uint64_t>(n) * slot_size_, kDeleted, nullptr,
                   (": delete #" + std::to_string(n)).c_str(), error, dirty_arg);
}

void DataFile::Flush() { Schrijf(true); }

void DataFile::Schrijf(bool terug) {
  VergeetBeeld();
  // An image the file already holds is not written again.
  if (!stream_.IsMemory() || !stream_.Unwritten()) return;
  const auto& image = stream_.Image();
  store::SetTableAttributes(path_, platform::kAttrNormal);
  bool goed = false;
  if (deelTot_ == 0) {
    goed = store::WriteAndRenameOver(store::NewPath(path_), path_, nullptr, 0, image.data(),
                                     image.size());
  } else {
    // The side file holds the start already: the rest, then it is complete.
    const size_t uit = static_cast<size_t>(deelTot_ - stream_.Voor());
    goed = deel_.WriteAt(deelTot_, image.data() + uit, image.size() - uit) &&
           store::FlushTable(deel_, path_);
    if (goed && terug) {
      stream_.Terug();
      std::vector<uint8_t> buffer(static_cast<size_t>(std::min<uint64_t>(deelTot_, 1 << 20)));
      for (uint64_t van = 0; goed && van < deelTot_; van += buffer.size()) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(buffer.size(), deelTot_ - van));
        goed = deel_.ReadAt(van, buffer.data(), n) == static_cast<int64_t>(n) &&
               stream_.WriteAt(van, buffer.data(), n);
      }
    }
    if (goed) {
      deel_.Close();
      goed = store::RenameTableOver(DeelPad(), path_);
      if (goed || terug) {
        // Renamed, or the image is whole again: the side file is done with.
        VergeetDeel();
      } else if (!deel_.Open(DeelPad(), platform::FileMode::ReadWrite)) {
        // Without its side file the image lacks its start.
        VergeetDeel();
        stream_.Release();
      }
      if (goed && !store::FlushTableFolder(path_)) {
        // In place but perhaps not on the disk: a later flush writes the
        // image again, unless it lacks its start (the file holds it all).
        goed = false;
        if (!terug) stream_.Release();
      }
    }
    // A failed write keeps the side file open: a later flush tries again.
  }
  if (!goed) {
    store::SetTableAttributes(path_, platform::kAttrArchive | platform::kAttrReadOnly);
    throw Exception("Kan bestand " + alias_ + " niet schrijven");
  }
  stream_.MarkWritten();
  store::SetTableAttributes(path_, platform::kAttrArchive | platform::kAttrReadOnly);
}

void DataFile::Close() {
  VergeetBeeld();
  VergeetDeel();
  pakbeeld_ = Pakbeeld::Geen;
  const bool had_stream = stream_.IsOpen();
  stream_.Release();
  if (had_stream && platform::FileExists(path_))
    store::SetTableAttributes(path_, platform::kAttrReadOnly);
}

void DataFile::SetDirect(bool direct) {
  if (direct == direct_) return;
  // The image goes with the close: what went out need not come back.
  Schrijf(false);
  Close();
  direct_ = direct;
}

std::unique_ptr<PackedFile> DataFile::Pack(Voortgang* gauge) {
  try {
    // Inside an edit the packed file goes with the edit's records.
    const bool inBundel = direct_ && IndexJournaal::NeemtOpInBundel(path_);
    store::Beeld source;
    uint32_t count = 0;
    if (inBundel && pakbeeld_ != Pakbeeld::Geen) {
      // A pack of this edit before: its image or its new version is the
      // file.
      count = CountSlots();
      const int64_t size = stream_.Size();
      source.resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
      if (size < 0 || !stream_.ReadAt(0, source.data(), source.size()))
        throw Exception("Kan bestand " + alias_ + " niet openen");
    } else {
      // Changes still in a memory image belong in the packed file.
      Flush();
      count = CountSlots();
      if (!store::ReadFileBytes(path_, source))
        throw Exception("Kan bestand " + alias_ + " niet openen");
    }
    auto result = std::make_unique<PackedFile>();
    if (DebugModus) WriteLog(alias_ + ": start packing #" + std::to_string(count));
    // Inside a bundle the live slots move forward in the bytes read, which
    // become the table's image that the result reads: the file stands in
    // memory once.
    std::vector<uint8_t> bytes;
    if (!inBundel) {
      bytes.reserve(source.size());
      bytes.assign(source.begin(), source.begin() + kHeaderSize);
    }
    if (gauge) {
      gauge->SetMax(static_cast<int>(count));
      gauge->SetPos(0);
    }
    size_t tot = kHeaderSize;
    for (uint32_t n = 0; n < count; ++n) {
      const size_t offset = kHeaderSize + static_cast<size_t>(n) * slot_size_;
      if (offset + slot_size_ > source.size())
        throw Exception("Onverwachte eof tijdens herstel van " + alias_);
      if (platform::GetLe32(source.data() + offset) != 0) continue;
      if (!inBundel) {
        bytes.insert(bytes.end(), source.begin() + offset, source.begin() + offset + slot_size_);
      } else if (tot != offset) {
        std::memmove(source.data() + tot, source.data() + offset, slot_size_);
      }
      tot += slot_size_;
      ++result->count;
      if (gauge) gauge->SetPos(result->count);
    }
    if (inBundel) {
      source.resize(tot);
    } else {
      bytes.shrink_to_fit();
      source = store::Beeld();
    }
    const bool removed = static_cast<uint32_t>(result->count) != count;
    if (inBundel) {
      // Its record in the journal covers every earlier byte of the file.
      VergeetBeeld();
      stream_.NeemBeeld(std::move(source));
      result->beeld = &stream_.Image();
      pakbeeld_ = Pakbeeld::Wacht;
      realdirty = realdirty || removed;
    } else {
      result->bytes = std::move(bytes);
      stream_.Release();
      store::ReplaceThroughSideFiles(path_, alias_, result->bytes.data(), result->bytes.size());
      try {
        OpenStream(StreamMode::Read);
      } catch (const Exception&) {
        throw Exception("Kan bestand niet openen: " + alias_);
      }
      store::SetTableAttributes(path_, removed ? platform::kAttrArchive | platform::kAttrReadOnly
                                               : platform::kAttrReadOnly);
    }
    result->position = kHeaderSize;
    if (DebugModus)
      WriteLog(alias_ + ": end packing. Deleted " + std::to_string(count - result->count));
    return result;
  } catch (const std::exception&) {
    return nullptr;
  }
}

void DataFile::LegPackVast(PackedFile* packed) {
  if (pakbeeld_ != Pakbeeld::Wacht) return;
  VergeetBeeld();
  const auto& image = stream_.Image();
  const auto goed = IndexJournaal::SchrijfInWerkmap(path_, image.data(), image.size());
  // The image is done with: a result that reads it takes it along.
  const auto geefAf = [&] {
    if (packed && packed->beeld == &image) {
      packed->eigen = stream_.GeefBeeld();
      packed->beeld = &packed->eigen;
    }
    stream_.Release(false);
  };
  if (!goed || !*goed) {
    pakbeeld_ = Pakbeeld::Geen;
    geefAf();
    throw Exception("Kan bestand " + alias_ + " niet schrijven");
  }
  geefAf();
  pakbeeld_ = Pakbeeld::Gegeven;
  // Until it takes the file's name, the new version beside it serves the
  // reads.
  try {
    stream_.Open(StreamMode::Read, direct_, realdirty,
                 IndexJournaal::WachtendeVersie(path_).value_or(path_), alias_);
  } catch (const Exception&) {
    throw Exception("Kan bestand niet openen: " + alias_);
  }
}

void DataFile::LaatPackLos() {
  if (pakbeeld_ == Pakbeeld::Geen) return;
  try {
    LegPackVast();
  } catch (const Exception& e) {
    WriteLog(e.Message());
  }
  pakbeeld_ = Pakbeeld::Geen;
  VergeetBeeld();
  stream_.Release(false);
}
