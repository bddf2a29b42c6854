// A link as the tests of links and relation queries write them.
#pragma once

#include <cstdint>

#include "model/koppeling.h"

namespace relaties_test {

inline Koppeling Link(uint32_t a, uint32_t b, int16_t soort, uint32_t relatie = 0,
                      int32_t subsoort = 0) {
  Koppeling k;
  k.personA = a;
  k.personB = b;
  k.kind = soort;
  k.relationId = relatie;
  k.subKind = subsoort;
  return k;
}

}  // namespace relaties_test
