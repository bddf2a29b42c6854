// Birth and death records of persons, and the dates of a person's events.
#include <algorithm>
#include <span>
#include <vector>

#include "app/datum.h"
#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "model/stamboom_relaties_hooks.h"
#include "model/stamboom_relaties_opslag.h"

namespace {

// The first entry of the person, or the end.
IndexArray<IndexEntry>::const_iterator Eerste(const IndexArray<IndexEntry>& index,
                                              uint32_t persoonId) {
  // An import adds the persons in the order of their ids: past the last.
  if (index.empty() || index.back().key < persoonId) return index.end();
  return record_indexes::EersteVan(index, persoonId, [](const IndexEntry& e) { return e.key; });
}

template <class Rec>
bool Lees(Stamboom& boom, IndexArray<IndexEntry>& index, size_t slot, uint32_t persoonId,
          Rec& rec) {
  if (!relaties::MagPubliceren(boom, persoonId)) return false;
  const auto it = Eerste(index, persoonId);
  if (it == index.end() || it->key != persoonId) return false;
  return relaties::LeesRecord(boom, slot, it->recordNr, rec);
}

// The record is appended before its entry goes into the index, so that a
// failure leaves at most an unused slot, never an entry without a record.
// A new entry goes before the person's older ones: the newest is found
// first.
template <class Rec>
bool Voegtoe(Stamboom& boom, IndexArray<IndexEntry>& index, size_t recordSlot, size_t indexSlot,
             const Rec& rec) {
  uint32_t nr = 0;
  if (!relaties::VoegRecordToe(boom, recordSlot, rec, nr)) return false;
  const auto it = index.insert(Eerste(index, rec.personId), IndexEntry{rec.personId, nr});
  if (!relaties::SlaIndexOp(boom, indexSlot)) {
    index.erase(it);
    static_cast<void>(boom.Records(recordSlot).Delete(nr, true));  // just appended: it is there
    return false;
  }
  relaties::HerberekenGroepenVoor(boom, rec.personId);
  return true;
}

// As Voegtoe for every record in turn: the records in one append, their
// entries merged into the index in one pass, each before the person's older
// ones and the later of two for one person first.
template <class Rec>
bool VoegReeksToe(Stamboom& boom, IndexArray<IndexEntry>& index, size_t recordSlot,
                  size_t indexSlot, std::span<const Rec> recs) {
  if (recs.empty()) return true;
  DataFile& file = boom.Records(recordSlot);
  const uint32_t eerste = file.Count();
  if (!relaties::VoegRecordsToe(file, recs)) return false;
  std::vector<IndexEntry> erbij;
  erbij.reserve(recs.size());
  for (size_t k = 0; k < recs.size(); ++k) {
    erbij.push_back(IndexEntry{recs[k].personId, eerste + static_cast<uint32_t>(k)});
  }
  std::sort(erbij.begin(), erbij.end(), [](const IndexEntry& a, const IndexEntry& b) {
    return a.key != b.key ? a.key < b.key : a.recordNr > b.recordNr;
  });
  std::vector<size_t> plaats;
  plaats.reserve(erbij.size());
  for (const IndexEntry& e : erbij) plaats.push_back(Eerste(index, e.key).index());
  index.VoegGesorteerdIn(erbij, plaats);
  if (!relaties::SlaIndexOp(boom, indexSlot)) {
    index.VerwijderAls([&](const IndexEntry& e) { return e.recordNr >= eerste; });
    for (size_t k = 0; k < recs.size(); ++k) {
      // Just appended: the slots are there.
      static_cast<void>(file.Delete(eerste + static_cast<uint32_t>(k), true));
    }
    return false;
  }
  for (const Rec& r : recs) relaties::HerberekenGroepenVoor(boom, r.personId);
  return true;
}

template <class Rec>
bool Bijwerken(Stamboom& boom, IndexArray<IndexEntry>& index, size_t recordSlot, const Rec& rec,
               bool (Stamboom::*toevoegen)(const Rec&)) {
  const auto bewerking = boom.Bewerking();
  const auto it = Eerste(index, rec.personId);
  if (it == index.end() || it->key != rec.personId) return (boom.*toevoegen)(rec);
  Rec opgeslagen{};
  if (relaties::LeesRecord(boom, recordSlot, it->recordNr, opgeslagen) &&
      relaties::GelijkeBytes(opgeslagen, rec)) {
    return true;
  }
  if (!relaties::SchrijfRecord(boom, recordSlot, it->recordNr, rec)) return false;
  relaties::HerberekenGroepenVoor(boom, rec.personId);
  return true;
}

}  // namespace

bool Stamboom::GetGeboorte(uint32_t persoonId, GEBOORTE& geboorte) {
  return Lees(*this, geboorteIndex, kGeboorte, persoonId, geboorte);
}

bool Stamboom::GetOverlijden(uint32_t persoonId, OVERLIJDEN& overlijden) {
  return Lees(*this, overlijdenIndex, kOverlijden, persoonId, overlijden);
}

bool Stamboom::AddGeboorte(const GEBOORTE& geboorte) {
  return Voegtoe(*this, geboorteIndex, kGeboorte, kGeboorteIdx, geboorte);
}

bool Stamboom::AddOverlijden(const OVERLIJDEN& overlijden) {
  const auto it = Eerste(overlijdenIndex, overlijden.personId);
  if (it != overlijdenIndex.end() && it->key == overlijden.personId) return false;
  return Voegtoe(*this, overlijdenIndex, kOverlijden, kOverlijdenIdx, overlijden);
}

bool Stamboom::AddGeboorten(std::span<const GEBOORTE> geboorten) {
  return VoegReeksToe(*this, geboorteIndex, kGeboorte, kGeboorteIdx, geboorten);
}

bool Stamboom::AddOverlijdens(std::span<const OVERLIJDEN> overlijdens) {
  std::vector<uint32_t> ids;
  ids.reserve(overlijdens.size());
  for (const OVERLIJDEN& o : overlijdens) ids.push_back(o.personId);
  std::sort(ids.begin(), ids.end());
  if (std::adjacent_find(ids.begin(), ids.end()) != ids.end()) return false;
  for (uint32_t id : ids) {
    const auto it = Eerste(overlijdenIndex, id);
    if (it != overlijdenIndex.end() && it->key == id) return false;
  }
  return VoegReeksToe(*this, overlijdenIndex, kOverlijden, kOverlijdenIdx, overlijdens);
}

bool Stamboom::UpdateGeboorte(const GEBOORTE& geboorte) {
  return Bijwerken(*this, geboorteIndex, kGeboorte, geboorte, &Stamboom::AddGeboorte);
}

bool Stamboom::UpdateOverlijden(const OVERLIJDEN& overlijden) {
  return Bijwerken(*this, overlijdenIndex, kOverlijden, overlijden, &Stamboom::AddOverlijden);
}

Datum Stamboom::GetGebeurtenisDatum(uint32_t persoonId, int kind, int subKind, uint32_t relatieId) {
  switch (kind) {
    case kIsGetuigeGeboorte: {
      if (subKind == 1) return Datum(relaties::LeesPersoon(*this, persoonId).persoon.baptismDate);
      GEBOORTE g{};
      return Datum(GetGeboorte(persoonId, g) ? g.registrationDate : 0);
    }
    case kIsGetuigeOverlijden: {
      if (subKind == 1) return Datum(relaties::LeesPersoon(*this, persoonId).persoon.burialDate);
      OVERLIJDEN o{};
      return Datum(GetOverlijden(persoonId, o) ? o.registrationDate : 0);
    }
    case kIsGetuigeHuwelijk:
    case kIsGetuigeRegistratie: {
      // Only a relation of the person itself, with a partner that exists: a
      // witness link that names another relation gives no date.
      const PERSOON p = relaties::LeesPersoon(*this, persoonId).persoon;
      if (p.id == 0) return Datum(0);
      PERSOON_RELATIE partners;
      GetRelaties(p.id, kPartner, p.Has(p.flagsC, persoon_vlag::kCPartnerVolgorde) ? 1 : 0,
                  partners);
      for (const PEREL& e : partners) {
        if (e.koppeling.relationId != relatieId) continue;
        const uint32_t partner = e.persoon.persoon.id;
        if (partner == 0) return Datum(0);
        if (subKind != 1) return Datum(e.relatie.datum);
        HUWELIJK h{};
        GetHuwelijk(relatieId, p.id, partner, h);
        return Datum(h.churchDate);
      }
      return Datum(0);
    }
    default:
      return Datum(0);
  }
}

uint8_t Stamboom::GetGeslacht(uint32_t persoonId) const {
  return relaties::LeesPersoon(*this, persoonId).persoon.sex;
}
