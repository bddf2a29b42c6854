// The keys and orders of the tree's in-memory record indexes (the arrays its
// index files hold byte for byte): the link list by person A, person B, link
// kind, sub-kind and relation id; the 8-byte indexes by their key word; the
// relation index by relation id; the match indexes by person id and kinds.
// Searches use the program's binary search (lowest match, else the
// insertion point); whole arrays are sorted with its quicksort, only after a
// rebuild (file repair) or a bulk fill (import). Main thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "records/groep.h"
#include "records/index_entries.h"
#include "records/koppeling.h"

class Stamboom;

// Link order: person A, person B, kind (signed), sub-kind (signed), relation
// id. -1, 0 or 1. Defined below.
inline int CompareKoppeling(const Koppeling& a, const Koppeling& b);

// Whole-array sorts of entries first .. count - 1; true.
bool SortKoppelingIndex(int first, int count, Koppeling* array);
bool SortGeboorteIndex(int first, int count, IndexEntry* array);
bool SortHuwelijkIndex(int first, int count, HuwelijkIndexEntry* array);
bool SortOverlijdenIndex(int first, int count, IndexEntry* array);
bool SortFeitIndex(int first, int count, IndexEntry* array);
bool SortMateriaalIndex(int first, int count, IndexEntry* array);
bool SortGroepIndex(int first, int count, IndexEntry* array);
bool SortConditieIndex(int first, int count, IndexEntry* array);
bool SortMatchIndex(int first, int count, MatchIndexEntry* array);
bool SortValueAddIndex(int first, int count, ValueAddIndexEntry* array);

// Searches over an index array or a plain vector of its entries. Each gives
// true with index = the first entry of the key, or false with index = where
// such an entry would go.
namespace record_indexes {

template <class T>
int Cmp(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

inline int CmpSoort(uint8_t a, uint8_t b) {
  return Cmp(static_cast<int8_t>(a), static_cast<int8_t>(b));
}

// The lowest entry for which vergelijk(entry) <= 0, vergelijk giving the
// order of the key against the entry.
template <class L, class F>
bool Zoek(const L& lijst, int& index, F vergelijk) {
  const auto it = std::lower_bound(lijst.begin(), lijst.end(), 0,
                                   [&](const auto& e, int) { return vergelijk(e) > 0; });
  index = static_cast<int>(it - lijst.begin());
  return it != lijst.end() && vergelijk(*it) == 0;
}

}  // namespace record_indexes

// Inline: the sorts of millions of links call it.
inline int CompareKoppeling(const Koppeling& a, const Koppeling& b) {
  using record_indexes::Cmp;
  if (int c = Cmp(uint64_t{a.personA} << 32 | a.personB, uint64_t{b.personA} << 32 | b.personB))
    return c;
  if (int c = Cmp(a.kind, b.kind)) return c;
  if (int c = Cmp(a.subKind, b.subKind)) return c;
  return Cmp(a.relationId, b.relationId);
}

// The first link of a person.
template <class L = std::vector<Koppeling>>
bool ZoekKoppeling(const L& lijst, uint32_t personA, int& index) {
  return record_indexes::Zoek(
      lijst, index, [&](const Koppeling& k) { return record_indexes::Cmp(personA, k.personA); });
}
// The first link between two persons.
template <class L = std::vector<Koppeling>>
bool ZoekKoppeling(const L& lijst, uint32_t personA, uint32_t personB, int& index) {
  return record_indexes::Zoek(lijst, index, [&](const Koppeling& k) {
    if (int c = record_indexes::Cmp(personA, k.personA)) return c;
    return record_indexes::Cmp(personB, k.personB);
  });
}
// The link equal in all five sort fields, or the insertion point of a new one.
template <class L = std::vector<Koppeling>>
bool ZoekKoppeling(const L& lijst, const Koppeling& sleutel, int& index) {
  return record_indexes::Zoek(lijst, index,
                              [&](const Koppeling& k) { return CompareKoppeling(sleutel, k); });
}
// The first entry of a person (birth, death, fact, material) or group
// (group, condition).
template <class L = std::vector<IndexEntry>>
bool ZoekIndexEntry(const L& lijst, uint32_t sleutel, int& index) {
  return record_indexes::Zoek(
      lijst, index, [&](const IndexEntry& e) { return record_indexes::Cmp(sleutel, e.key); });
}
template <class L = std::vector<HuwelijkIndexEntry>>
bool ZoekHuwelijkEntry(const L& lijst, uint32_t relatieId, int& index) {
  return record_indexes::Zoek(lijst, index, [&](const HuwelijkIndexEntry& e) {
    return record_indexes::Cmp(relatieId, e.relationId);
  });
}
template <class L = std::vector<MatchIndexEntry>>
bool ZoekMatchEntry(const L& lijst, uint32_t persoonId, uint8_t soort, int& index) {
  return record_indexes::Zoek(lijst, index, [&](const MatchIndexEntry& e) {
    if (int c = record_indexes::Cmp(persoonId, e.personId)) return c;
    return record_indexes::CmpSoort(soort, e.kind);
  });
}
// The first value-add of a person's match.
template <class L = std::vector<ValueAddIndexEntry>>
bool ZoekValueAddEntry(const L& lijst, uint32_t persoonId, uint8_t soort, int& index) {
  return record_indexes::Zoek(lijst, index, [&](const ValueAddIndexEntry& e) {
    if (int c = record_indexes::Cmp(persoonId, e.personId)) return c;
    return record_indexes::CmpSoort(soort, e.kind);
  });
}
// The value-add of that match kind, or the insertion point of a new one.
template <class L = std::vector<ValueAddIndexEntry>>
bool ZoekValueAddEntry(const L& lijst, uint32_t persoonId, uint8_t soort, uint8_t matchSoort,
                       int& index) {
  return record_indexes::Zoek(lijst, index, [&](const ValueAddIndexEntry& e) {
    if (int c = record_indexes::Cmp(persoonId, e.personId)) return c;
    if (int c = record_indexes::CmpSoort(soort, e.kind)) return c;
    return record_indexes::CmpSoort(matchSoort, e.matchKind);
  });
}

// The display order of the groups window: by name, then number of members.
void SortGroepen(Stamboom& boom, std::vector<GROEP>& groepen);
