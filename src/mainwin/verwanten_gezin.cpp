/*
 * Walks the relation links around one person and adds the relatives the set still lacks.
 * AddGezinsleden drives the walk over parents, children and partners; AddBroersEnZussen and
 * AddNakomelingen go one step sideways or several down, and additions go through AddGezinslid. The
 * set is the shared state: each route tests Bevat before adding, so whoever is reached first keeps
 * that text and link, and the order of the loops matters.
 */
#include "mainwin/verwanten_gezin.h"

#include <cstring>
#include <type_traits>

#include "app/translate.h"
#include "kinship/thread_verwanten.h"
#include "model/personen.h"
#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "records/codes.h"

// The affinity block takes the link byte for byte: the link kind lands on
// the affinity value and its quality on the affinity degree.
static_assert(sizeof(Aanverwantschap) == Koppeling::kSize);
// The memcpy in AddGezinslid is defined only for a trivially copyable target.
static_assert(std::is_trivially_copyable_v<Aanverwantschap>);
static_assert(offsetof(Aanverwantschap, waarde) == offsetof(Koppeling, kind));
static_assert(offsetof(Aanverwantschap, graad) == offsetof(Koppeling, quality));

namespace {

PERSOON_RELATIE Relaties(Stamboom& boom, uint32_t id, int16_t soort) {
  PERSOON_RELATIE lijst;
  boom.GetRelaties(id, soort, 0, lijst);
  return lijst;
}

}  // namespace

void AddGezinslid(Stamboom& boom, uint32_t id, const std::string& tekst, const Koppeling& via,
                  objPersonen& set) {
  // A copy, so the text and link set below do not touch the tree's own record. An id without a
  // record gives id 0 and adds nobody.
  PERSOON_REC lid = boom.Personen().GetPersoon(id);
  if (lid.persoon.id == 0) return;
  lid.verwantschapTekst = tekst;
  std::memcpy(static_cast<void*>(&lid.aanverwantschap), &via, Koppeling::kSize);
  AddVerwant(set, lid);
}

void AddBroersEnZussen(Stamboom& boom, uint32_t ouderId, const std::string& mark, objPersonen& set,
                       bool viaNietBiologischeOuder) {
  for (const PEREL& c : Relaties(boom, ouderId, kKind)) {
    const bool biologisch = c.koppeling.subKind == kBiologisch;
    // With viaNietBiologischeOuder true only biological children pass, with false only the others,
    // so the two calls for one parent never pick the same link.
    if (biologisch != viaNietBiologischeOuder) continue;
    const uint32_t id = c.persoon.persoon.id;
    // Nothing here compares with the current person; only membership of the set passes a child
    // over.
    if (set.Bevat(id)) continue;
    std::string prefix;
    if (viaNietBiologischeOuder) {
      prefix = mark;
    } else if (mark.empty()) {
      prefix = c.OuderSoortTekst();
    } else if (mark == c.OuderSoortTekst()) {
      prefix = mark;
    } else {
      prefix = "[...] ";
    }
    const char* woord = c.persoon.persoon.sex == kMan     ? "broer"
                        : c.persoon.persoon.sex == kVrouw ? "zus"
                                                          : "broer of zus";
    AddGezinslid(boom, id, prefix + TranslateTekst(woord), c.koppeling, set);
  }
}

void AddNakomelingen(Stamboom& boom, uint32_t kindId, const std::string& mark, objPersonen& set,
                     int resterend, int maxGraad) {
  if (resterend <= 0) return;
  // One running mark for all children of this parent: a mark taken over
  // for one child stays for the children after it.
  std::string m = mark;
  for (const PEREL& c : Relaties(boom, kindId, kKind)) {
    const uint32_t id = c.persoon.persoon.id;
    if (set.Bevat(id)) continue;
    const std::string eigen = c.OuderSoortTekst();
    // With an empty start mark and children whose own marks are "", "A " and "", m becomes "",
    // then "A ", then "[...] ", because an empty mark also differs from "A ".
    if (!m.empty() && eigen != m) {
      m = "[...] ";
    } else if (m.empty()) {
      m = eigen;
    }
    // For maxGraad 4 the first call has resterend 3, giving generation 2, the grandchildren;
    // resterend 1 gives generation 4, and the call with 0 stops.
    const auto generatie = static_cast<unsigned>(maxGraad - resterend + 1);
    AddGezinslid(boom, id, m + c.RolTekst(generatie, false), c.koppeling, set);
    AddNakomelingen(boom, id, m, set, resterend - 1, maxGraad);
  }
}

void AddGezinsleden(Stamboom& boom, uint32_t persoonId, objPersonen& set, int maxGraad) {
  for (const PEREL& r : Relaties(boom, persoonId, kOuder)) {
    const uint32_t ouder = r.persoon.persoon.id;
    if (r.koppeling.subKind != kBiologisch && !set.Bevat(ouder)) {
      AddGezinslid(boom, ouder, r.RolTekst(1, true), r.koppeling, set);
      AddBroersEnZussen(boom, ouder, r.OuderSoortTekst(), set, true);
    }
    AddBroersEnZussen(boom, ouder, r.OuderSoortTekst(), set, false);
  }
  for (const PEREL& r : Relaties(boom, persoonId, kKind)) {
    const uint32_t kind = r.persoon.persoon.id;
    if (r.koppeling.subKind != kBiologisch && !set.Bevat(kind)) {
      AddGezinslid(boom, kind, r.RolTekst(1, true), r.koppeling, set);
    }
    // Runs for a child already in the set too, unlike the recursion, which cuts off below such a
    // child. Biological children are not added here, yet their descendants are visited.
    if (maxGraad >= 2)
      AddNakomelingen(boom, kind, r.OuderSoortTekst(), set, maxGraad - 1, maxGraad);
  }
  for (const PEREL& r : Relaties(boom, persoonId, kPartner)) {
    const uint32_t partner = r.persoon.persoon.id;
    if (!set.Bevat(partner)) AddGezinslid(boom, partner, r.RolTekst(1, true), r.koppeling, set);
  }
}
