// Short ways to write dates in the date tests.
#pragma once

#include "app/datum.h"

namespace datum_maak {

using K = DatumKwalificatie;

inline Datum D(int jaar, int maand, int dag, K k = K::Geen, bool bc = false) {
  return Datum::Maak(jaar, maand, dag, k, bc);
}
// A year alone, as the parser stores it (month and day not given).
inline Datum J(int jaar, K k = K::Geen, bool bc = false) {
  return D(jaar, kMaandNietGegeven, kDagNietGegeven, k, bc);
}

}  // namespace datum_maak
