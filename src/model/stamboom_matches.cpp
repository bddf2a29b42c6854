// The stored results of the online matching: one match record per person
// and kind (_mm, index _mmi) and its value-add records (_mv, index _mvi).
// Every write takes the caller's changed mark, so that the matching can
// store its results without marking the tree as changed.
#include <cstring>

#include "model/myheritage_match.h"
#include "model/myheritage_value_add.h"
#include "model/persoon_records.h"
#include "model/record_codec.h"
#include "store/stamboom.h"

namespace {

// The index file of slot from its array, with the caller's mark; the array
// is encoded only when the file is written now.
void SlaIndexOp(Stamboom& boom, size_t slot, bool wijziging) {
  IndexFile& file = boom.Index(slot);
  if (!file.direct() || file.deferred()) {
    file.Save({}, wijziging);
    return;
  }
  const auto bytes = boom.IndexBytes(slot);
  file.Save(bytes, wijziging);
}

// Bit groups 0-1, 2-4, 5-11, 12 and 13-15 of the settings word; the high
// half takes no part.
bool GelijkeInstellingen(uint32_t a, uint32_t b) { return (a & 0xFFFFu) == (b & 0xFFFFu); }

bool GelijkeMatch(const MyHeritageMatch& a, const MyHeritageMatch& b) {
  return a.personId == b.personId && a.kind == b.kind && a.requestDate == b.requestDate &&
         a.requestTime == b.requestTime && a.nextDate == b.nextDate && a.nextTime == b.nextTime &&
         a.urlPrefix == b.urlPrefix &&
         strncmp(a.requestId.data(), b.requestId.data(), a.requestId.size()) == 0 &&
         a.confidence == b.confidence && a.count == b.count &&
         a.recordPending == b.recordPending && a.recordConfirmed == b.recordConfirmed &&
         a.recordRejected == b.recordRejected && a.recordValueAdd == b.recordValueAdd &&
         a.smartPending == b.smartPending && a.smartConfirmed == b.smartConfirmed &&
         a.smartRejected == b.smartRejected && a.smartValueAdd == b.smartValueAdd &&
         a.allPending == b.allPending && a.allConfirmed == b.allConfirmed &&
         a.allRejected == b.allRejected && a.allValueAdd == b.allValueAdd &&
         GelijkeInstellingen(a.settings, b.settings);
}

}  // namespace

bool Stamboom::AddMatch(const MyHeritageMatch& match, bool wijziging) {
  if (!persoon_records::Ruimte(matchIndex)) return false;
  DataFile& file = Records(kMatch);
  const uint32_t nr = file.Count();
  if (!file.Append(record_codec::Encode(match), wijziging)) return false;
  // A second record of one key goes before the first: lookups find the new.
  int i = 0;
  ZoekMatchEntry(matchIndex, match.personId, match.kind, i);
  MatchIndexEntry e;
  e.personId = match.personId;
  e.kind = match.kind;
  e.recordNr = nr;
  matchIndex.insert(matchIndex.begin() + i, e);
  SlaIndexOp(*this, kMatchIdx, wijziging);
  relaties::HerberekenGroepenVoor(*this, match.personId);
  return true;
}

bool Stamboom::UpdateMatch(const MyHeritageMatch& match, bool wijziging) {
  int i = 0;
  if (!ZoekMatchEntry(matchIndex, match.personId, match.kind, i)) return false;
  const uint32_t nr = matchIndex[static_cast<size_t>(i)].recordNr;
  MyHeritageMatch opgeslagen{};
  const bool gelezen = relaties::LeesRecord(*this, kMatch, nr, opgeslagen);
  if (gelezen && GelijkeMatch(opgeslagen, match)) return true;
  Records(kMatch).Write(record_codec::Encode(match), nr, wijziging);
  relaties::HerberekenGroepenVoor(*this, match.personId);
  return true;
}

bool Stamboom::DeleteMatch(const MyHeritageMatch& match, bool wijziging) {
  int i = 0;
  if (!ZoekMatchEntry(matchIndex, match.personId, match.kind, i)) return false;
  Records(kMatch).Delete(matchIndex[static_cast<size_t>(i)].recordNr, wijziging);
  matchIndex.erase(matchIndex.begin() + i);
  SlaIndexOp(*this, kMatchIdx, wijziging);
  DeleteValueAdds(match, wijziging);
  relaties::HerberekenGroepenVoor(*this, match.personId);
  return true;
}

bool Stamboom::AddValueAdd(const MyHeritageValueAdd& valueAdd, bool wijziging) {
  if (!persoon_records::Ruimte(valueAddIndex)) return false;
  DataFile& file = Records(kValueAdd);
  const uint32_t nr = file.Count();
  if (!file.Append(record_codec::Encode(valueAdd), wijziging)) return false;
  int i = 0;
  ZoekValueAddEntry(valueAddIndex, valueAdd.personId, valueAdd.kind, valueAdd.matchKind, i);
  ValueAddIndexEntry e;
  e.personId = valueAdd.personId;
  e.kind = valueAdd.kind;
  e.matchKind = valueAdd.matchKind;
  e.recordNr = nr;
  valueAddIndex.insert(valueAddIndex.begin() + i, e);
  SlaIndexOp(*this, kValueAddIdx, wijziging);
  relaties::HerberekenGroepenVoor(*this, valueAdd.personId);
  return true;
}
