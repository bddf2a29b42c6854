// Relation queries: the relatives of a person as lists of entries in the
// orders the callers ask for, the visibility of a link for filtered exports,
// small questions about one person, and generation counts.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "app/tekst_helpers.h"
#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "model/stamboom_relaties_hooks.h"
#include "model/stamboom_relaties_opslag.h"
#include "records/codes.h"
#include "records/persoon.h"

namespace {

using Lijst = IndexArray<Koppeling>;

uint32_t Id(const PEREL& e) { return e.persoon.persoon.id; }

// The entry of a link, or false when the index does not hold person B.
bool MaakEntry(const Stamboom& boom, const Koppeling& k, PEREL& entry,
               const RelatieSamenvatting& samenvatting = {}) {
  entry = PEREL{k, relaties::LeesPersoon(boom, k.personB), samenvatting};
  return Id(entry) != 0;
}

RelatieSamenvatting Samenvatting(const HUWELIJK& h) {
  RelatieSamenvatting s;
  s.vorm = h.form;
  if (h.form == kGeenRelatie) return s;
  if (h.civilDate != 0) {
    s.datum = h.civilDate;
  } else if (h.churchDate != 0) {
    s.datum = h.churchDate;
    s.datumSoort = 1;
  } else if (h.bannsDate != 0) {
    s.datum = h.bannsDate;
    s.datumSoort = 2;
  }
  s.eindDatum = h.divorceDate;
  s.scheiding = h.divorceReason != 0 ? 1 : 0;
  s.notitie = h.note;
  s.plaats = h.civilPlace != 0 ? h.civilPlace : (h.churchPlace != 0 ? h.churchPlace : h.bannsPlace);
  s.scheidingPlaats = h.divorcePlace;
  return s;
}

// The date order picks its rule by the kind of the first entry, so on a list
// of mixed kinds it is no strict order; a merge sort stays inside the list
// whatever the comparator answers.
void SorteerDatum(Stamboom& boom, PERSOON_RELATIE& lijst) {
  std::stable_sort(lijst.begin(), lijst.end(), [&boom](const PEREL& a, const PEREL& b) {
    return VergelijkPerelDatum(boom, a, b);
  });
}

void Sorteer(Stamboom& boom, PERSOON_RELATIE& lijst, int16_t eigenVolgorde) {
  // The stable sort takes a buffer even for one entry.
  if (lijst.size() < 2) return;
  if (eigenVolgorde != 0) {
    std::sort(lijst.begin(), lijst.end(), VergelijkPerelVolgorde);
  } else {
    SorteerDatum(boom, lijst);
  }
}

// Adds the person's links that qualify, then sorts the list in date order.
template <class Past>
void VoegKoppelingenToe(Stamboom& boom, uint32_t persoonId, PERSOON_RELATIE& lijst, Past past) {
  for (const Koppeling& k : relaties::KoppelingenVan(boom.koppelingen, persoonId)) {
    PEREL entry;
    if (past(k) && MaakEntry(boom, k, entry)) lijst.VoegGesorteerdToe(entry);
  }
  SorteerDatum(boom, lijst);
}

// A list that the query did not empty first need not be in person-id order
// any more, so membership is looked up entry by entry.
bool HeeftPersoon(const PERSOON_RELATIE& lijst, uint32_t persoonId) {
  return std::any_of(lijst.begin(), lijst.end(),
                     [persoonId](const PEREL& e) { return Id(e) == persoonId; });
}

// Calls gevonden with the entries of both parents for every child the two
// persons have in common, in the order of the first one's children.
template <class Gevonden>
void GemeenschappelijkeKinderen(Stamboom& boom, uint32_t p1, uint32_t p2, int16_t eigenVolgorde,
                                Gevonden gevonden) {
  PERSOON_RELATIE l1;
  PERSOON_RELATIE l2;
  boom.GetRelaties(p1, kKind, eigenVolgorde, l1);
  boom.GetRelaties(p2, kKind, eigenVolgorde, l2);
  for (const PEREL& e1 : l1) {
    for (const PEREL& e2 : l2) {
      if (Id(e1) == Id(e2)) gevonden(e1, e2);
    }
  }
}

// The longest chain of links of one kind (2 upwards, 3 downwards) from a
// person, cut off at diepte. A chain ends where it meets a person already on
// it, so a person entered as his own ancestor counts once and the walk
// ends. Each person's count is kept for the rest of the walk, so that
// persons reached along many chains (cousin marriages) are counted once.
// Works with its own stack: chains of thousands of generations do not
// exhaust the call stack.
uint32_t Generaties(const Lijst& lijst, uint32_t persoonId, int16_t soort, uint32_t diepte) {
  if (diepte == 0) return 0;
  struct Telling {
    uint32_t diepte;  // the depth it was counted to
    uint32_t waarde;
  };
  struct Stap {
    uint32_t persoon;
    uint32_t diepte;
    relaties::KoppelingRun run;
    Lijst::const_iterator pos;
    uint32_t beste = 0;
  };
  std::unordered_map<uint32_t, Telling> geteld;
  std::unordered_set<uint32_t> opKeten;
  std::vector<Stap> stapel;
  const auto begin = [&](uint32_t p, uint32_t d) {
    const relaties::KoppelingRun run = relaties::KoppelingenVan(lijst, p);
    stapel.push_back({p, d, run, run.begin(), 0});
    opKeten.insert(p);
  };
  // A count made to a greater depth, or one that stopped short of its
  // depth, holds for this depth too.
  const auto bekend = [&](uint32_t p, uint32_t d, uint32_t& waarde) {
    const auto it = geteld.find(p);
    if (it == geteld.end()) return false;
    if (it->second.diepte < d && it->second.waarde >= it->second.diepte) return false;
    waarde = std::min(it->second.waarde, d);
    return true;
  };
  begin(persoonId, diepte);
  uint32_t resultaat = 0;
  while (!stapel.empty()) {
    Stap& s = stapel.back();
    bool afgedaald = false;
    while (s.pos != s.run.end() && s.beste < s.diepte) {
      const Koppeling& k = *s.pos++;
      if (k.kind != soort || opKeten.count(k.personB) != 0) continue;
      uint32_t waarde = 0;
      if (s.diepte == 1) {
        s.beste = 1;
      } else if (bekend(k.personB, s.diepte - 1, waarde)) {
        s.beste = std::max(s.beste, waarde + 1);
      } else {
        begin(k.personB, s.diepte - 1);
        afgedaald = true;
        break;
      }
    }
    if (afgedaald) continue;
    const uint32_t waarde = s.beste;
    geteld[s.persoon] = {s.diepte, waarde};
    opKeten.erase(s.persoon);
    stapel.pop_back();
    if (stapel.empty()) {
      resultaat = waarde;
    } else {
      stapel.back().beste = std::max(stapel.back().beste, waarde + 1);
    }
  }
  return resultaat;
}

// A generation count as text: N - 1 and "+" once it reaches N, padded with
// full stops to four characters for counts below 1000.
std::string GeneratieDeel(uint32_t aantal, uint32_t n, bool links) {
  std::string tekst = aantal >= n ? IntToTekst(static_cast<int32_t>(n - 1)) + "+"
                                  : IntToTekst(static_cast<int32_t>(aantal));
  const size_t punten = tekst.size() <= 1 ? 3 : (tekst.size() < 4 ? 4 - tekst.size() : 0);
  return links ? std::string(punten, '.') + tekst : tekst + std::string(punten, '.');
}

}  // namespace

bool Stamboom::GetRelaties(uint32_t persoonId, int16_t soort, int16_t eigenVolgorde,
                           PERSOON_RELATIE& lijst) {
  // Emptied, not replaced: a caller that asks again with the same list
  // keeps its room.
  lijst.clear();
  for (const Koppeling& k : relaties::KoppelingenVan(koppelingen, persoonId)) {
    if (k.kind != soort) continue;
    RelatieSamenvatting samenvatting;
    if (soort == kPartner) {
      HUWELIJK h{};
      GetHuwelijk(k.relationId, k.personA, k.personB, h);
      samenvatting = Samenvatting(h);
    }
    PEREL entry;
    if (MaakEntry(*this, k, entry, samenvatting)) lijst.VoegGesorteerdToe(std::move(entry));
  }
  Sorteer(*this, lijst, eigenVolgorde);
  return true;
}

void Stamboom::GetRelatiesZonderPartner(uint32_t persoonId, PERSOON_RELATIE& lijst) {
  lijst = PERSOON_RELATIE{};
  if (persoonId == 0) return;
  zonderPartner.VoorPersoon(persoonId, huwelijkIndex, [&](const HuwelijkIndexEntry& e) {
    HUWELIJK h{};
    GetHuwelijk(e.relationId, e.partner1, e.partner2, h);
    PEREL entry;
    entry.koppeling.personA = persoonId;
    entry.koppeling.relationId = e.relationId;
    entry.koppeling.kind = kPartner;
    entry.persoon.persoon.sex = kGeslachtOnbekend;
    entry.relatie = Samenvatting(h);
    lijst.push_back(entry);
  });
}

void Stamboom::LoadRelaties(uint32_t persoonId, int16_t soort, int16_t eigenVolgorde,
                            PERSOON_RELATIE& lijst) {
  GetRelaties(persoonId, soort, eigenVolgorde, lijst);
}

bool Stamboom::GetKinderenVanPaar(uint32_t p1, uint32_t p2, PERSOON_RELATIE& lijst,
                                  int16_t eigenVolgorde) {
  GemeenschappelijkeKinderen(*this, p1, p2, eigenVolgorde, [&](const PEREL& e1, const PEREL&) {
    if (!HeeftPersoon(lijst, Id(e1))) lijst.VoegGesorteerdToe(e1);
  });
  Sorteer(*this, lijst, eigenVolgorde);
  return true;
}

// The second list stays in person-id order: callers look a child up in it.
bool Stamboom::GetKinderenVanPaarPerOuder(uint32_t p1, uint32_t p2, PERSOON_RELATIE& lijst1,
                                          PERSOON_RELATIE& lijst2, int16_t eigenVolgorde) {
  GemeenschappelijkeKinderen(*this, p1, p2, eigenVolgorde, [&](const PEREL& e1, const PEREL& e2) {
    if (!HeeftPersoon(lijst1, Id(e1))) lijst1.VoegGesorteerdToe(e1);
    if (!HeeftPersoon(lijst2, Id(e2))) lijst2.VoegGesorteerdToe(e2);
  });
  Sorteer(*this, lijst1, eigenVolgorde);
  return true;
}

bool Stamboom::GetKinderenVanReeks(const PERSOON_RELATIE& personen, PERSOON_RELATIE& lijst,
                                   int16_t eigenVolgorde) {
  const PERSOON_RELATIE invoer = personen;  // the output may be the input
  lijst = PERSOON_RELATIE{};
  PERSOON_RELATIE kinderen;
  for (const PEREL& p : invoer) {
    GetRelaties(Id(p), kKind, 0, kinderen);
    for (const PEREL& kind : kinderen) {
      if (!lijst.Bevat(kind)) lijst.VoegGesorteerdToe(kind);
    }
  }
  if (eigenVolgorde != 0) {
    std::sort(lijst.begin(), lijst.end(), VergelijkPerelVolgorde);
  } else {
    std::sort(lijst.begin(), lijst.end(), VergelijkPerelGeboorte);
  }
  return true;
}

void Stamboom::GetKinderenVanRelaties(const PERSOON_RELATIE& personen, PERSOON_RELATIE& lijst,
                                      int16_t eigenVolgorde) {
  GetKinderenVanReeks(personen, lijst, eigenVolgorde);
}

bool Stamboom::AddGetuigenissen(uint32_t persoonId, PERSOON_RELATIE& lijst) {
  for (const Koppeling& k : relaties::KoppelingenVan(koppelingen, persoonId)) {
    PEREL entry;
    if (k.kind > kGetuigeBegrafenis && MaakEntry(*this, k, entry)) {
      lijst.VoegGesorteerdToe(entry);  // the order follows from the sort below
    }
  }
  SorteerDatum(*this, lijst);
  return true;
}

void Stamboom::GetGetuigenissen(uint32_t persoonId, PERSOON_RELATIE& lijst) {
  lijst = PERSOON_RELATIE{};
  AddGetuigenissen(persoonId, lijst);
}

bool Stamboom::AddKoppelingenVanRelatie(uint32_t persoonId, int16_t soort, uint32_t relatieId,
                                        PERSOON_RELATIE& lijst) {
  VoegKoppelingenToe(*this, persoonId, lijst, [&](const Koppeling& k) {
    return k.kind == soort && k.relationId == relatieId;
  });
  return true;
}

void Stamboom::GetKoppelingenVanRelatie(uint32_t persoonId, int16_t soort, uint32_t relatieId,
                                        PERSOON_RELATIE& lijst) {
  lijst = PERSOON_RELATIE{};
  AddKoppelingenVanRelatie(persoonId, soort, relatieId, lijst);
}

bool Stamboom::AddKoppelingenVanSubsoort(uint32_t persoonId, int16_t soort, int32_t subsoort,
                                         PERSOON_RELATIE& lijst) {
  VoegKoppelingenToe(*this, persoonId, lijst,
                     [&](const Koppeling& k) { return k.kind == soort && k.subKind == subsoort; });
  return true;
}

bool Stamboom::GetAlleRelaties(uint32_t persoonId, PERSOON_RELATIE& lijst) {
  for (const Koppeling& k : relaties::KoppelingenVan(koppelingen, persoonId)) {
    PEREL entry;
    if (MaakEntry(*this, k, entry)) lijst.VoegGesorteerdToe(entry);
  }
  std::sort(lijst.begin(), lijst.end(), VergelijkPerelKoppeling);
  return true;
}

bool Stamboom::IsKoppelingZichtbaar(const Koppeling& koppeling) {
  const auto zichtbaar = [this](uint32_t id) {
    return relaties::IsInFilter(*this, id) && relaties::MagPubliceren(*this, id);
  };
  if (!zichtbaar(koppeling.personB)) return false;
  if (koppeling.kind != kIsGetuigeHuwelijk && koppeling.kind != kIsGetuigeRegistratie) return true;
  // A witness of a relation shows only with both partners of it. Its one
  // partner link names the other partner without the partner query, which
  // reads every partner and relation; a person missing from the tree is in
  // no filter, as the query would have left it out. Only with several links
  // to the relation does the query's order pick the one that counts.
  uint32_t partner = 0;
  int aantal = 0;
  for (const Koppeling& k : relaties::KoppelingenVan(koppelingen, koppeling.personB)) {
    if (k.kind == kPartner && k.relationId == koppeling.relationId) {
      partner = k.personB;
      ++aantal;
    }
  }
  if (aantal == 0) return false;
  if (aantal == 1) return zichtbaar(partner);
  PERSOON_RELATIE partners;
  GetRelaties(koppeling.personB, kPartner, 0, partners);
  for (const PEREL& p : partners) {
    if (p.koppeling.relationId == koppeling.relationId) return zichtbaar(Id(p));
  }
  return false;
}

bool Stamboom::IsUitgesloten(uint32_t persoonId) const {
  const PERSOON p = relaties::LeesPersoon(*this, persoonId).persoon;
  return p.id != 0 && (p.flagsB & persoon_vlag::kBNietPubliceren) != 0;
}

bool Stamboom::HeeftPublicatieToestemming(uint32_t persoonId) const {
  const PERSOON p = relaties::LeesPersoon(*this, persoonId).persoon;
  return p.id != 0 && (p.flagsC & persoon_vlag::kCToestemmingPubliceren) != 0;
}

bool Stamboom::HeeftUitzoekpunten(uint32_t persoonId) const {
  constexpr uint8_t kA = persoon_vlag::kAUitzoekenGeboorte | persoon_vlag::kAUitzoekenRelatie |
                         persoon_vlag::kAUitzoekenKinderen | persoon_vlag::kAUitzoekenOverlijden;
  constexpr uint8_t kB =
      persoon_vlag::kBUitzoeken1 | persoon_vlag::kBUitzoeken2 | persoon_vlag::kBUitzoeken3;
  const PERSOON p = relaties::LeesPersoon(*this, persoonId).persoon;
  return p.id != 0 && ((p.flagsA & kA) != 0 || (p.flagsB & kB) != 0);
}

bool Stamboom::HeeftKoppelingen(uint32_t persoonId) const {
  const relaties::KoppelingRun run = relaties::KoppelingenVan(koppelingen, persoonId);
  return run.begin() != run.end();
}

void Stamboom::CountVoorgeslacht(uint32_t persoonId, uint32_t diepte, uint32_t& teller) const {
  teller += Generaties(koppelingen, persoonId, kOuder, diepte);
}

void Stamboom::CountNageslacht(uint32_t persoonId, uint32_t diepte, uint32_t& teller) const {
  teller += Generaties(koppelingen, persoonId, kKind, diepte);
}

std::string Stamboom::GetGeneratieTekst(uint32_t persoonId, bool breed) const {
  if (!HeeftKoppelingen(persoonId)) return "GR";
  const uint32_t n = breed ? 9999 : 4;
  uint32_t voor = 0;
  uint32_t na = 0;
  CountVoorgeslacht(persoonId, n, voor);
  CountNageslacht(persoonId, n, na);
  return GeneratieDeel(voor, n, false) + "." + GeneratieDeel(na, n, true);
}
