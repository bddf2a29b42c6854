/*
 * Fills the view of one person from the tree, orders life-course rows and moves the selections.
 * Load reads the person first because its flags choose the order of partners and children.
 * Partners come before LoadKinderen, which matches the children against them, and parents before
 * the siblings derived from them. The selected relation is held as an index and a relation id
 * together, so that a reload can find it again after a reorder. LoadKinderen can also be called
 * alone and then relies on the partners already loaded.
 */
#include "describe/person_complete.h"

#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/persoon.h"
#include "records/tag_tabel.h"

namespace {

// Stored weights and lengths beyond these are taken for garbage.
constexpr uint32_t kMaxGewicht = 30000;
constexpr uint32_t kMaxLengte = 1000;

// Turns a manual-order bit of flagsC into the order argument of the tree's list calls: 1 when set,
// else 0.
int16_t Volgorde(const PERSOON_REC& p, uint8_t bit) {
  return (p.persoon.flagsC & bit) != 0 ? 1 : 0;
}

}  // namespace

// The person and the texts take no part, so rows equal on all four keys are equivalent and an
// unstable sort may leave them in either order.
bool operator<(const Levensloop& a, const Levensloop& b) {
  if (int c = CompareDatum(a.datum, b.datum)) return c < 0;
  if (a.volgorde1 != b.volgorde1) return a.volgorde1 < b.volgorde1;
  if (a.relatieId != b.relatieId) return a.relatieId < b.relatieId;
  return a.volgorde3 < b.volgorde3;
}

PersonComplete::PersonComplete(Stamboom* boom, uint32_t persoonId, bool levensloopLegen)
    : boom(boom), persoonId(persoonId) {
  // Load itself tests only for a null tree, so the id 0 has to be stopped here.
  if (boom != nullptr && persoonId != 0) Load(levensloopLegen);
}

void PersonComplete::Load(bool levensloopLegen) {
  uitsluiten1.clear();
  uitsluiten2.clear();
  if (levensloopLegen) levensloop.clear();
  groepPersonen.clear();
  if (boom == nullptr) return;
  Stamboom& b = *boom;

  persoon = b.Personen().GetPersoon(persoonId);
  // ZetVolgordeVlag hands this copy to SavePersoon beside the edited one, so both must start out
  // equal.
  opgeslagen = persoon;
  const PERSOON& p = persoon.persoon;

  geboorte = GEBOORTE{};
  b.GetGeboorte(persoonId, geboorte);
  // Compared unsigned, so a negative number counts as too large as well.
  if (geboorte.weight > kMaxGewicht) geboorte.weight = 0;
  // A length of 1000 is kept, 1001 becomes 0.
  if (geboorte.length > kMaxLengte) geboorte.length = 0;
  geboorte.personId = persoonId;
  // The record's copies of the person's baptism.
  geboorte.reserved8 = p.baptismDate;
  geboorte.reserved24 = p.baptismPlace;

  overlijden = OVERLIJDEN{};
  b.GetOverlijden(persoonId, overlijden);
  overlijden.personId = persoonId;
  // The record's copies of the person's burial.
  overlijden.reserved8 = p.burialDate;
  overlijden.marker16 = p.burialKind;
  overlijden.reserved28 = p.burialPlace;

  b.GetGroepenVanPersoon(persoonId, groepen);
  b.GetFeiten(persoonId, feiten, -1, true);

  b.GetMateriaal(persoonId, materiaal);
  // The material selection is kept by index only: with index 5 and three items left it becomes 2,
  // the last one.
  if (materiaal.empty()) {
    huidigMateriaal = -1;
  } else if (huidigMateriaal < 0) {
    huidigMateriaal = 0;
  } else if (static_cast<size_t>(huidigMateriaal) >= materiaal.size()) {
    huidigMateriaal = static_cast<int32_t>(materiaal.size()) - 1;
  }

  b.LoadRelaties(persoonId, kPartner, Volgorde(persoon, persoon_vlag::kCPartnerVolgorde), partners);
  // A relation of this person alone has no partner link: it follows the
  // partners as a row without a partner.
  PERSOON_RELATIE alleen;
  b.GetRelatiesZonderPartner(persoonId, alleen);
  partners.insert(partners.end(), alleen.begin(), alleen.end());
  if (partners.empty()) {
    huidigeRelatie = -1;
    huidigeRelatieId = 0;
  } else {
    const auto n = static_cast<int32_t>(partners.size());
    if (huidigeRelatie < 0) {
      huidigeRelatie = 0;
      huidigeRelatieId = partners[0].koppeling.relationId;
    } else if (huidigeRelatie >= n) {
      huidigeRelatie = n - 1;
      huidigeRelatieId = partners[static_cast<size_t>(n - 1)].koppeling.relationId;
    }
    // The selection follows its relation when the partner order changed.
    if (n >= 2 &&
        partners[static_cast<size_t>(huidigeRelatie)].koppeling.relationId != huidigeRelatieId) {
      // Example: index 0 with id 7 was selected and the partners now run 9, 7. The loop sets the
      // index to 1 and the id stays 7.
      for (int32_t i = 0; i < n; ++i) {
        if (partners[static_cast<size_t>(i)].koppeling.relationId == huidigeRelatieId) {
          huidigeRelatie = i;
          break;
        }
      }
    }
    // A relation that is gone leaves the index where it was; the id then
    // follows the index.
    huidigeRelatieId = partners[static_cast<size_t>(huidigeRelatie)].koppeling.relationId;
  }

  b.LoadRelaties(persoonId, kOuder, 0, ouders);
  LoadKinderen();
  // The siblings take the manual child order of the first parent listed. Without parents front()
  // would be undefined, hence the test.
  b.GetKinderenVanRelaties(
      ouders, gezin,
      ouders.empty() ? 0 : Volgorde(ouders.front().persoon, persoon_vlag::kCKinderVolgorde));
  b.GetKoppelingenVanRelatie(persoonId, kGetuigeGeboorte, 0, geboorteGetuigen);
  b.GetKoppelingenVanRelatie(persoonId, kGetuigeOverlijden, 0, overlijdenGetuigen);
  b.GetGetuigenissen(persoonId, getuigenissen);

  relaties.clear();
  relaties.reserve(partners.size());
  for (const PEREL& partner : partners) {
    const Koppeling& k = partner.koppeling;
    Relatie relatie;
    b.GetHuwelijk(k.relationId, k.personA, k.personB, relatie.huwelijk);
    if (relatie.huwelijk.form == kHuwelijk) {
      b.GetKoppelingenVanRelatie(persoonId, kGetuigeHuwelijk, k.relationId, relatie.getuigen);
    } else if (relatie.huwelijk.form == kGeregistreerdPartnerschap) {
      b.GetKoppelingenVanRelatie(persoonId, kGetuigeRegistratie, k.relationId, relatie.getuigen);
    }
    // Added for every partner whatever the form of the relation, so that huidigeRelatie is a valid
    // index into relaties too.
    relaties.push_back(std::move(relatie));
  }

  LoadMatchWaarden();
}

// The value-adds are looked up through match, so match has to be refreshed before them.
void PersonComplete::LoadMatchWaarden() {
  if (boom == nullptr) return;
  match = boom->GetMatchVanPersoon(persoonId, 1);
  recordValueAdds = boom->GetValueAdds(match, 1);
  smartValueAdds = boom->GetValueAdds(match, 2);
}

void PersonComplete::LoadKinderen() {
  if (boom == nullptr) return;
  const int16_t volgorde = Volgorde(persoon, persoon_vlag::kCKinderVolgorde);
  boom->LoadRelaties(persoonId, kKind, volgorde, kinderen);
  // Without partners there is no list to compare with, and the children stay as LoadRelaties gave
  // them.
  if (kinderen.empty() || partners.empty()) return;
  PERSOON_RELATIE vanPartner;
  for (const PEREL& partner : partners) {
    const uint32_t partnerId = partner.persoon.persoon.id;
    // A row for a relation without a partner has no person whose children could be read.
    if (partnerId == 0) continue;
    boom->LoadRelaties(partnerId, kKind, volgorde, vanPartner);
    for (const PEREL& kind : vanPartner) {
      for (PEREL& eigen : kinderen) {
        if (eigen.persoon.persoon.id != kind.persoon.persoon.id) continue;
        // The person id ties the two lists together, as each parent has a link of its own to the
        // child. The break ends only the search for this child, so a later partner with the same
        // child overwrites an earlier one.
        eigen.relatie.andereOuder = partnerId;
        eigen.relatie.andereOuderSoort = kind.koppeling.subKind;
        break;
      }
    }
  }
}

int32_t PersonComplete::SetMateriaalIndex(int32_t index) {
  if (materiaal.empty()) return huidigMateriaal;
  const auto n = static_cast<int32_t>(materiaal.size());
  // With three items, -2 gives 0 and 7 gives 2.
  huidigMateriaal = index < 0 ? 0 : (index >= n ? n - 1 : index);
  return huidigMateriaal;
}

bool PersonComplete::SelectHuidige(int16_t tag, int32_t index) {
  if (tag == Tag("_RELA")) {
    // Tested before the range, so asking for -1 while no partner is current succeeds as well.
    if (index == huidigeRelatie) return true;
    if (index < 0 || static_cast<size_t>(index) >= partners.size()) return false;
    huidigeRelatie = index;
    huidigeRelatieId = partners[static_cast<size_t>(index)].koppeling.relationId;
    return true;
  }
  if (tag == Tag("_CHIL")) {
    if (kinderen.empty() || partners.empty()) return true;
    if (!IsKind(index)) return false;
    const PEREL& kind = kinderen[static_cast<size_t>(index)];
    // The relation named in the child's own link goes first; the partner found as its other parent
    // is tried only when no row has that relation. In both loops the test on gevonden stops at the
    // first hit.
    int32_t gevonden = -1;
    for (size_t i = 0; i < partners.size() && gevonden < 0; ++i) {
      if (partners[i].koppeling.relationId == kind.koppeling.relationId) {
        gevonden = static_cast<int32_t>(i);
      }
    }
    for (size_t i = 0; i < partners.size() && gevonden < 0; ++i) {
      if (partners[i].persoon.persoon.id == kind.relatie.andereOuder) {
        gevonden = static_cast<int32_t>(i);
      }
    }
    if (gevonden >= 0) huidigeRelatie = gevonden;
    // Without a match the selection stays where it was. The index is valid here because partners
    // is not empty and Load then leaves an index inside the list.
    huidigeRelatieId = partners[static_cast<size_t>(huidigeRelatie)].koppeling.relationId;
    return true;
  }
  // Any other tag has nothing to select and counts as success.
  return true;
}
