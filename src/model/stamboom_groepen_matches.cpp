// Reading and deleting the stored results of the online matching.
#include "model/personen.h"
#include "model/record_indexes.h"
#include "model/schrijf_weigering.h"
#include "model/stamboom.h"
#include "records/record_codec.h"

// A match that is not in the index, cannot be read or makes the read throw comes back as a default
// record, so the caller sees no difference between these cases.
MyHeritageMatch Stamboom::GetMatch(uint32_t persoonId, uint8_t soort) {
  int i = 0;
  if (!ZoekMatchEntry(matchIndex, persoonId, soort, i)) return MyHeritageMatch{};
  std::array<uint8_t, MyHeritageMatch::kSize> bytes{};
  try {
    if (!Records(kMatch).Read(bytes, matchIndex[static_cast<size_t>(i)].recordNr)) {
      return MyHeritageMatch{};
    }
  } catch (const Exception&) {
    return MyHeritageMatch{};
  }
  return record_codec::Decode<MyHeritageMatch>(bytes, Records(kMatch).alias());
}

MyHeritageMatch Stamboom::GetMatchVanPersoon(uint32_t persoonId, uint8_t soort) {
  return GetMatch(persoonId, soort);
}

std::vector<MyHeritageValueAdd> Stamboom::GetValueAdds(const MyHeritageMatch& match,
                                                       uint8_t filter) {
  std::vector<MyHeritageValueAdd> lijst;
  int i = 0;
  // The outcome is not tested: without entries for this person and kind, the key check in the loop
  // stops at the first entry it meets.
  ZoekValueAddEntry(valueAddIndex, match.personId, match.kind, i);
  for (size_t n = static_cast<size_t>(i); n < valueAddIndex.size(); ++n) {
    const ValueAddIndexEntry& e = valueAddIndex[n];
    if (e.personId != match.personId || e.kind != match.kind) break;
    std::array<uint8_t, MyHeritageValueAdd::kSize> bytes{};
    // An unreadable record is left out and the rest still goes into the list.
    if (!Records(kValueAdd).Read(bytes, e.recordNr)) continue;
    const auto v = record_codec::Decode<MyHeritageValueAdd>(bytes, Records(kValueAdd).alias());
    // Filter 0 takes every kind.
    if (filter == 0 || v.matchKind == filter) lijst.push_back(v);
  }
  return lijst;
}

bool Stamboom::DeleteValueAdds(const MyHeritageMatch& match, bool wijziging) {
  int i = 0;
  // Each pass takes out one entry and searches again, so three values mean three passes and three
  // index writes.
  while (ZoekValueAddEntry(valueAddIndex, match.personId, match.kind, i)) {
    // The entry first: when its index cannot be written the value stays.
    const ValueAddIndexEntry entry = valueAddIndex[static_cast<size_t>(i)];
    valueAddIndex.erase(valueAddIndex.begin() + i);
    {
      const platform::FileErrorWatch fouten;
      if (!SlaIndexOp(kValueAddIdx, wijziging)) {
        // Back at the same position, which keeps the index sorted.
        valueAddIndex.insert(valueAddIndex.begin() + i, entry);
        schrijf_weigering::Weiger(fouten);
      }
    }
    // The entry named it: its slot is there.
    static_cast<void>(Records(kValueAdd).Delete(entry.recordNr, wijziging));
    // The person itself does not change, so one record serves as both arguments.
    const PERSOON_REC persoon = Personen().GetPersoon(match.personId);
    UpdateGroepenVoorPersoon(persoon, persoon);
  }
  // Also true when there was nothing to delete.
  return true;
}
