// The publication (privacy) filter: whether a person's data may leave the
// program, with the reason written into the person's record, and the masked
// form of a person that may not. The rules work on what a PublicatieBron
// tells them of the person's other records, so that the tree (stamboom
// _publicatie.cpp) and the tests each give their own. GeenPrivacycontrole
// is the calling thread's own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/datum.h"
#include "records/persoon_rec.h"

// The privacy settings the filter reads.
struct PrivacyInstellingen {
  bool actief = true;  // "Actief"
  int32_t jarenGeboorte = 100;
  int32_t jarenRelatie = 75;
  int32_t jarenOverlijden = 0;
  // The masking mode as four flags, tested in this order.
  bool uitsluiten = true;   // "Persoon uitsluiten"
  bool alleenNaam = false;  // "Toon alleen voor- en achternaam"
  bool aanduiding = false;  // "Toon aanduiding"
  bool rapport = false;     // "Rapport bepaalt te tonen gegevens"

  // The values of the live settings (Configuratie).
  static PrivacyInstellingen UitConfiguratie();
};

// Sets GeenPrivacycontrole for the life of the scope and puts the previous
// value back at its end, also when an exception leaves it, so that no
// early return, throw or nested use can leave the filter switched off (or
// on) for the rest of the program. The calling thread's switch only.
class PrivacycontroleScope {
 public:
  explicit PrivacycontroleScope(uint8_t geenControle);
  ~PrivacycontroleScope();
  PrivacycontroleScope(const PrivacycontroleScope&) = delete;
  PrivacycontroleScope& operator=(const PrivacycontroleScope&) = delete;

 private:
  uint8_t vorige_;
};

// What the rules read of a person besides its own record. Each answer is
// asked for only when a rule needs it.
class PublicatieBron {
 public:
  virtual ~PublicatieBron() = default;
  // The registration date of the person's death (birth) record, 0 when none.
  virtual Datum OverlijdenAangifte(uint32_t persoonId) = 0;
  virtual Datum GeboorteAangifte(uint32_t persoonId) = 0;
  // The relation date (civil, else church, else banns) of each of the
  // person's partner relations.
  virtual std::vector<Datum> RelatieDatums(const PERSOON_REC& persoon) = 0;
  // For each fact in date order its from date, or its until date when the
  // from date is 0.
  virtual std::vector<Datum> FeitDatums(uint32_t persoonId) = 0;
  // The date of each event the person witnessed.
  virtual std::vector<Datum> GetuigenisDatums(uint32_t persoonId) = 0;
  // Generations of descendants, at most diepte.
  virtual uint32_t Nageslacht(uint32_t persoonId, uint32_t diepte) = 0;
};

// The year by which the filter counts: DatumJaarMetTeken, and 0 for a date
// whose year was left out.
int PublicatieJaar(Datum datum);

// The rules. True when the person may be published; the reason is stored
// in persoon.publicatieReden. With masken set a person that may not be
// published is masked in place (and the mask decides the result).
// geenControle is the value of GeenPrivacycontrole to obey, nuJaar the
// current year.
bool EvalueerPublicatie(PERSOON_REC& persoon, bool masken, const PrivacyInstellingen& instellingen,
                        int nuJaar, uint8_t geenControle, PublicatieBron& bron);

// Makes every lookup of the tree's person index (Personen::GetPersoon) pass
// the filter with masking.
class Personen;
class Stamboom;
void KoppelPublicatieFilter(Stamboom& boom);
// The person index of a tree, with the filter on its lookups.
std::shared_ptr<Personen> MaakPersonenIndex(Stamboom& boom);

// Masks the person by the first masking flag that is set; the result of the
// evaluation (true for the modes that keep a person to show).
bool MaskPersoonMet(PERSOON_REC& persoon, const PrivacyInstellingen& instellingen);
