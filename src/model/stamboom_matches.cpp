// The stored results of the online matching: one match record per person
// and kind (_mm, index _mmi) and its value-add records (_mv, index _mvi).
// Every write takes the caller's changed mark, so that the matching can
// store its results without marking the tree as changed.
#include <algorithm>
#include <cstring>

#include "model/persoon_records.h"
#include "model/schrijf_weigering.h"
#include "model/stamboom.h"
#include "records/myheritage_match.h"
#include "records/myheritage_value_add.h"
#include "records/record_codec.h"

namespace {

// The index file of slot takes the change of its array, with the caller's
// mark; false when it could not.
[[nodiscard]] bool SlaMatchIndexOp(Stamboom& boom, size_t slot, bool wijziging) {
  return boom.SlaIndexOp(slot, wijziging);
}

// Bit groups 0-1, 2-4, 5-11, 12 and 13-15 of the settings word; the high
// half takes no part.
bool GelijkeInstellingen(uint32_t a, uint32_t b) { return (a & 0xFFFFu) == (b & 0xFFFFu); }

bool GelijkeMatch(const MyHeritageMatch& a, const MyHeritageMatch& b) {
  return a.personId == b.personId && a.kind == b.kind && a.requestDate == b.requestDate &&
         a.requestTime == b.requestTime && a.nextDate == b.nextDate && a.nextTime == b.nextTime &&
         a.urlPrefix == b.urlPrefix &&
         strncmp(a.requestId.data(), b.requestId.data(), a.requestId.size()) == 0 &&
         a.confidence == b.confidence && a.count == b.count && a.recordPending == b.recordPending &&
         a.recordConfirmed == b.recordConfirmed && a.recordRejected == b.recordRejected &&
         a.recordValueAdd == b.recordValueAdd && a.smartPending == b.smartPending &&
         a.smartConfirmed == b.smartConfirmed && a.smartRejected == b.smartRejected &&
         a.smartValueAdd == b.smartValueAdd && a.allPending == b.allPending &&
         a.allConfirmed == b.allConfirmed && a.allRejected == b.allRejected &&
         a.allValueAdd == b.allValueAdd && GelijkeInstellingen(a.settings, b.settings);
}

// Appends the record, puts its entry before the entries of an equal key
// (lookups then find the new record) and writes the index file.
template <class Rec, class E>
bool VoegToe(Stamboom& boom, size_t recordSlot, size_t indexSlot, IndexArray<E>& index,
             const Rec& rec, E entry, bool wijziging) {
  if (!persoon_records::Ruimte(index)) return false;
  DataFile& file = boom.Records(recordSlot);
  entry.recordNr = file.Count();
  if (!file.Append(record_codec::Encode(rec), wijziging)) return false;
  const auto plek = std::lower_bound(index.begin(), index.end(), entry,
                                     [](const E& a, const E& b) { return CompareKey(a, b) < 0; });
  const auto it = index.insert(plek, entry);
  if (!SlaMatchIndexOp(boom, indexSlot, wijziging)) {
    index.erase(it);
    static_cast<void>(file.Delete(entry.recordNr, true));  // just appended: it is there
    return false;
  }
  relaties::HerberekenGroepenVoor(boom, rec.personId);
  return true;
}

}  // namespace

bool Stamboom::AddMatch(const MyHeritageMatch& match, bool wijziging) {
  MatchIndexEntry e;
  e.personId = match.personId;
  e.kind = match.kind;
  return VoegToe(*this, kMatch, kMatchIdx, matchIndex, match, e, wijziging);
}

bool Stamboom::UpdateMatch(const MyHeritageMatch& match, bool wijziging) {
  int i = 0;
  if (!ZoekMatchEntry(matchIndex, match.personId, match.kind, i)) return false;
  const uint32_t nr = matchIndex[static_cast<size_t>(i)].recordNr;
  MyHeritageMatch opgeslagen{};
  const bool gelezen = relaties::LeesRecord(*this, kMatch, nr, opgeslagen);
  if (gelezen && GelijkeMatch(opgeslagen, match)) return true;
  if (!Records(kMatch).Write(record_codec::Encode(match), nr, wijziging)) return false;
  relaties::HerberekenGroepenVoor(*this, match.personId);
  return true;
}

bool Stamboom::DeleteMatch(const MyHeritageMatch& match, bool wijziging) {
  int i = 0;
  if (!ZoekMatchEntry(matchIndex, match.personId, match.kind, i)) return false;
  // The entry first: when its index cannot be written the match stays.
  const MatchIndexEntry entry = matchIndex[static_cast<size_t>(i)];
  matchIndex.erase(matchIndex.begin() + i);
  {
    const platform::FileErrorWatch fouten;
    if (!SlaIndexOp(kMatchIdx, wijziging)) {
      matchIndex.insert(matchIndex.begin() + i, entry);
      schrijf_weigering::Weiger(fouten);
    }
  }
  // The entry named it: its slot is there.
  static_cast<void>(Records(kMatch).Delete(entry.recordNr, wijziging));
  if (!DeleteValueAdds(match, wijziging)) return false;
  relaties::HerberekenGroepenVoor(*this, match.personId);
  return true;
}

bool Stamboom::AddValueAdd(const MyHeritageValueAdd& valueAdd, bool wijziging) {
  ValueAddIndexEntry e;
  e.personId = valueAdd.personId;
  e.kind = valueAdd.kind;
  e.matchKind = valueAdd.matchKind;
  return VoegToe(*this, kValueAdd, kValueAddIdx, valueAddIndex, valueAdd, e, wijziging);
}
