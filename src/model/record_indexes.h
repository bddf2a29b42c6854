// The keys and orders of the tree's in-memory record indexes (the arrays its
// index files hold byte for byte): the link list by person A, person B, link
// kind, sub-kind and relation id; the 8-byte indexes by their key word; the
// relation index by relation id; the match indexes by person id and kinds.
// Searches use the program's binary search (lowest match, else the
// insertion point); whole arrays are sorted with its quicksort, only after a
// rebuild (file repair) or a bulk fill (import). Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "records/groep.h"
#include "records/index_entries.h"
#include "records/koppeling.h"

class Stamboom;

// Link order: person A, person B, kind (signed), sub-kind (signed), relation
// id. -1, 0 or 1.
int CompareKoppeling(const Koppeling& a, const Koppeling& b);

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

// Searches. Each gives true with index = the first entry of the key, or
// false with index = where such an entry would go.
// The first link of a person.
bool ZoekKoppeling(const std::vector<Koppeling>& lijst, uint32_t personA, int& index);
// The first link between two persons.
bool ZoekKoppeling(const std::vector<Koppeling>& lijst, uint32_t personA, uint32_t personB,
                   int& index);
// The link equal in all five sort fields, or the insertion point of a new one.
bool ZoekKoppeling(const std::vector<Koppeling>& lijst, const Koppeling& k, int& index);
// The first entry of a person (birth, death, fact, material) or group
// (group, condition).
bool ZoekIndexEntry(const std::vector<IndexEntry>& lijst, uint32_t sleutel, int& index);
bool ZoekHuwelijkEntry(const std::vector<HuwelijkIndexEntry>& lijst, uint32_t relatieId,
                       int& index);
bool ZoekMatchEntry(const std::vector<MatchIndexEntry>& lijst, uint32_t persoonId, uint8_t soort,
                    int& index);
// The first value-add of a person's match.
bool ZoekValueAddEntry(const std::vector<ValueAddIndexEntry>& lijst, uint32_t persoonId,
                       uint8_t soort, int& index);
// The value-add of that match kind, or the insertion point of a new one.
bool ZoekValueAddEntry(const std::vector<ValueAddIndexEntry>& lijst, uint32_t persoonId,
                       uint8_t soort, uint8_t matchSoort, int& index);

// The display order of the groups window: by name, then number of members.
void SortGroepen(Stamboom& boom, std::vector<GROEP>& groepen);
