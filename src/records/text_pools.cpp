/*
 * Finds a pool's slot in kPools by linear search on its number and derives the case rule for an
 * empty pool.
 */
#include "records/text_pools.h"

size_t PoolSlot(int nummer) {
  for (size_t slot = 0; slot < kPools.size(); ++slot) {
    if (kPools[slot].nummer == nummer) return slot;
  }
  return kAantalPools;
}

bool StandaardHoofdlettergevoelig(int nummer) {
  // Must precede the lookup: kPools lists the surname pool as case-sensitive.
  if (nummer == kPoolAchternaam) return false;
  if (nummer == kPoolVoorvoegsel) return true;
  const size_t slot = PoolSlot(nummer);
  return slot < kAantalPools && kPools[slot].hoofdlettergevoelig;
}
