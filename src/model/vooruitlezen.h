// Reading ahead for a pass over many persons out of id order (an export):
// the records the next persons need are loaded into the cache while the
// current one is written, instead of each lookup waiting for memory.
// Nothing is changed; a hint that was not needed costs a few loads.
#pragma once

#include <cstdint>

class Stamboom;

// The person's records in three steps, each a while before the next on the
// same person and the last a while before the person is read: 0 the places
// in the tables and indexes, 1 the person, its links and its birth and death
// records, 2 its relatives and relation records.
void Vooruitlezen(Stamboom& boom, uint32_t persoonId, int stap);
