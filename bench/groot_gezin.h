// A synthetic tree with one man of kPartners partners and kKinderen children
// (each of one of the partners), beside an ordinary person with parents and
// a partner from the middle of the tree. One tree per size, made when a
// benchmark first asks for it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "app/datum.h"
#include "describe/person_complete.h"
#include "model/bulk_toevoegen.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/huwelijk.h"
#include "synthetic_family_tree.h"

// Builds its family on top of a generated tree and aborts the process when a step fails, so a
// benchmark never measures a half-built tree. The constructor adds the persons and marriages, then
// stores the links in one call, and only after the bulk block looks up the ordinary person. Gezin
// hands the same tree to each caller asking for that size, so changes made by one benchmark stay
// visible to the next.
constexpr int kPartners = 10;
constexpr int kKinderen = 60;

class GrootGezin {
 public:
  explicit GrootGezin(uint32_t personen) : familie_(personen) {
    if (!familie_.IsOpen()) std::abort();
    Stamboom& b = familie_.Tree();
    {
      BulkToevoegen bulk(b);
      ouder_ = Voeg(kMan, 1900);
      // Relies on a non-empty index whose last entry has the highest id. The ten marriages take
      // consecutive ids from here, which lets the children's loop compute them again.
      const uint32_t eersteRelatie = b.huwelijkIndex.back().relationId + 1;
      std::vector<uint32_t> partners;
      std::vector<Koppeling> koppelingen;
      for (int i = 0; i < kPartners; ++i) {
        partners.push_back(Voeg(kVrouw, 1902 + i));
        HUWELIJK h;
        h.relationId = eersteRelatie + static_cast<uint32_t>(i);
        h.partner1 = ouder_;
        h.partner2 = partners.back();
        h.civilDate = Datum::Maak(1925 + i, 5, 1).GetWaarde();
        if (!b.SaveHuwelijk(h)) std::abort();
        koppelingen.push_back(Link(ouder_, partners.back(), kPartner, h.relationId));
      }
      for (int i = 0; i < kKinderen; ++i) {
        const uint32_t kind = Voeg(i % 2 == 0 ? kMan : kVrouw, 1926 + i / 3);
        // Child 23 goes to partner 3 and relation eersteRelatie + 3, the marriage of that same
        // partner; each partner gets six children.
        const uint32_t relatie = eersteRelatie + static_cast<uint32_t>(i % kPartners);
        koppelingen.push_back(Link(kind, ouder_, kOuder, relatie));
        koppelingen.push_back(Link(kind, partners[i % kPartners], kOuder, relatie));
      }
      // 130 links in all: 10 between partners and two for each of the 60 children.
      if (!b.AddKoppelingen(koppelingen) || !bulk.Finish()) std::abort();
    }
    const auto& alle = b.Personen().Alle();
    // Zero doubles as "not found yet", so the search stops at the first match.
    for (size_t i = alle.size() / 2; i < alle.size() && gewoon_ == 0; ++i) {
      PersonComplete p(&b, alle[i]->id, true);
      if (!p.ouders.empty() && !p.partners.empty()) gewoon_ = p.persoonId;
    }
    if (gewoon_ == 0) std::abort();
  }

  Stamboom& Boom() { return familie_.Tree(); }
  uint32_t Ouder() const { return ouder_; }
  uint32_t Gewoon() const { return gewoon_; }

 private:
  uint32_t Voeg(uint8_t geslacht, int jaar) {
    PERSOON_REC p = familie_.Persoon(geslacht, jaar);
    p.persoon.id = familie_.Tree().Personen().NextId();
    if (!familie_.Tree().AddPersoon(p)) std::abort();
    return p.persoon.id;
  }
  static Koppeling Link(uint32_t a, uint32_t b, int16_t soort, uint32_t relatie) {
    Koppeling k;
    k.personA = a;
    k.personB = b;
    k.kind = soort;
    k.relationId = relatie;
    return k;
  }

  synthetic::FamilieBoom familie_;
  uint32_t ouder_ = 0;
  uint32_t gewoon_ = 0;
};

// The tree of a size; made once.
inline GrootGezin& Gezin(int64_t personen) {
  static std::map<int64_t, std::unique_ptr<GrootGezin>> bomen;
  // A new size gets an empty pointer here, which the next line fills.
  auto& gezin = bomen[personen];
  if (!gezin) gezin = std::make_unique<GrootGezin>(static_cast<uint32_t>(personen));
  return *gezin;
}
