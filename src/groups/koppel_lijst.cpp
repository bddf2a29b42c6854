/*
 * Keeps one list of person ids per group, held in rising id order, together with the name of the
 * file behind it. Lookups by group scan the lists in turn. Load throws when the file cannot be
 * opened.
 */
#include "groups/koppel_lijst.h"

#include <algorithm>

#include "app/exception.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"

void Koppel::Add(uint32_t persoonId) {
  // The binary search needs sorted ids, so the insert goes exactly where it points: adding 5 to
  // {3, 9} lands before 9, and adding 9 again changes nothing.
  const auto it = std::lower_bound(ids_.begin(), ids_.end(), persoonId);
  if (it == ids_.end() || *it != persoonId) ids_.insert(it, persoonId);
}

void Koppel::Delete(uint32_t persoonId) {
  const auto it = std::find(ids_.begin(), ids_.end(), persoonId);
  if (it != ids_.end()) ids_.erase(it);
}

bool KoppelLijst::CreateFile(const std::string& path) {
  if (platform::FileExists(path)) return false;
  platform::RawFile f;
  if (!f.Open(path, platform::FileMode::Create)) return false;
  f.Close();
  return platform::SetFileAttributes(path, platform::kAttrReadOnly);
}

void KoppelLijst::Load() {
  platform::RawFile f;
  if (!f.Open(path_, platform::FileMode::Read)) throw Exception("Groepbestand niet gevonden");
  // The member lists are read by the groups subsystem; until then the file is
  // left as it is, so that a save packs it unchanged.
  groepen_.clear();
}

void KoppelLijst::Clear() {
  groepen_.clear();
  path_.clear();
  gewijzigd = false;
}

const Koppel& KoppelLijst::Find(uint32_t groepId) const {
  for (const auto& k : groepen_) {
    if (k->GroepId() == groepId) return *k;
  }
  // The shared empty member gives an unknown group a valid reference, so HasPersoon needs no
  // separate check.
  return leeg_;
}

bool KoppelLijst::HasPersoon(uint32_t persoonId, uint32_t groepId) const {
  const auto& ids = Find(groepId).Ids();
  return std::find(ids.begin(), ids.end(), persoonId) != ids.end();
}
