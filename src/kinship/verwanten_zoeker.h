// The relatives search of a relatives group (groups/verwanten_uitbreiding.h):
// a relatives run of its own, waited for while the main thread keeps
// serving its slices, and stopped when the caller's stop is seen.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class Stamboom;

bool ZoekVerwanten(Stamboom& boom, uint32_t persoon, int graad, std::vector<uint32_t>& ids,
                   const std::function<bool()>& gestopt);
