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

// std::lower_bound of sleutel over entries sorted by the unsigned key that
// sleutelVan gives. It starts where the key would lie if the keys were
// spread evenly (GokPlek, of n > 0 entries) and widens from there: in an
// index of dense ids that is a few neighbouring reads instead of a binary
// search through cold memory.
template <class It, class SleutelVan>
size_t GokPlek(It begin, size_t n, uint32_t sleutel, SleutelVan sleutelVan) {
  const uint32_t laagste = sleutelVan(begin[0]), hoogste = sleutelVan(begin[n - 1]);
  if (sleutel <= laagste) return 0;
  if (sleutel >= hoogste) return n - 1;
  return static_cast<size_t>(uint64_t{sleutel - laagste} * (n - 1) / (hoogste - laagste));
}

template <class It, class SleutelVan>
It EersteMetSleutel(It begin, It end, uint32_t sleutel, SleutelVan sleutelVan) {
  const auto kleiner = [&](const auto& e, uint32_t s) { return sleutelVan(e) < s; };
  const size_t n = static_cast<size_t>(end - begin);
  if (n < 64) return std::lower_bound(begin, end, sleutel, kleiner);
  const uint32_t laagste = sleutelVan(begin[0]), hoogste = sleutelVan(begin[n - 1]);
  if (sleutel <= laagste) return begin;
  if (sleutel > hoogste) return end;
  // laagste < sleutel <= hoogste: the answer lies in (0, n - 1].
  const size_t gok = GokPlek(begin, n, sleutel, sleutelVan);
  // Bracket it between a (key below) and b (key not below).
  size_t a = 0, b = n - 1;
  if (sleutelVan(begin[gok]) < sleutel) {
    a = gok;
    for (size_t stap = 1; a + stap < n - 1; stap *= 2) {
      if (!(sleutelVan(begin[a + stap]) < sleutel)) {
        b = a + stap;
        break;
      }
      a += stap;
    }
  } else {
    b = gok;
    a = 0;
    for (size_t stap = 1; stap <= b; stap *= 2) {
      if (sleutelVan(begin[b - stap]) < sleutel) {
        a = b - stap;
        break;
      }
      b -= stap;
    }
  }
  return std::lower_bound(begin + a + 1, begin + b, sleutel, kleiner);
}

// EersteMetSleutel over a whole index array or vector: from the array's key
// table when it keeps one (IndexArray::MaakSleutelTabel, of the same key).
template <class L, class SleutelVan>
auto EersteVan(const L& lijst, uint32_t sleutel, SleutelVan sleutelVan) {
  if constexpr (requires { lijst.SleutelPlek(sleutel); }) {
    const size_t plek = lijst.SleutelPlek(sleutel);
    if (plek != SIZE_MAX) return lijst.begin() + static_cast<std::ptrdiff_t>(plek);
  }
  return EersteMetSleutel(lijst.begin(), lijst.end(), sleutel, sleutelVan);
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
  const auto it =
      record_indexes::EersteVan(lijst, personA, [](const Koppeling& k) { return k.personA; });
  index = static_cast<int>(it - lijst.begin());
  return it != lijst.end() && it->personA == personA;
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
  const auto it =
      record_indexes::EersteVan(lijst, sleutel, [](const IndexEntry& e) { return e.key; });
  index = static_cast<int>(it - lijst.begin());
  return it != lijst.end() && it->key == sleutel;
}
template <class L = std::vector<HuwelijkIndexEntry>>
bool ZoekHuwelijkEntry(const L& lijst, uint32_t relatieId, int& index) {
  const auto it = record_indexes::EersteVan(
      lijst, relatieId, [](const HuwelijkIndexEntry& e) { return e.relationId; });
  index = static_cast<int>(it - lijst.begin());
  return it != lijst.end() && it->relationId == relatieId;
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
