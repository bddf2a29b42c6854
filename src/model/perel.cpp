/*
 * Bisects a list of related persons on person id for lookup and sorted insertion; once the list is
 * sorted in another order, none of these answers hold.
 */
#include "model/perel.h"

#include <algorithm>

namespace {

auto OndergrensVan(const std::vector<PEREL>& items, uint32_t id) {
  return std::lower_bound(items.begin(), items.end(), id,
                          [](const PEREL& e, uint32_t v) { return e.PersoonId() < v; });
}

}  // namespace

bool PERSOON_RELATIE::BevatId(uint32_t persoonId) const {
  const auto it = OndergrensVan(items, persoonId);
  return it != items.end() && it->PersoonId() == persoonId;
}

bool PERSOON_RELATIE::Bevat(const PEREL& entry) const { return BevatId(entry.PersoonId()); }

void PERSOON_RELATIE::VoegGesorteerdToe(const PEREL& entry) {
  // With ids 3, 5, 5 a new 5 lands at position 1, ahead of its equals.
  items.insert(OndergrensVan(items, entry.PersoonId()), entry);
}

size_t PERSOON_RELATIE::Zoek(uint32_t persoonId) const {
  const auto it = OndergrensVan(items, persoonId);
  // The bound can be a higher id: in 3, 7 a search for 5 stops at 7.
  if (it == items.end() || it->PersoonId() != persoonId) return items.size();
  return static_cast<size_t>(it - items.begin());
}
