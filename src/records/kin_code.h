// A kinship line between a person and the reference person, as the kinship
// subsystem computes it and as every PERSOON_REC caches it twice.
#pragma once

#include <cstdint>

struct KinCode {
  uint64_t K_A = 0;        // common ancestor's number seen from the reference person
  uint64_t K_B = 0;        // the same ancestor seen from the person
  uint32_t certainty = 0;  // kinship degree: the weakest link quality on the path
  uint8_t full = 0;        // flag: the woman's line of a couple whose husband's line also counts
  int32_t width = 0;       // digits K_B is padded to in the code text; 0 until computed

  bool operator==(const KinCode&) const = default;
};
