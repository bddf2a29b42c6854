// The deepest pedigree of a synthetic tree: among the youngest persons (they
// stand last) the one with the most generations above, and the founder at
// the top of its longest line.
#pragma once

#include <cstdint>

#include "model/stamboom.h"

struct DiepsteLijn {
  uint32_t referentie = 0;
  uint32_t stamvader = 0;
  uint32_t diepte = 0;  // generations above the reference person
};

inline DiepsteLijn ZoekDiepsteLijn(Stamboom& b, uint32_t aantal) {
  DiepsteLijn lijn;
  for (uint32_t id = aantal; id > 0 && id + 500 > aantal; --id) {
    uint32_t generaties = 0;
    b.CountVoorgeslacht(id, 100000, generaties);
    if (generaties > lijn.diepte) {
      lijn.diepte = generaties;
      lijn.referentie = id;
    }
  }
  lijn.stamvader = lijn.referentie;
  for (;;) {
    uint32_t hoogste = 0;
    uint32_t beste = 0;
    for (const uint32_t ouder : {b.GetVader(lijn.stamvader), b.GetMoeder(lijn.stamvader)}) {
      uint32_t generaties = 0;
      if (ouder != 0) b.CountVoorgeslacht(ouder, 100000, generaties);
      if (ouder != 0 && (hoogste == 0 || generaties > beste)) {
        hoogste = ouder;
        beste = generaties;
      }
    }
    if (hoogste == 0) break;
    lijn.stamvader = hoogste;
  }
  return lijn;
}
