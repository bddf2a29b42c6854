// A small tree on disk for the kinship tests: persons of a given sex and
// links between them, nothing else.
#pragma once

#include <cstdint>

#include "../../tools/synthetic_family_tree.h"
#include "records/codes.h"
#include "records/huwelijk.h"
#include "records/koppeling.h"

namespace kin {

class Boom {
 public:
  Boom() : f_(0, 1, false) {}
  Stamboom& S() { return f_.Tree(); }

  uint32_t Persoon(uint8_t geslacht) {
    PERSOON_REC r;
    r.persoon.id = S().Personen().NextId();
    r.persoon.sex = geslacht;
    EXPECT_TRUE(S().AddPersoon(r));
    return r.persoon.id;
  }
  uint32_t Man() { return Persoon(kMan); }
  uint32_t Vrouw() { return Persoon(kVrouw); }

  void Link(uint32_t a, uint32_t b, int16_t soort, int32_t subsoort = 0, int32_t kwaliteit = 0,
            uint32_t relatie = 0) {
    Koppeling k;
    k.personA = a;
    k.personB = b;
    k.kind = soort;
    k.subKind = subsoort;
    k.quality = kwaliteit;
    k.relationId = relatie;
    EXPECT_TRUE(S().AddKoppeling(k));
  }
  void Ouder(uint32_t kind, uint32_t ouder, int32_t subsoort = kBiologisch, int32_t kwaliteit = 0) {
    Link(kind, ouder, kOuder, subsoort, kwaliteit);
  }
  // A relation of two partners with its record; the relation id.
  uint32_t Partners(uint32_t man, uint32_t vrouw, uint16_t vorm = kHuwelijk) {
    HUWELIJK h;
    h.relationId = ++relaties_;
    h.partner1 = man;
    h.partner2 = vrouw;
    h.form = vorm;
    EXPECT_TRUE(S().SaveHuwelijk(h));
    Link(man, vrouw, kPartner, 0, 0, h.relationId);
    return h.relationId;
  }
  // A child of a couple, both parents biological.
  uint32_t Kind(uint32_t vader, uint32_t moeder, uint8_t geslacht) {
    const uint32_t k = Persoon(geslacht);
    if (vader != 0) Ouder(k, vader);
    if (moeder != 0) Ouder(k, moeder);
    return k;
  }

 private:
  synthetic::FamilieBoom f_;
  uint32_t relaties_ = 0;
};

// Two couples per generation whose son and daughter marry the daughter and
// son of the other couple, generation after generation: every person
// reaches every founder through a number of paths that doubles per
// generation.
struct Ineengestort {
  Boom b;
  uint32_t a = 0, c = 0;
  explicit Ineengestort(int generaties) {
    uint32_t m0 = b.Man(), v0 = b.Vrouw(), m1 = b.Man(), v1 = b.Vrouw();
    for (int g = 0; g < generaties; ++g) {
      const uint32_t s0 = b.Kind(m0, v0, kMan), d0 = b.Kind(m0, v0, kVrouw);
      const uint32_t s1 = b.Kind(m1, v1, kMan), d1 = b.Kind(m1, v1, kVrouw);
      a = s0, c = d1;
      m0 = s0, v0 = d1, m1 = s1, v1 = d0;
    }
  }
};

}  // namespace kin
