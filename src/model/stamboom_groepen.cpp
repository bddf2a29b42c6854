// Groups and their conditions: the records of _gr and _ci with their
// indexes, and the membership entries of the group list.
#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "app/exception.h"
#include "app/log.h"
#include "model/record_indexes.h"
#include "model/stamboom.h"
#include "records/record_codec.h"
#include "store/koppel_lijst.h"

namespace {

bool SlaIndexOp(Stamboom& boom, size_t slot, bool dirty) { return boom.SlaIndexOp(slot, dirty); }

template <class Rec>
bool LeesRecord(DataFile& file, uint32_t recordNr, Rec& rec) {
  std::array<uint8_t, Rec::kSize> bytes{};
  if (!file.Read(bytes, recordNr)) return false;
  rec = record_codec::Decode<Rec>(bytes, file.alias());
  return true;
}

// Appends the record and then puts its entry into the index, so that a
// failure (or a kill) between the two never leaves an entry that names a
// slot that is not there. The index is as it was when either write fails.
template <class Rec>
bool VoegToe(Stamboom& boom, size_t recordSlot, size_t indexSlot, IndexArray<IndexEntry>& index,
             size_t positie, Rec& rec, uint32_t sleutel) {
  DataFile& file = boom.Records(recordSlot);
  const uint32_t recordNr = file.Count();
  rec.recordNr = recordNr;
  file.Append(record_codec::Encode(rec), true);
  index.insert(index.begin() + static_cast<std::ptrdiff_t>(positie), IndexEntry{sleutel, recordNr});
  if (!SlaIndexOp(boom, indexSlot, true)) {
    index.erase(index.begin() + static_cast<std::ptrdiff_t>(positie));
    file.Delete(recordNr, true);
    return false;
  }
  return true;
}

}  // namespace

bool Stamboom::AddGroep(GROEP& groep) {
  groep.groupId = groepIndex.empty() ? 1 : groepIndex.back().key + 1;
  int positie = 0;
  ZoekIndexEntry(groepIndex, groep.groupId, positie);
  return VoegToe(*this, kGroep, kGroepIdx, groepIndex, static_cast<size_t>(positie), groep,
                 groep.groupId);
}

GROEP Stamboom::GetGroep(uint32_t groepId) const {
  GROEP groep{};
  int positie = 0;
  if (!ZoekIndexEntry(groepIndex, groepId, positie)) return GROEP{};
  if (!LeesRecord(*records_[kGroep], groepIndex[static_cast<size_t>(positie)].recordNr, groep)) {
    return GROEP{};
  }
  return groep;
}

GROEP Stamboom::FindGroepByNaam(uint32_t naamId) {
  DataFile& file = Records(kGroep);
  const uint32_t aantal = file.Count();
  for (uint32_t n = 0; n < aantal; ++n) {
    GROEP groep{};
    if (LeesRecord(file, n, groep) && groep.name == naamId) return groep;
  }
  return GROEP{};
}

bool Stamboom::DeleteGroep(uint32_t groepId) {
  int positie = 0;
  if (!ZoekIndexEntry(groepIndex, groepId, positie)) return false;
  const IndexEntry entry = groepIndex[static_cast<size_t>(positie)];
  // The record, the index, the conditions and the group list's members go
  // with one flush: a kill leaves the group whole or gone.
  const auto bewerking = Bewerking();
  // The members first, the one file written whole: when it cannot be
  // written (a full disk) the group is left whole, as the message says.
  const Koppel* koppel = koppelLijst_.FindVoorWijziging(groepId);
  const std::optional<std::vector<uint32_t>> leden =
      koppel != nullptr ? std::optional(koppel->Ids()) : std::nullopt;
  koppelLijst_.Delete(groepId);
  try {
    Records(kGroep).Delete(entry.recordNr, true);
  } catch (const Exception&) {
    // The group stays: its members come back with it.
    if (leden) {
      try {
        koppelLijst_.Vervang(groepId, *leden);
      } catch (const Exception& e) {
        WriteLog(e.Message());
      }
    }
    throw;
  }
  groepIndex.erase(groepIndex.begin() + positie);
  SlaIndexOp(kGroepIdx, true);
  DeleteCondities(groepId);
  return true;
}

void Stamboom::RemoveGroepKoppel(uint32_t groepId) { koppelLijst_.Delete(groepId); }

bool Stamboom::IsPersoonInGroep(uint32_t persoonId, uint32_t groepId) const {
  return koppelLijst_.HasPersoon(persoonId, groepId);
}

void Stamboom::GetGroepenVanPersoon(uint32_t persoonId, std::vector<GROEP>& lijst) {
  lijst.clear();
  if (!MagGroepenTonen(persoonId)) return;
  for (const auto& koppel : koppelLijst_.Groepen()) {
    if (!koppel->Has(persoonId)) continue;
    const GROEP groep = GetGroep(koppel->GroepId());
    if (groep.groupId != 0) lijst.push_back(groep);
  }
  SortGroepen(*this, lijst);
}

bool Stamboom::AddConditie(Conditie& conditie) {
  int positie = 0;
  ZoekIndexEntry(conditieIndex, conditie.groupId, positie);
  // After the group's other conditions: they are read back in the order
  // they were added (a copy, or the group dialog's list).
  while (static_cast<size_t>(positie) < conditieIndex.size() &&
         conditieIndex[static_cast<size_t>(positie)].key == conditie.groupId) {
    ++positie;
  }
  return VoegToe(*this, kConditie, kConditieIdx, conditieIndex, static_cast<size_t>(positie),
                 conditie, conditie.groupId);
}

bool Stamboom::AddVerwantenConditie(uint32_t groepId, uint32_t referentieId,
                                    const VerwantenKeuze& samenstelling) {
  Conditie c{};
  c.groupId = groepId;
  c.referencePersonId = referentieId;
  c.kind = 2;
  c.criterium.operatorToken = Conditie::kGeenOperator;
  c.keuze = samenstelling;
  return AddConditie(c);
}

void Stamboom::GetCondities(uint32_t groepId, std::vector<Conditie>& lijst) const {
  lijst.clear();
  size_t vanaf = 0;
  if (groepId != 0) {
    int positie = 0;
    if (!ZoekIndexEntry(conditieIndex, groepId, positie)) return;
    vanaf = static_cast<size_t>(positie);
  }
  for (size_t i = vanaf; i < conditieIndex.size(); ++i) {
    if (groepId != 0 && conditieIndex[i].key != groepId) break;
    Conditie c{};
    if (LeesRecord(*records_[kConditie], conditieIndex[i].recordNr, c)) lijst.push_back(c);
  }
}

bool Stamboom::DeleteCondities(uint32_t groepId) {
  int positie = 0;
  while (ZoekIndexEntry(conditieIndex, groepId, positie)) {
    Records(kConditie).Delete(conditieIndex[static_cast<size_t>(positie)].recordNr, true);
    conditieIndex.erase(conditieIndex.begin() + positie);
    SlaIndexOp(kConditieIdx, true);
  }
  return true;
}

bool Stamboom::DeleteConditie(uint32_t groepId, uint32_t recordNr) {
  int positie = 0;
  if (!ZoekIndexEntry(conditieIndex, groepId, positie)) return false;
  for (size_t i = static_cast<size_t>(positie);
       i < conditieIndex.size() && conditieIndex[i].key == groepId; ++i) {
    if (conditieIndex[i].recordNr != recordNr) continue;
    Records(kConditie).Delete(recordNr, true);
    conditieIndex.erase(conditieIndex.begin() + static_cast<std::ptrdiff_t>(i));
    SlaIndexOp(kConditieIdx, true);
    return true;
  }
  return false;
}

bool Stamboom::MagGroepenTonen(uint32_t persoonId) {
  return CheckPrivacyfilterById(persoonId, false);
}
