// A kinship line between a person and the reference person, as the kinship
// subsystem computes it and as every PERSOON_REC caches it twice.
#pragma once

#include <cstdint>
#include <string>

struct KinCode {
  uint64_t K_A = 0;        // common ancestor's number seen from the reference person
  uint64_t K_B = 0;        // the same ancestor seen from the person
  uint32_t certainty = 0;  // kinship degree: the weakest link quality on the path
  uint8_t full = 0;        // flag: the woman's line of a couple whose husband's line also counts
  int32_t width = 0;       // digits K_B is padded to in the code text; 0 until computed

  bool operator==(const KinCode&) const = default;

  // The code text: K_A, then "." and K_B padded with zeros to the width
  // (two digits while the width is 0) unless K_B is 0 or 1; metPartner adds
  // the partner's code of a full line. Defined with the kinship computation
  // (kinship/kin_code_tekst.cpp).
  std::string GetTekst(bool metPartner) const;
  // (1/2) to the power of the line's degree: the share of the line in the
  // coefficient of relationship. Also defined with the kinship computation.
  double Coefficient() const;
};
