// A person as the program passes it, by value: the stored record with the
// fields it has only in memory. Its operations live with the person
// helpers; this is the data.
#pragma once

#include <cstdint>
#include <string>

#include "records/kin_code.h"
#include "records/persoon.h"

// The affinity cache, copied as a whole.
struct Aanverwantschap {
  uint32_t woord1[3] = {0, 0, 0};
  int16_t waarde = 0;
  uint32_t graad = 0;
  uint32_t woord2[3] = {0, 0, 0};

  bool operator==(const Aanverwantschap&) const = default;
};

// The fields of a person that live only in memory: the cached kinship to
// the reference person, the kinship text and the reason of the last
// publication decision. The person index keeps them beside the stored
// records, for the persons that have any set.
struct PersoonGeheugen {
  KinCode lijn1;
  KinCode lijn2;
  // Relative to the reference person: -1 itself, -2 and below its
  // ancestors, above 0 its descendants, 0 none.
  int64_t kwartiernummer = 0;
  uint8_t verwantschapStatus = 0;  // 0 other, 1 itself, 2 ancestor, 3 descendant
  Aanverwantschap aanverwantschap;
  std::string verwantschapTekst;
  std::string publicatieReden;

  bool operator==(const PersoonGeheugen&) const = default;
};

// Default-constructed it is the empty person that lookups return for an id no
// person has: id 0, burial kind 1, sex 2, every other number zero.
struct PERSOON_REC : PersoonGeheugen {
  PERSOON persoon;
};
