// A link as the tests of links and relation queries write them.
#pragma once

#include <cstdint>

#include "model/publicatie_filter.h"
#include "records/koppeling.h"
#include "settings/configuratie.h"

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

// Switches the publication filter on for the life of the scope, with the
// periods of new settings (100 years after birth, 75 after a relation) and
// the masking mode "Persoon uitsluiten" or, with alleenNaam, "Toon alleen voor-
// en achternaam" (which also shows the ids of hidden relations).
class PublicatieAan {
 public:
  explicit PublicatieAan(bool alleenNaam) : vorig_(Configuratie.Voorkeur), controle_(0) {
    VOORKEUR_REC& v = Configuratie.Voorkeur;
    v.PrivacyfilterAan = 1;
    v.PrivacyJaren[0] = 100;  // birth
    v.PrivacyJaren[1] = 75;   // relation
    v.PrivacyJaren[2] = 0;    // death
    v.PrivacyUitsluiten = alleenNaam ? 0 : 1;
    v.PrivacyAlleenNaam = alleenNaam ? 1 : 0;
    v.PrivacyAanduiding = 0;
    v.PrivacyRapport = 0;
  }
  ~PublicatieAan() { Configuratie.Voorkeur = vorig_; }
  PublicatieAan(const PublicatieAan&) = delete;
  PublicatieAan& operator=(const PublicatieAan&) = delete;

 private:
  VOORKEUR_REC vorig_;
  PrivacycontroleScope controle_;
};

}  // namespace relaties_test
