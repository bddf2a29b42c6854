// The persons the groups window shows for the chosen groups: their union,
// the persons in every one, in exactly one, or in none of them. Sets are
// formed on person numbers and the result is sorted once in member order
// by the keys as they are now, so a stored list that a rename put out of
// order still gives the right set. Main thread only (reads the tree).
#pragma once

#include <cstdint>
#include <vector>

class Stamboom;

enum class GroepModus { Geen, Alles, Elk, EenVan, GeenVan };

// The person grid's header for the mode (kept in Dutch, as the window
// always showed it); empty for no mode.
const char* GroepModusKop(GroepModus modus);

// leden: the member lists of the chosen groups in grid order; alle: every
// person of the visible person list (mode GeenVan only). An empty member
// list takes no part. Geen and Alles both give the union.
std::vector<uint32_t> GroepPersonen(const Stamboom* boom, GroepModus modus,
                                    const std::vector<const std::vector<uint32_t>*>& leden,
                                    const std::vector<uint32_t>& alle);
