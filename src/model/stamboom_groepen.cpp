// Groups and their conditions: the records of _gr and _ci with their
// indexes, and the membership entries of the group list.
#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "app/exception.h"
#include "app/log.h"
#include "app/translate.h"
#include "model/record_indexes.h"
#include "model/stamboom.h"
#include "platform/file_io.h"
#include "records/record_codec.h"
#include "records/text_pools.h"
#include "store/koppel_lijst.h"
#include "store/restore_locatie.h"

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
  if (!file.Append(record_codec::Encode(rec), true)) return false;
  index.insert(index.begin() + static_cast<std::ptrdiff_t>(positie), IndexEntry{sleutel, recordNr});
  if (!SlaIndexOp(boom, indexSlot, true)) {
    index.erase(index.begin() + static_cast<std::ptrdiff_t>(positie));
    // No index names the slot: a repair takes it out when this fails too.
    if (!file.Delete(recordNr, true)) WriteLog("Record niet verwijderd in " + file.alias());
    return false;
  }
  return true;
}

template <size_t N>
using Bytes = std::array<uint8_t, N>;

// A group as it stands, taken before a change of it: its record and index
// entry, its conditions and its members. A change that cannot be made
// lasting puts this back (ZetTerug).
struct GroepStand {
  uint32_t groepId = 0;
  std::optional<IndexEntry> entry;
  std::optional<Bytes<GROEP::kSize>> record;
  std::vector<std::pair<IndexEntry, std::optional<Bytes<Conditie::kSize>>>> condities;
  std::optional<std::vector<uint32_t>> leden;
};

template <size_t N>
std::optional<Bytes<N>> LeesBytes(DataFile& file, uint32_t recordNr) {
  Bytes<N> bytes{};
  if (!file.Read(bytes, recordNr)) return std::nullopt;
  return bytes;
}

// The range of the group's entries in an index keyed by group id.
std::pair<size_t, size_t> Reeks(const IndexArray<IndexEntry>& index, uint32_t groepId) {
  int positie = 0;
  ZoekIndexEntry(index, groepId, positie);
  size_t eind = static_cast<size_t>(positie);
  while (eind < index.size() && index[eind].key == groepId) ++eind;
  return {static_cast<size_t>(positie), eind};
}

GroepStand NeemStand(Stamboom& boom, uint32_t groepId) {
  GroepStand s;
  s.groepId = groepId;
  const auto [g, gEind] = Reeks(boom.groepIndex, groepId);
  if (g < gEind) {
    s.entry = boom.groepIndex[g];
    s.record = LeesBytes<GROEP::kSize>(boom.Records(Stamboom::kGroep), s.entry->recordNr);
  }
  const auto [c, cEind] = Reeks(boom.conditieIndex, groepId);
  for (size_t i = c; i < cEind; ++i) {
    const IndexEntry e = boom.conditieIndex[i];
    s.condities.emplace_back(
        e, LeesBytes<Conditie::kSize>(boom.Records(Stamboom::kConditie), e.recordNr));
  }
  if (const Koppel* k = boom.Groepen().FindVoorWijziging(groepId)) s.leden = k->Ids();
  return s;
}

// One write of the put-back: a failure is logged and the rest goes on, so
// that memory is as it stood whatever the disk does.
template <class F>
bool Probeer(F&& stap) {
  try {
    return stap();
  } catch (const Exception& e) {
    WriteLog(e.Message());
    return false;
  }
}

// Brings a slot's record back to the bytes it had (a deleted one becomes
// live); nothing when it holds them.
template <size_t N>
bool HerstelRecord(DataFile& file, uint32_t recordNr, const std::optional<Bytes<N>>& bytes) {
  if (!bytes || LeesBytes<N>(file, recordNr) == bytes) return true;
  return Probeer([&] { return file.Write(*bytes, recordNr, true); });
}

// Puts the group back as it stood: in memory whatever the disk does, and on
// the disk as one edit (inside the edit of the change when that is still
// open). False when a write of it failed or it did not reach the disk.
bool ZetTerug(Stamboom& boom, const GroepStand& s) {
  auto bewerking = boom.Bewerking();
  bool goed = true;
  DataFile& groepen = boom.Records(Stamboom::kGroep);
  const auto [g, gEind] = Reeks(boom.groepIndex, s.groepId);
  if (g < gEind && (!s.entry || boom.groepIndex[g].recordNr != s.entry->recordNr)) {
    const uint32_t recordNr = boom.groepIndex[g].recordNr;
    boom.groepIndex.erase(boom.groepIndex.begin() + static_cast<std::ptrdiff_t>(g));
    goed = Probeer([&] { return groepen.Delete(recordNr, true); }) && goed;
  }
  if (s.entry) {
    goed = HerstelRecord(groepen, s.entry->recordNr, s.record) && goed;
    const auto [plek, eind] = Reeks(boom.groepIndex, s.groepId);
    if (plek == eind) {
      boom.groepIndex.insert(boom.groepIndex.begin() + static_cast<std::ptrdiff_t>(plek), *s.entry);
    }
  }
  goed = boom.SlaIndexOp(Stamboom::kGroepIdx, true) && goed;

  DataFile& condities = boom.Records(Stamboom::kConditie);
  const auto [c, cEind] = Reeks(boom.conditieIndex, s.groepId);
  for (size_t i = c; i < cEind; ++i) {
    const uint32_t recordNr = boom.conditieIndex[i].recordNr;
    const bool had = std::any_of(s.condities.begin(), s.condities.end(),
                                 [&](const auto& o) { return o.first.recordNr == recordNr; });
    if (!had) goed = Probeer([&] { return condities.Delete(recordNr, true); }) && goed;
  }
  boom.conditieIndex.erase(boom.conditieIndex.begin() + static_cast<std::ptrdiff_t>(c),
                           boom.conditieIndex.begin() + static_cast<std::ptrdiff_t>(cEind));
  for (size_t i = 0; i < s.condities.size(); ++i) {
    const auto& [entry, bytes] = s.condities[i];
    goed = HerstelRecord(condities, entry.recordNr, bytes) && goed;
    boom.conditieIndex.insert(boom.conditieIndex.begin() + static_cast<std::ptrdiff_t>(c + i),
                              entry);
  }
  goed = boom.SlaIndexOp(Stamboom::kConditieIdx, true) && goed;

  KoppelLijst& lijst = boom.Groepen();
  const Koppel* koppel = lijst.FindVoorWijziging(s.groepId);
  if (!s.leden) {
    // A group that had no member list gets none back, also when the change
    // gave it one (a new group with its members).
    if (koppel != nullptr) {
      try {
        lijst.Delete(s.groepId);
      } catch (const Exception& e) {
        WriteLog(e.Message());
        lijst.Zet(s.groepId, {});
        goed = false;
      }
    }
  } else if (koppel == nullptr || koppel->Ids() != *s.leden) {
    try {
      lijst.Vervang(s.groepId, *s.leden);
    } catch (const Exception& e) {
      WriteLog(e.Message());
      lijst.Zet(s.groepId, *s.leden);
      goed = false;
    }
  }
  return bewerking.Einde() && goed;
}

// Runs wijzig, a change of the group, as one edit that lasts whole or not
// at all. When a step fails, the group is put back within the same edit;
// when the edit does not reach the disk, by a second one. Either way the
// group then stands in memory and on the disk as before, and the refusal
// (weigering, then the file and the system's reason) is thrown.
template <class F>
void WijzigGroepHeel(Stamboom& boom, uint32_t groepId, const char* weigering, F&& wijzig) {
  const GroepStand stand = NeemStand(boom, groepId);
  const platform::FileErrorWatch fouten;
  std::optional<std::string> reden;
  {
    auto bewerking = boom.Bewerking();
    try {
      if (!wijzig()) reden = std::string();
    } catch (const Exception& e) {
      reden = e.Message();
    }
    if (reden && !ZetTerug(boom, stand))
      WriteLog("Groep niet teruggezet: " + std::to_string(groepId));
    if (!bewerking.Einde() && !reden) {
      reden = std::string();
      if (!ZetTerug(boom, stand)) WriteLog("Groep niet teruggezet: " + std::to_string(groepId));
    }
  }
  if (!reden) return;
  const std::string kop = TranslateTekst(weigering);
  throw SchrijfFout(reden->empty() ? MetBestandFout(kop, fouten.First())
                                   : kop + "\r\n\r\n" + *reden);
}

}  // namespace

uint32_t Stamboom::VolgendGroepId() const {
  return groepIndex.empty() ? 1 : groepIndex.back().key + 1;
}

bool Stamboom::AddGroep(GROEP& groep) {
  groep.groupId = VolgendGroepId();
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

void Stamboom::BewaarGroep(GROEP& groep, const std::string& naam, std::vector<Conditie>* condities,
                           const std::vector<uint32_t>* leden) {
  const bool nieuw = groep.groupId == 0;
  GROEP record = groep;
  WijzigGroepHeel(
      *this, nieuw ? VolgendGroepId() : groep.groupId, "De groep is niet opgeslagen.", [&] {
        record.name = naam.empty() ? 0 : Pool(PoolSlot(kPoolGroepnaam))->AddText(naam, true);
        if (nieuw ? !AddGroep(record) : !UpdateGroep(record)) return false;
        if (condities != nullptr) {
          if (!nieuw && !DeleteCondities(record.groupId)) return false;
          for (Conditie& c : *condities) {
            c.groupId = record.groupId;
            if (!AddConditie(c)) return false;
          }
        }
        if (leden != nullptr) koppelLijst_.Vervang(record.groupId, *leden);
        return true;
      });
  groep = record;
}

bool Stamboom::DeleteGroep(uint32_t groepId) {
  int positie = 0;
  if (!ZoekIndexEntry(groepIndex, groepId, positie)) return false;
  const uint32_t recordNr = groepIndex[static_cast<size_t>(positie)].recordNr;
  // The record, the index, the conditions and the group list's members go
  // with one flush: a kill leaves the group whole or gone.
  WijzigGroepHeel(*this, groepId, "De groep is niet verwijderd.", [&] {
    koppelLijst_.Delete(groepId);
    if (!Records(kGroep).Delete(recordNr, true)) return false;
    groepIndex.erase(groepIndex.begin() + positie);
    return SlaIndexOp(kGroepIdx, true) && DeleteCondities(groepId);
  });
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
    if (!Records(kConditie).Delete(conditieIndex[static_cast<size_t>(positie)].recordNr, true)) {
      return false;
    }
    conditieIndex.erase(conditieIndex.begin() + positie);
    if (!SlaIndexOp(kConditieIdx, true)) return false;
  }
  return true;
}

bool Stamboom::DeleteConditie(uint32_t groepId, uint32_t recordNr) {
  int positie = 0;
  if (!ZoekIndexEntry(conditieIndex, groepId, positie)) return false;
  for (size_t i = static_cast<size_t>(positie);
       i < conditieIndex.size() && conditieIndex[i].key == groepId; ++i) {
    if (conditieIndex[i].recordNr != recordNr) continue;
    const IndexEntry entry = conditieIndex[i];
    const auto bytes = LeesBytes<Conditie::kSize>(Records(kConditie), recordNr);
    if (!Records(kConditie).Delete(recordNr, true)) return false;
    conditieIndex.erase(conditieIndex.begin() + static_cast<std::ptrdiff_t>(i));
    if (SlaIndexOp(kConditieIdx, true)) return true;
    // Neither half without the other: the entry and the record come back.
    conditieIndex.insert(conditieIndex.begin() + static_cast<std::ptrdiff_t>(i), entry);
    if (!HerstelRecord(Records(kConditie), recordNr, bytes))
      WriteLog("Conditie niet teruggezet in " + Records(kConditie).alias());
    return false;
  }
  return false;
}

bool Stamboom::MagGroepenTonen(uint32_t persoonId) {
  return CheckPrivacyfilterById(persoonId, false);
}
