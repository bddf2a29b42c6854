// What the birth, death, relation and link operations ask of other parts of
// the model: the person lookup, the publication decision and the
// re-evaluation of groups after a write. Kept in one place so that each
// can be wired to its owner without touching the operations. Main thread
// only.
#pragma once

#include <cstdint>

#include "records/persoon_rec.h"

class Stamboom;

namespace relaties {

// The person after the publication filter; the empty record for an id the
// person index does not hold.
PERSOON_REC LeesPersoon(const Stamboom& boom, uint32_t persoonId);
// Whether the person is in the visible person list (the current selection).
bool IsInFilter(const Stamboom& boom, uint32_t persoonId);
// The publication decision without masking.
bool MagPubliceren(Stamboom& boom, uint32_t persoonId);
// The preference that shows the names of persons who may not be published.
bool ToonNamenVanVerborgen();

// Re-evaluates the person's rule-based groups after one of the person's
// records changed.
void HerberekenGroepenVoor(Stamboom& boom, uint32_t persoonId);
// The same after a link of the person changed; true when a group changed
// or was flagged.
bool HerberekenGroepenVan(Stamboom& boom, uint32_t persoonId);
// Shows changed groups in the groups window when it is open.
void VernieuwGroepenVenster();

}  // namespace relaties
