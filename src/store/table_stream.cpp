#include "store/table_stream.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "app/exception.h"
#include "app/log.h"
#include "platform/file_attributes.h"
#include "store/index_journaal.h"
#include "store/side_files.h"
#include "store/terug_log.h"

namespace store {

void TableStream::Open(StreamMode mode, bool direct, bool realdirty, const std::string& path,
                       const std::string& alias) {
  // A memory image serves until it is released, also after the owner chose
  // direct mode: dropping it here would lose its changes.
  if (kind_ == Kind::Memory) return;
  if (kind_ == Kind::File && direct && mode_ == mode) return;
  if (kind_ == Kind::File && direct && schrijfbaar_) {
    // Back to reading through the handle that wrote: only the marks change.
    if (mode == StreamMode::Read)
      SetTableAttributes(path, realdirty ? platform::kAttrArchive | platform::kAttrReadOnly
                                         : platform::kAttrReadOnly);
    mode_ = mode;
    return;
  }
  Release();
  if (!direct) {
    if (!ReadFileBytes(path, image_)) throw Exception("Kan bestand " + alias + " niet openen");
    kind_ = Kind::Memory;
    return;
  }
  if (mode == StreamMode::Write)
    SetTableAttributes(path, platform::kAttrNormal);
  else if (realdirty)
    SetTableAttributes(path, platform::kAttrArchive | platform::kAttrReadOnly);
  else
    SetTableAttributes(path, platform::kAttrReadOnly);
  const auto file_mode =
      mode == StreamMode::Write ? platform::FileMode::ReadWrite : platform::FileMode::Read;
  if (!file_.Open(path, file_mode)) throw Exception("Kan bestand " + alias + " niet openen");
  kind_ = Kind::File;
  path_ = path;
  mode_ = mode;
  schrijfbaar_ = mode == StreamMode::Write;
}

void TableStream::Release(bool merk) {
  // Whoever drops the file may rewrite it whole: its bytes in the journal
  // are done with.
  if (merk && journaal_ && kind_ == Kind::File && schrijfbaar_ && journaal_->HeeftData(path_))
    journaal_->DataVastgelegd(path_);
  file_.Close();
  schrijfbaar_ = false;
  image_.clear();
  image_.shrink_to_fit();
  voor_ = 0;
  unwritten_ = false;
  kind_ = Kind::None;
  mode_ = StreamMode::Read;
}

void TableStream::NeemBeeld(Beeld&& bytes) {
  Release(false);
  image_ = std::move(bytes);
  unwritten_ = true;
  kind_ = Kind::Memory;
}

int64_t TableStream::Size() const {
  switch (kind_) {
    case Kind::File:
      return file_.Size();
    case Kind::Memory:
      return static_cast<int64_t>(voor_ + image_.size());
    case Kind::None:
      break;
  }
  return -1;
}

bool TableStream::ReadAt(uint64_t offset, void* buffer, size_t n) {
  if (kind_ == Kind::File) return file_.ReadAt(offset, buffer, n) == static_cast<int64_t>(n);
  if (kind_ != Kind::Memory || offset < voor_) return false;
  offset -= voor_;
  if (offset > image_.size() || n > image_.size() - offset) return false;
  if (n > 0) std::memcpy(buffer, image_.data() + offset, n);
  return true;
}

bool TableStream::WriteAt(uint64_t offset, const void* buffer, size_t n) {
  if (kind_ == Kind::File) {
    // A change outside an edit (a group renamed, a text respelled) is an
    // edit of its own: it goes to the journal with one flush, together with
    // the bytes that wait there, before it returns. Bytes past the end are
    // reached only through a later write (a text through the record that
    // names it), which takes them along: they wait.
    // Should its end not reach the disk, the write is undone and refused.
    std::optional<IndexJournaal::Bundel> eigen;
    if (journaal_ && journaal_->BuitenBewerking() &&
        offset < static_cast<uint64_t>(std::max<int64_t>(file_.Size(), 0))) {
      eigen.emplace(*journaal_, true);
    }
    NoteerTerug(offset, n);
    if (!file_.WriteAt(offset, buffer, n)) {
      if (eigen) eigen->ZetTerug();
      return false;
    }
    if (journaal_) journaal_->VoegData(path_, offset, buffer, n);
    return !eigen || eigen->Einde();
  }
  if (kind_ != Kind::Memory || offset < voor_) return false;
  // An image is not put back byte for byte: an edit that writes one is not
  // put back at all.
  if (TerugLog* log = BewerkingsLog()) log->Onvolledig();
  offset -= voor_;
  unwritten_ = true;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  // An append (the common case) is copied once, without zero fill first.
  if (offset == image_.size()) {
    image_.insert(image_.end(), bytes, bytes + n);
    return true;
  }
  if (offset + n > image_.size()) image_.resize(offset + n);
  if (n > 0) std::memcpy(image_.data() + offset, bytes, n);
  return true;
}

TerugLog* TableStream::BewerkingsLog() const {
  if (journaal_ == nullptr || !journaal_->Terug().Volledig()) return nullptr;
  return &journaal_->Terug();
}

void TableStream::NoteerTerug(uint64_t offset, size_t n) {
  TerugLog* log = BewerkingsLog();
  if (log == nullptr) return;
  const int64_t grootte = file_.Size();
  std::vector<uint8_t> oud;
  if (grootte >= 0 && offset < static_cast<uint64_t>(grootte)) {
    oud.resize(static_cast<size_t>(std::min<uint64_t>(n, static_cast<uint64_t>(grootte) - offset)));
  }
  if (grootte < 0 || (!oud.empty() && file_.ReadAt(offset, oud.data(), oud.size()) !=
                                          static_cast<int64_t>(oud.size()))) {
    log->Onvolledig();
    return;
  }
  const auto eind = static_cast<uint64_t>(grootte);
  const bool groeit = offset + n > eind;
  const size_t bytes = oud.size();
  // In place the old bytes need no new blocks, and a cut none at all: a
  // full disk takes both.
  log->Noteer(
      [this, offset, eind, groeit, oud = std::move(oud)] {
        platform::RawFile eigen;
        platform::RawFile* f = &file_;
        if (kind_ != Kind::File || !schrijfbaar_) {
          SetTableAttributes(path_, platform::kAttrNormal);
          if (!eigen.Open(path_, platform::FileMode::ReadWrite)) {
            WriteLog("Tabel niet teruggezet: " + path_);
            return;
          }
          f = &eigen;
        }
        bool goed = oud.empty() || f->WriteAt(offset, oud.data(), oud.size());
        if (groeit && f->Size() > static_cast<int64_t>(eind)) goed = f->Truncate(eind) && goed;
        goed = f->Flush() && goed;
        if (!goed) WriteLog("Tabel niet teruggezet: " + path_);
      },
      bytes);
}

void TableStream::LaatGaanTot(uint64_t tot) {
  if (kind_ != Kind::Memory || tot <= voor_) return;
  const size_t weg = static_cast<size_t>(std::min<uint64_t>(tot - voor_, image_.size()));
  image_.erase(image_.begin(), image_.begin() + static_cast<std::ptrdiff_t>(weg));
  voor_ += weg;
}

void TableStream::Terug() {
  if (kind_ != Kind::Memory || voor_ == 0) return;
  Beeld heel(static_cast<size_t>(voor_) + image_.size());
  std::copy(image_.begin(), image_.end(), heel.begin() + static_cast<std::ptrdiff_t>(voor_));
  image_.swap(heel);
  voor_ = 0;
}

namespace {

template <class Bytes>
bool LeesBestand(const std::string& path, Bytes& out) {
  platform::RawFile f;
  if (!f.Open(path, platform::FileMode::Read)) return false;
  const int64_t size = f.Size();
  if (size < 0) return false;
  out.resize(static_cast<size_t>(size));
  return f.ReadAt(0, out.data(), out.size()) == size;
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out) {
  return LeesBestand(path, out);
}

bool ReadFileBytes(const std::string& path, Beeld& out) { return LeesBestand(path, out); }

}  // namespace store
