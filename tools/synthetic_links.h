// A synthetic population for the benchmarks of the relation queries: n
// persons in families over many generations, with their partner relations
// and their links (each with its mirror, sorted as the tree keeps them).
// Founders marry among themselves; every couple in turn gets one to four
// children, who marry within the pool of unmarried persons of the other
// sex. The same seed gives the same population. Header-only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include "app/datum.h"
#include "model/codes.h"
#include "model/huwelijk.h"
#include "model/koppeling.h"
#include "model/persoon_rec.h"
#include "model/record_indexes.h"

namespace synthetic {

struct Populatie {
  std::vector<PERSOON_REC> personen;  // ids 1..n
  std::vector<HUWELIJK> relaties;  // relation ids 1..
  std::vector<Koppeling> koppelingen;  // mirrors included, in link order
};

class Toeval {
 public:
  explicit Toeval(uint64_t seed) : s_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
  uint32_t Volgende(uint32_t n) {
    s_ = s_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>((s_ >> 33) % n);
  }

 private:
  uint64_t s_;
};

inline Koppeling Link(uint32_t a, uint32_t b, int16_t soort, uint32_t relatie) {
  Koppeling k;
  k.personA = a;
  k.personB = b;
  k.kind = soort;
  k.relationId = relatie;
  return k;
}

inline Populatie MaakPopulatie(uint32_t n, uint64_t seed = 1) {
  Populatie p;
  Toeval toeval(seed);
  const auto nieuw = [&](uint8_t geslacht, uint32_t jaar) {
    PERSOON_REC r;
    r.persoon.id = static_cast<uint32_t>(p.personen.size() + 1);
    r.persoon.sex = geslacht;
    r.persoon.birthDate = Datum::Maak(static_cast<int>(jaar + toeval.Volgende(10)),
                                      static_cast<int>(1 + toeval.Volgende(12)),
                                      static_cast<int>(1 + toeval.Volgende(28)))
                              .GetWaarde();
    p.personen.push_back(r);
    return r.persoon.id;
  };
  struct Paar {
    uint32_t vader;
    uint32_t moeder;
    uint32_t relatie;
    uint32_t jaar;
  };
  std::vector<Paar> paren;
  const auto trouw = [&](uint32_t man, uint32_t vrouw, uint32_t jaar) {
    HUWELIJK h;
    h.partner1 = man;
    h.partner2 = vrouw;
    h.relationId = static_cast<uint32_t>(p.relaties.size() + 1);
    h.form = static_cast<uint16_t>(toeval.Volgende(4));
    h.civilDate = Datum::Maak(static_cast<int>(jaar + 20 + toeval.Volgende(10)), 6, 1).GetWaarde();
    p.relaties.push_back(h);
    Koppeling k = Link(man, vrouw, kPartner, h.relationId);
    k.position = 1;
    p.koppelingen.push_back(k);
    p.koppelingen.push_back(k.Spiegel());
    paren.push_back({man, vrouw, h.relationId, jaar + 25});
  };
  const uint32_t stichters = std::max<uint32_t>(2, n / 50) & ~1u;
  for (uint32_t i = 0; i < stichters && p.personen.size() + 2 <= n; i += 2) {
    const uint32_t man = nieuw(kMan, 1500);
    const uint32_t vrouw = nieuw(kVrouw, 1500);
    trouw(man, vrouw, 1500);
  }
  std::deque<uint32_t> mannen;
  std::deque<uint32_t> vrouwen;
  for (size_t i = 0; i < paren.size() && p.personen.size() < n; ++i) {
    const Paar ouders = paren[i];
    const uint32_t aantal = 1 + toeval.Volgende(4);
    for (uint32_t c = 0; c < aantal && p.personen.size() < n; ++c) {
      const uint8_t geslacht = toeval.Volgende(2) == 0 ? kVrouw : kMan;
      const uint32_t kind = nieuw(geslacht, ouders.jaar);
      for (uint32_t ouder : {ouders.vader, ouders.moeder}) {
        Koppeling k = Link(kind, ouder, kOuder, ouders.relatie);
        k.position = c + 1;
        p.koppelingen.push_back(k);
        p.koppelingen.push_back(k.Spiegel());
      }
      (geslacht == kMan ? mannen : vrouwen).push_back(kind);
    }
    // Most children marry; the one who does not stays without partner.
    while (!mannen.empty() && !vrouwen.empty() && toeval.Volgende(10) != 0) {
      trouw(mannen.front(), vrouwen.front(), ouders.jaar);
      mannen.pop_front();
      vrouwen.pop_front();
    }
  }
  std::sort(p.koppelingen.begin(), p.koppelingen.end(),
            [](const Koppeling& a, const Koppeling& b) { return CompareKoppeling(a, b) < 0; });
  return p;
}

}  // namespace synthetic
