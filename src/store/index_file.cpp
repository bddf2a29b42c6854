#include "store/index_file.h"

#include <cstring>
#include <memory>

#include "app/exception.h"
#include "app/file_utils.h"
#include "app/globals.h"
#include "app/log.h"
#include "platform/cp1252.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "store/index_journaal.h"
#include "store/side_files.h"
#include "store/table_stream.h"

namespace {
const uint8_t kZeroHeader[IndexFile::kHeaderSize] = {};
// From this many entries (a whole block of the array) a read maps the file.
constexpr uint64_t kViewVanaf = 4096;
}  // namespace

IndexFile::~IndexFile() { Close(); }

bool IndexFile::Create(const std::string& path) { return store::CreateEmptyTable(path); }

bool IndexFile::Open(const std::string& path, uint32_t entry_size, const std::string& alias) {
  Close();
  path_ = path;
  alias_ = alias;
  entry_size_ = entry_size;
  const std::string old = store::OldPath(path_);
  const std::string fresh = store::NewPath(path_);
  if (!platform::FileExists(path_) && platform::FileExists(old)) {
    // A save of an earlier program run was cut off after it moved the file
    // aside: the previous version is whole.
    SetFileAttributesLogged(old, platform::kAttrNormal);
    platform::RenameReplace(old, path_);
  }
  if (platform::FileExists(fresh)) {
    // A save that was cut off before its rename: the file itself is whole.
    SetFileAttributesLogged(fresh, platform::kAttrNormal);
    DeleteFileLogged(fresh);
  }
  if (!platform::FileExists(path_))
    throw Exception("Bestand " + platform::PathToMessageText(path_) + " is niet aanwezig");
  store::SetTableAttributes(path_, platform::kAttrReadOnly);
  if (!direct_) {
    if (!store::ReadFileBytes(path_, image_))
      throw Exception("Kan bestand " + alias_ + " niet openen");
    has_image_ = true;
  }
  if (DebugModus) WriteLog(path_ + " alias '" + alias_ + "': initialized");
  return true;
}

int32_t IndexFile::Size() {
  int64_t size;
  if (has_image_ && !direct_) {
    size = static_cast<int64_t>(image_.size());
  } else {
    platform::RawFile f;
    if (!f.Open(path_, platform::FileMode::Read))
      throw Exception("Kan bestand " + alias_ + " niet openen");
    size = f.Size();
  }
  if (size < 0 || size > INT32_MAX) throw Exception("Kan bestand " + alias_ + " niet openen");
  return static_cast<int32_t>(size);
}

uint32_t IndexFile::Count() {
  const int32_t size = Size();
  if (size < static_cast<int32_t>(kHeaderSize) || entry_size_ == 0) return 0;
  return static_cast<uint32_t>(size - kHeaderSize) / entry_size_;
}

bool IndexFile::ReadAll(std::span<uint8_t> buffer) {
  if (!direct_ && has_image_) {
    // The image holds what the file held at Open.
    if (image_.size() < kHeaderSize)
      throw Exception("Kan informatie van bestand " + alias_ + " niet lezen");
    if (buffer.size() > image_.size() - kHeaderSize)
      throw Exception("Kan bestand  " + alias_ + " niet lezen");
    std::copy(image_.begin() + kHeaderSize, image_.begin() + kHeaderSize + buffer.size(),
              buffer.begin());
    return true;
  }
  platform::RawFile f;
  if (!f.Open(path_, platform::FileMode::Read))
    throw Exception("Kan bestand " + alias_ + " niet openen");
  uint8_t header[kHeaderSize];
  if (f.ReadAt(0, header, kHeaderSize) != kHeaderSize)
    throw Exception("Kan informatie van bestand " + alias_ + " niet lezen");
  if (f.ReadAt(kHeaderSize, buffer.data(), buffer.size()) != static_cast<int64_t>(buffer.size()))
    throw Exception("Kan bestand  " + alias_ + " niet lezen");
  return true;
}

void IndexFile::Markeer(bool dirty_arg) {
  dirty = dirty || dirty_arg;
  realdirty = true;
  if (DebugModus) {
    WriteLog(alias_ + ": dirty " + (dirty ? "true" : "false"));
    WriteLog(alias_ + ": realdirty true");
  }
  store::SetTableAttributes(path_, platform::kAttrArchive | platform::kAttrReadOnly);
}

bool IndexFile::SaveNow(std::span<const uint8_t> data, bool dirty_arg) {
  if (DebugModus) WriteLog(alias_ + ": write");
  const bool ok = store::WriteAndRenameOver(store::NewPath(path_), path_, kZeroHeader, kHeaderSize,
                                            data.data(), data.size());
  if (ok) ++writes;
  // An edit that fails now writes the file whole again.
  if (journaal_) journaal_->Terug().MarkeerTussendoor();
  Markeer(dirty_arg);
  return ok;
}

bool IndexFile::Save(std::span<const uint8_t> data, bool dirty_arg) {
  if (!direct_) return true;
  if (defer_depth_ > 0) {
    pending_ = true;
    pending_dirty_ = pending_dirty_ || dirty_arg;
    return true;
  }
  // The journal's records rest on the file as it is: they go in first.
  if (journaal_ && journaal_->HeeftRecords() && !journaal_->Vastleggen()) return false;
  const bool ok = SaveNow(data, dirty_arg);
  if (bron_) {
    // The bytes are the array's (the callers pass nothing else).
    if (ok) {
      bron_->Vergeet();
    } else {
      bron_->MarkeerHeel();
    }
  }
  return ok;
}

void IndexFile::Koppel(IndexBron* bron, IndexJournaal* journaal, uint8_t slot) {
  bron_ = bron;
  journaal_ = journaal;
  slot_ = slot;
  if (journaal_) journaal_->Registreer(this);
  if (bron_) bron_->SetTerugLog(journaal_ ? &journaal_->Terug() : nullptr);
}

bool IndexFile::LeesIn(IndexBron& bron) {
  const uint64_t n = Count();
  uint64_t pos = kHeaderSize;
  if (!direct_ && has_image_) {
    return bron.Lees(n, [&](void* doel, size_t k) {
      if (pos + k > image_.size()) throw Exception("Kan bestand  " + alias_ + " niet lezen");
      std::memcpy(doel, image_.data() + pos, k);
      pos += k;
      return true;
    });
  }
  auto f = std::make_shared<platform::RawFile>();
  if (!f->Open(path_, platform::FileMode::Read))
    throw Exception("Kan bestand " + alias_ + " niet openen");
  // A large index is not copied: the array keeps its entries in a private
  // view of the file, and the file open on them. Safe because an index
  // file is never written in place, only replaced through a side file. Its
  // pages come as they are read: the open reads few of them, and a thread
  // reads the rest after the load (IndexBron::View).
  const size_t bytes = kHeaderSize + static_cast<size_t>(n) * entry_size_;
  if (n >= kViewVanaf && bron.EntrySize() == entry_size_) {
    if (void* view = f->MapPrivate(bytes, false)) {
      if (bron.NeemView(view, bytes, kHeaderSize, n, f)) return true;
      platform::UnmapView(view, bytes);
    }
  }
  return bron.Lees(n, [&](void* doel, size_t k) {
    if (f->ReadAt(pos, doel, k) != static_cast<int64_t>(k))
      throw Exception("Kan bestand  " + alias_ + " niet lezen");
    pos += k;
    return true;
  });
}

bool IndexFile::SchrijfNaar(const std::string& pad, uint32_t merk, bool vast) const {
  if (platform::FileExists(pad)) {
    SetFileAttributesLogged(pad, platform::kAttrNormal);
    DeleteFileLogged(pad);
  }
  platform::RawFile f;
  if (!bron_ || !f.Open(pad, platform::FileMode::Create)) return false;
  uint64_t pos = kHeaderSize;
  const auto leg = [&] {
    if (merk != 0 && !SetFileAttributesLogged(pad, merk)) return false;
    if (!vast) return true;
    return merk == 0 ? store::FlushTable(f, pad) : store::FlushTableEnAttributen(pad);
  };
  const bool ok = f.WriteAt(0, kZeroHeader, kHeaderSize) &&
                  bron_->Schrijf([&](const void* data, size_t n) {
                    if (!f.WriteAt(pos, data, n)) return false;
                    pos += n;
                    return true;
                  }) &&
                  leg();
  f.Close();
  if (!ok) DeleteFileLogged(pad);
  return ok;
}

void IndexFile::Bijgewerkt() {
  ++writes;
  achter_ = false;
  pending_ = false;
  if (bron_) bron_->Vergeet();
  Markeer(false);
}

bool IndexFile::SaveNowVanBron(bool dirty_arg) {
  if (DebugModus) WriteLog(alias_ + ": write");
  const std::string fresh = store::NewPath(path_);
  // Not on the path of single edits (those go through the journal): the
  // array is written whole after bulk work, a failure or a first fill, and
  // the journal's records after it build on the new file's name.
  const bool ok =
      SchrijfNaar(fresh) && store::RenameTableOver(fresh, path_) && store::FlushTableFolder(path_);
  if (!ok && platform::FileExists(fresh)) DeleteFileLogged(fresh);
  if (ok && journaal_) journaal_->Terug().MarkeerTussendoor();
  if (ok) {
    Bijgewerkt();
  } else {
    bron_->MarkeerHeel();
  }
  Markeer(dirty_arg);
  return ok;
}

bool IndexFile::SchrijfHeel(bool dirty_arg) {
  if (!direct_ || !bron_) return true;
  if (journaal_ && journaal_->HeeftRecords()) {
    IndexFile* zelf = this;
    const bool ok = journaal_->Vastleggen(std::span<IndexFile* const>(&zelf, 1));
    Markeer(dirty_arg);
    return ok;
  }
  return SaveNowVanBron(dirty_arg);
}

bool IndexFile::VervangHeel(std::span<const uint8_t> data, std::optional<uint32_t> voor,
                            bool dirty_arg) {
  if (!direct_ || defer_depth_ > 0 || !voor || !bron_ || !journaal_ || !journaal_->InBundel() ||
      data.size() % entry_size_ != 0) {
    return Save(data, dirty_arg);
  }
  IndexBron::Splice alles;
  alles.positie = 0;
  alles.weg = *voor;
  alles.erbij.assign(data.begin(), data.end());
  // In a bundle the record waits for the bundle's end, which marks the
  // array whole should it fail; one that cannot even wait is refused here.
  if (!journaal_->Voeg(slot_, entry_size_, static_cast<uint32_t>(data.size() / entry_size_),
                       std::span<const IndexBron::Splice>(&alles, 1))) {
    bron_->MarkeerHeel();
    return false;
  }
  bron_->Vergeet();
  achter_ = true;
  ++writes;
  Markeer(dirty_arg);
  return true;
}

bool IndexFile::SaveWijzigingen(bool dirty_arg) {
  if (!direct_) return true;
  if (defer_depth_ > 0) {
    pending_ = true;
    pending_dirty_ = pending_dirty_ || dirty_arg;
    return true;
  }
  if (!bron_) return false;
  if (!journaal_ || !journaal_->Bruikbaar() || bron_->Heel()) return SchrijfHeel(dirty_arg);
  const auto splices = bron_->NeemSplices();
  if (!splices.empty()) {
    if (!journaal_->Voeg(slot_, entry_size_, static_cast<uint32_t>(bron_->Aantal()), splices)) {
      // The caller puts the array back; the next write is a whole one.
      bron_->MarkeerHeel();
      return false;
    }
    achter_ = true;
    ++writes;
  }
  Markeer(dirty_arg);
  return true;
}

bool IndexFile::WriteAll(std::span<const uint8_t> data) {
  if (direct_) return true;
  const bool ok = SaveNow(data, true);
  if (ok && bron_) bron_->Vergeet();
  if (ok && has_image_) {
    // Keep the image equal to the file, so that Close writes no older state.
    image_.assign(kZeroHeader, kZeroHeader + kHeaderSize);
    image_.insert(image_.end(), data.begin(), data.end());
  }
  return ok;
}

bool IndexFile::EndDefer(std::span<const uint8_t> data) {
  if (defer_depth_ == 0 || --defer_depth_ > 0 || !pending_) return true;
  const bool dirty_arg = pending_dirty_;
  pending_ = false;
  pending_dirty_ = false;
  if (!direct_) return true;
  return bron_ ? SchrijfHeel(dirty_arg) : SaveNow(data, dirty_arg);
}

void IndexFile::Close() {
  if (!has_image_) return;
  if (!direct_) {
    store::SetTableAttributes(path_, platform::kAttrNormal);
    if (!store::WriteAndRenameOver(store::NewPath(path_), path_, nullptr, 0, image_.data(),
                                   image_.size()))
      WriteLog("Schrijven van index niet gelukt voor " + alias_);
  }
  image_.clear();
  image_.shrink_to_fit();
  has_image_ = false;
  store::SetTableAttributes(
      path_, direct_ ? platform::kAttrReadOnly : platform::kAttrArchive | platform::kAttrReadOnly);
}
