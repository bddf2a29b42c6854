/*
 * Keeps the ids to hide in uitgesloten_ and rebuilds the visible list from all persons, so an
 * earlier exclusion does not linger.
 */
#include <unordered_set>

#include "model/personen.h"
#include "model/stamboom.h"

void Stamboom::ExcludePersonen(const std::map<uint32_t, PERSOON_REC*>& een,
                               const std::map<uint32_t, PERSOON_REC*>& twee) {
  uitgesloten_.clear();
  for (const auto* kaart : {&een, &twee}) {
    for (const auto& [id, rec] : *kaart) uitgesloten_.insert(id);
  }
  ToonKiesbarePersonen();
}

void Stamboom::ToonKiesbarePersonen() {
  // The word class is needed: the member function Personen() hides the type's name here.
  class Personen& personen = Personen();
  if (uitgesloten_.empty()) {
    personen.ToonAlle();
    return;
  }
  // One pass over the list: a person with many descendants hides them all.
  std::unordered_set<const PERSOON*> weg;
  for (const uint32_t id : uitgesloten_) {
    // An id that finds no person is skipped.
    if (const PERSOON* p = personen.FindPersoon(id)) weg.insert(p);
  }
  PersonenFilter lijst(personen.Vergelijker());
  lijst.CopyFrom(personen.Alle());
  lijst.RemoveAll(weg, 0);
  personen.ZetZichtbaar(lijst);
}
