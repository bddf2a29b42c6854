#include "store/koppel_lijst.h"

#include <algorithm>

#include "app/exception.h"
#include "app/file_utils.h"
#include "platform/endian.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"

size_t Koppel::Add(uint32_t persoonId) {
  const auto it =
      std::lower_bound(ids_.begin(), ids_.end(), persoonId,
                       [this](uint32_t a, uint32_t b) { return ComparePersonen(boom_, a, b); });
  if (it != ids_.end() && *it == persoonId) return static_cast<size_t>(it - ids_.begin());
  // An id that the order places elsewhere may still be present (a person
  // whose names changed since the list was sorted): never twice.
  const auto al = std::find(ids_.begin(), ids_.end(), persoonId);
  if (al != ids_.end()) return static_cast<size_t>(al - ids_.begin());
  const auto nieuw = ids_.insert(it, persoonId);
  return static_cast<size_t>(nieuw - ids_.begin());
}

void Koppel::Delete(uint32_t persoonId) {
  const auto it = std::find(ids_.begin(), ids_.end(), persoonId);
  if (it != ids_.end()) ids_.erase(it);
}

bool KoppelLijst::CreateFile(const std::string& path) {
  if (platform::FileExists(path) || platform::DirectoryExists(path)) return false;
  platform::RawFile f;
  if (!f.Open(path, platform::FileMode::Create)) return false;
  f.Close();
  return SetFileAttributesLogged(path, platform::kAttrReadOnly);
}

void KoppelLijst::Load() {
  std::string bytes;
  if (path_.empty() || !platform::ReadWholeFile(path_, bytes)) {
    throw Exception("Groepbestand niet gevonden");
  }
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t grootte = bytes.size();
  std::vector<std::unique_ptr<Koppel>> gelezen;
  size_t pos = 0;
  while (pos < grootte) {
    if (grootte - pos < 12 || platform::GetLe32(p + pos) != kMagic) {
      throw Exception("Groepbestand corrupt");
    }
    const uint32_t groepId = platform::GetLe32(p + pos + 4);
    const uint32_t n = platform::GetLe32(p + pos + 8);
    pos += 12;
    if ((grootte - pos) / 4 < n) throw Exception("Groepbestand corrupt");
    auto koppel = std::make_unique<Koppel>(boom_, groepId);
    koppel->Ids().resize(n);
    for (uint32_t i = 0; i < n; ++i) koppel->Ids()[i] = platform::GetLe32(p + pos + 4 * i);
    pos += 4 * static_cast<size_t>(n);
    gelezen.push_back(std::move(koppel));
  }
  for (auto& k : gelezen) groepen_.push_back(std::move(k));
}

std::vector<uint8_t> KoppelLijst::Bytes() const {
  std::vector<uint8_t> uit;
  for (const auto& k : groepen_) {
    const size_t begin = uit.size();
    uit.resize(begin + 12 + 4 * k->Ids().size());
    uint8_t* p = uit.data() + begin;
    platform::PutLe32(p, kMagic);
    platform::PutLe32(p + 4, k->GroepId());
    platform::PutLe32(p + 8, static_cast<uint32_t>(k->Ids().size()));
    for (size_t i = 0; i < k->Ids().size(); ++i) platform::PutLe32(p + 12 + 4 * i, k->Ids()[i]);
  }
  return uit;
}

void KoppelLijst::Save() {
  if (path_.empty()) throw Exception("Groepbestand niet gevonden");
  const std::vector<uint8_t> bytes = Bytes();
  if (platform::FileExists(path_)) SetFileAttributesLogged(path_, platform::kAttrNormal);
  const bool goed = platform::WriteWholeFileAtomic(path_, bytes.data(), bytes.size());
  // A written list carries the archive mark: a later run tells from it that
  // the work folder holds changes that were never saved.
  SetFileAttributesLogged(path_, gewijzigd ? platform::kAttrReadOnly | platform::kAttrArchive
                                           : platform::kAttrReadOnly);
  if (!goed) throw Exception("Groepbestand niet gevonden");
}

void KoppelLijst::Clear() {
  groepen_.clear();
  path_.clear();
  gewijzigd = false;
}

void KoppelLijst::Delete(uint32_t groepId) {
  const auto it = std::find_if(groepen_.begin(), groepen_.end(),
                               [groepId](const auto& k) { return k->GroepId() == groepId; });
  if (it == groepen_.end()) return;
  groepen_.erase(it);
  gewijzigd = true;
  Save();
}

Koppel& KoppelLijst::Nieuw(uint32_t groepId) {
  groepen_.push_back(std::make_unique<Koppel>(boom_, groepId));
  return *groepen_.back();
}

const Koppel& KoppelLijst::Find(uint32_t groepId) const {
  for (const auto& k : groepen_) {
    if (k->GroepId() == groepId) return *k;
  }
  return leeg_;
}

Koppel* KoppelLijst::FindVoorWijziging(uint32_t groepId) {
  for (const auto& k : groepen_) {
    if (k->GroepId() == groepId) return k.get();
  }
  return nullptr;
}

bool KoppelLijst::HasPersoon(uint32_t persoonId, uint32_t groepId) const {
  const auto& ids = Find(groepId).Ids();
  return std::find(ids.begin(), ids.end(), persoonId) != ids.end();
}
