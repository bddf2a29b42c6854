// Links between persons. Every link is stored with its mirror in one sorted
// list that the link index file holds whole. A change is made in the list,
// the file is written and, when the write fails, the list is put back as it
// was, so that list and file never differ and no link is lost.
#include <algorithm>
#include <vector>

#include "model/record_indexes.h"
#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "model/stamboom_relaties_hooks.h"
#include "model/stamboom_relaties_opslag.h"

namespace {

using Lijst = IndexArray<Koppeling>;

bool KleinerSleutel(const Koppeling& a, const Koppeling& b) { return CompareKoppeling(a, b) < 0; }

bool ZelfdeSleutel(const Koppeling& a, const Koppeling& b) { return CompareKoppeling(a, b) == 0; }

Lijst::const_iterator Zoek(const Lijst& lijst, const Koppeling& k) {
  const auto it = std::lower_bound(lijst.begin(), lijst.end(), k, KleinerSleutel);
  return it != lijst.end() && ZelfdeSleutel(*it, k) ? it : lijst.end();
}

bool Bevat(const Lijst& lijst, const Koppeling& k) { return Zoek(lijst, k) != lijst.end(); }

void Voegin(Lijst& lijst, const Koppeling& k) {
  lijst.insert(std::lower_bound(lijst.begin(), lijst.end(), k, KleinerSleutel), k);
}

// Inserts links that are not stored (sorted, distinct) at their places;
// many at once in one pass over the list.
void VoegAllesIn(Lijst& lijst, const std::vector<Koppeling>& erbij) {
  if (lijst.empty()) {
    // Nothing to merge with (a tree being filled): the list is these.
    lijst.Assign(erbij);
    return;
  }
  std::vector<size_t> plaats(erbij.size());
  for (size_t m = 0; m < erbij.size(); ++m) {
    plaats[m] = static_cast<size_t>(
        std::lower_bound(lijst.begin(), lijst.end(), erbij[m], KleinerSleutel) - lijst.begin());
  }
  lijst.VoegGesorteerdIn(erbij, plaats);
}

// One change of the link list: the links of weg leave (those that are
// stored), the links of erbij come in. Refused, with the list as it was,
// when a link of erbij is still stored after weg left or the file cannot be
// written. The groups of the two persons of the link are looked at again.
bool Wijzig(Stamboom& boom, const std::vector<Koppeling>& weg, std::vector<Koppeling> erbij) {
  Lijst& lijst = boom.koppelingen;
  std::vector<Koppeling> verwijderd;
  for (const Koppeling& k : weg) {
    const auto it = Zoek(lijst, k);
    if (it == lijst.end()) continue;
    verwijderd.push_back(*it);
    lijst.erase(it);
  }
  // A link that is its own mirror is stored once.
  std::sort(erbij.begin(), erbij.end(), KleinerSleutel);
  erbij.erase(std::unique(erbij.begin(), erbij.end(), ZelfdeSleutel), erbij.end());
  const auto zetTerug = [&] {
    for (const Koppeling& k : verwijderd) Voegin(lijst, k);
  };
  if (std::any_of(erbij.begin(), erbij.end(),
                  [&](const Koppeling& k) { return Bevat(lijst, k); })) {
    zetTerug();
    return false;
  }
  VoegAllesIn(lijst, erbij);
  if (!relaties::SlaIndexOp(boom, Stamboom::kKoppelingIdx)) {
    for (const Koppeling& k : erbij) lijst.erase(Zoek(lijst, k));
    zetTerug();
    return false;
  }
  // Every link and its mirror name the same two persons.
  std::vector<uint32_t> personen;
  const auto neemOp = [&personen](const std::vector<Koppeling>& links) {
    for (const Koppeling& k : links) {
      personen.push_back(k.personA);
      personen.push_back(k.personB);
    }
  };
  neemOp(weg);
  neemOp(erbij);
  std::sort(personen.begin(), personen.end());
  personen.erase(std::unique(personen.begin(), personen.end()), personen.end());
  bool gewijzigd = false;
  for (uint32_t id : personen) gewijzigd = relaties::HerberekenGroepenVan(boom, id) || gewijzigd;
  if (gewijzigd) relaties::VernieuwGroepenVenster();
  return true;
}

}  // namespace

bool Stamboom::AddKoppeling(const Koppeling& koppeling) {
  const Koppeling k = koppeling;
  return Wijzig(*this, {}, {k, k.Spiegel()});
}

bool Stamboom::AddKoppelingen(const std::vector<Koppeling>& koppelingen) {
  if (koppelingen.empty()) return true;
  std::vector<Koppeling> erbij;
  erbij.reserve(2 * koppelingen.size());
  for (const Koppeling& k : koppelingen) {
    erbij.push_back(k);
    erbij.push_back(k.Spiegel());
  }
  return Wijzig(*this, {}, std::move(erbij));
}

bool Stamboom::AddKoppelingenMetSpiegels(std::vector<Koppeling> erbij) {
  if (erbij.empty()) return true;
  if (!std::is_sorted(erbij.begin(), erbij.end(), KleinerSleutel)) {
    std::sort(erbij.begin(), erbij.end(), KleinerSleutel);
  }
  erbij.erase(std::unique(erbij.begin(), erbij.end(), ZelfdeSleutel), erbij.end());
  if (!koppelingen.empty() && std::any_of(erbij.begin(), erbij.end(), [&](const Koppeling& k) {
        return Bevat(koppelingen, k);
      })) {
    return false;
  }
  VoegAllesIn(koppelingen, erbij);
  if (!relaties::SlaIndexOp(*this, kKoppelingIdx)) {
    koppelingen.VerwijderAls([&](const Koppeling& k) {
      return std::binary_search(erbij.begin(), erbij.end(), k, KleinerSleutel);
    });
    return false;
  }
  // A tree without groups has no membership to judge again.
  if (groepIndex.empty()) return true;
  std::vector<uint32_t> personen;
  for (const Koppeling& k : erbij) {
    personen.push_back(k.personA);
    personen.push_back(k.personB);
  }
  std::sort(personen.begin(), personen.end());
  personen.erase(std::unique(personen.begin(), personen.end()), personen.end());
  bool gewijzigd = false;
  for (uint32_t id : personen) gewijzigd = relaties::HerberekenGroepenVan(*this, id) || gewijzigd;
  if (gewijzigd) relaties::VernieuwGroepenVenster();
  return true;
}

bool Stamboom::DeleteKoppeling(const Koppeling& koppeling) {
  const Koppeling k = koppeling;
  return Wijzig(*this, {k, k.Spiegel()}, {});
}

bool Stamboom::SetKoppelingSoort(Koppeling& koppeling, int16_t soort) {
  Koppeling nieuw = koppeling;
  nieuw.kind = soort;
  if (!Wijzig(*this, {koppeling, koppeling.Spiegel()}, {nieuw, nieuw.Spiegel()})) return false;
  koppeling = nieuw;
  return true;
}

bool Stamboom::SetKoppelingSubsoort(Koppeling& koppeling, int32_t waarde) {
  if (waarde != 99) {
    Koppeling nieuw = koppeling;
    nieuw.subKind = waarde;
    if (!Wijzig(*this, {koppeling, koppeling.Spiegel()}, {nieuw, nieuw.Spiegel()})) return false;
    koppeling = nieuw;
    return true;
  }
  // Only the quality; no group rule reads it.
  std::vector<std::pair<size_t, Koppeling>> oud;
  for (const Koppeling& k : {koppeling, koppeling.Spiegel()}) {
    const auto it = Zoek(koppelingen, k);
    if (it == koppelingen.end()) continue;
    oud.emplace_back(it.index(), *it);
    Koppeling nieuw = *it;
    nieuw.quality = koppeling.quality;
    koppelingen.Zet(it.index(), nieuw);
  }
  if (!relaties::SlaIndexOp(*this, kKoppelingIdx)) {
    for (const auto& [i, k] : oud) koppelingen.Zet(i, k);
    return false;
  }
  return true;
}

bool Stamboom::SetKoppelingKwaliteit(Koppeling& koppeling) {
  return SetKoppelingSubsoort(koppeling, 99);
}

bool Stamboom::SetKindRelatie(const Koppeling& kindKoppeling, uint32_t relatieId) {
  std::vector<Koppeling> weg;
  for (const Koppeling& k : relaties::KoppelingenVan(koppelingen, kindKoppeling.personA)) {
    if (k.personB == kindKoppeling.personB && k.kind == kKind &&
        k.subKind == kindKoppeling.subKind) {
      weg.push_back(k);
      weg.push_back(k.Spiegel());
    }
  }
  Koppeling nieuw = kindKoppeling;
  nieuw.relationId = relatieId;
  return Wijzig(*this, weg, {nieuw, nieuw.Spiegel()});
}

bool Stamboom::IsKindVan(uint32_t ouderId, uint32_t kindId, int32_t ouderSoort) const {
  for (const Koppeling& k : relaties::KoppelingenVan(koppelingen, ouderId)) {
    if (k.personB == kindId && k.kind == kKind && k.subKind == ouderSoort) return true;
  }
  return false;
}

uint32_t Stamboom::CountKinderen(uint32_t persoonId) const {
  uint32_t n = 0;
  for (const Koppeling& k : relaties::KoppelingenVan(koppelingen, persoonId))
    n += k.kind == kKind ? 1 : 0;
  return n;
}

uint32_t Stamboom::GetOuder(uint32_t persoonId, int16_t ouderSoort, uint8_t geslacht,
                            uint32_t ouderId) const {
  for (const Koppeling& k : relaties::KoppelingenVan(koppelingen, persoonId)) {
    if (k.kind != kOuder || k.subKind != ouderSoort) continue;
    if (ouderId != 0 && k.personB != ouderId) continue;
    const PERSOON_REC ouder = relaties::LeesPersoon(*this, k.personB);
    if (ouder.persoon.sex == geslacht) return ouder.persoon.id;
  }
  return 0;
}

uint32_t Stamboom::GetVader(uint32_t persoonId) const {
  return GetOuder(persoonId, kBiologisch, kMan, 0);
}

uint32_t Stamboom::GetMoeder(uint32_t persoonId) const {
  return GetOuder(persoonId, kBiologisch, kVrouw, 0);
}

uint32_t Stamboom::GetVaderVanSoort(uint32_t persoonId, int16_t ouderSoort,
                                    uint32_t ouderId) const {
  return GetOuder(persoonId, ouderSoort, kMan, ouderId);
}

uint32_t Stamboom::GetMoederVanSoort(uint32_t persoonId, int16_t ouderSoort,
                                     uint32_t ouderId) const {
  return GetOuder(persoonId, ouderSoort, kVrouw, ouderId);
}

void Stamboom::GetOudersVanSoort(uint32_t persoonId, PERSOON_RELATIE& lijst,
                                 int16_t ouderSoort) const {
  lijst.clear();
  for (const Koppeling& k : relaties::KoppelingenVan(koppelingen, persoonId)) {
    if (k.kind != kOuder || k.subKind != ouderSoort) continue;
    lijst.VoegGesorteerdToe(PEREL{k, relaties::LeesPersoon(*this, k.personB), {}});
  }
}

uint32_t Stamboom::CountOuders(uint32_t persoonId, int16_t ouderSoort) const {
  uint32_t n = 0;
  for (const Koppeling& k : relaties::KoppelingenVan(koppelingen, persoonId)) {
    n += k.kind == kOuder && k.subKind == ouderSoort ? 1 : 0;
  }
  return n;
}

bool Stamboom::GetKoppeling(uint32_t persoonId, uint32_t relatieId, Koppeling& koppeling) const {
  for (const Koppeling& k : relaties::KoppelingenVan(koppelingen, persoonId)) {
    if (k.relationId == relatieId) {
      koppeling = k;
      return true;
    }
  }
  return false;
}

Koppeling Stamboom::GetKoppelingTussen(uint32_t a, uint32_t b, int16_t soort) const {
  int i = 0;
  ZoekKoppeling(koppelingen, a, b, i);
  for (auto it = koppelingen.begin() + i;
       it != koppelingen.end() && it->personA == a && it->personB == b; ++it) {
    if (it->kind == soort) return *it;
  }
  return Koppeling{};
}
