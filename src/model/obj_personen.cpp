/*
 * Keeps an ordered list of ids beside a map of records. Add, Clear and RemoveIf change both
 * together, so each listed id has its record, while Sort reorders only the ids.
 */
#include "model/obj_personen.h"

#include <algorithm>

void objPersonen::Clear() {
  ids_.clear();
  personen_.clear();
}

void objPersonen::Add(const PERSOON_REC& persoon) {
  const uint32_t id = persoon.persoon.id;
  if (id == 0) return;
  // The flag is true only for a new id, so no id is listed twice.
  if (personen_.insert_or_assign(id, persoon).second) ids_.push_back(id);
}

const PERSOON_REC& objPersonen::Get(size_t i) const {
  return i < ids_.size() ? GetPersoon(ids_[i]) : leeg_;
}

const PERSOON_REC& objPersonen::GetPersoon(uint32_t id) const {
  const auto it = personen_.find(id);
  return it == personen_.end() ? leeg_ : it->second;
}

void objPersonen::Sort(const std::function<bool(uint32_t, uint32_t)>& voor) {
  std::stable_sort(ids_.begin(), ids_.end(), voor);
}

void objPersonen::RemoveIf(const std::function<bool(const PERSOON_REC&)>& weg) {
  std::erase_if(ids_, [&](uint32_t id) {
    // A listed id is always found, so the iterator needs no check.
    const auto it = personen_.find(id);
    if (!weg(it->second)) return false;
    personen_.erase(it);
    return true;
  });
}
