// Reading ahead for a pass over many persons out of id order (an export):
// the records the next persons need are loaded into the cache while the
// current one is written, instead of each lookup waiting for memory.
// Nothing is changed; a hint that was not needed costs a few loads.
#pragma once

#include <cstdint>

class Stamboom;

// The person's records in kVooruitStappen steps, each a while before the
// next on the same person and the last a while before the person is read:
// 0 the places in the tables and indexes, 1 the person and the first
// entries of its links, births, deaths and facts, 2 its relatives' places
// and its birth, death and fact records, 3 the records of the relatives
// that the export reads: partners and children when there are two or more
// to put in order, and the persons it is a witness for. The other
// relatives' records and the relation records are not read ahead: loading
// them for every person cost more than it saved.
// Without eigen only the links and the relatives the person's families
// need are read ahead, for a loop that has the rest from elsewhere.
constexpr int kVooruitStappen = 4;
void Vooruitlezen(Stamboom& boom, uint32_t persoonId, int stap, bool eigen = true);

// While it lives, the lookups of persons in the links, births, deaths, facts
// and material, and of relation ids in the relations, read where each key
// begins from a table instead of searching (IndexArray::MaakSleutelTabel),
// and whether a person is in the visible list is read by id
// (Personen::OnthoudFilter). For a pass over many persons in which the tree
// does not change; a change drops the table it touches.
class OpzoekTabellen {
 public:
  explicit OpzoekTabellen(Stamboom& boom);
  ~OpzoekTabellen();
  OpzoekTabellen(const OpzoekTabellen&) = delete;
  OpzoekTabellen& operator=(const OpzoekTabellen&) = delete;

 private:
  Stamboom& boom_;
};
