// The records of which a person has any number (facts, material), each
// found through an 8-byte index entry {person id, record number} in an
// array the tree keeps sorted by person id and writes whole to its index
// file. Shared by the fact and material operations. Main thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

#include "model/record_indexes.h"
#include "model/schrijf_weigering.h"
#include "model/stamboom.h"
#include "model/stamboom_relaties_hooks.h"
#include "model/stamboom_relaties_opslag.h"
#include "records/index_entries.h"

namespace persoon_records {

// Makes room for one more entry; false when the array cannot grow, before
// anything is written.
template <class E>
bool Ruimte(IndexArray<E>& index) {
  return index.MaakRuimte();
}

// Appends the person's records to uit in index order.
template <class Rec>
void LeesVanPersoon(Stamboom& boom, size_t recordSlot, const IndexArray<IndexEntry>& index,
                    uint32_t persoonId, std::vector<Rec>& uit) {
  int i = 0;
  ZoekIndexEntry(index, persoonId, i);
  for (size_t n = static_cast<size_t>(i); n < index.size() && index[n].key == persoonId; ++n) {
    Rec rec{};
    if (relaties::LeesRecord(boom, recordSlot, index[n].recordNr, rec)) uit.push_back(rec);
  }
}

// Adds the record with its entry and gives it its record number; then the
// groups of persoonId are judged again. The record goes to its file before
// its entry goes into the index, so that a failed write leaves no entry
// without a record.
template <class Rec>
[[nodiscard]] bool VoegToe(Stamboom& boom, size_t recordSlot, size_t indexSlot,
                           IndexArray<IndexEntry>& index, uint32_t persoonId, Rec& rec) {
  const auto bewerking = boom.Bewerking();
  if (!Ruimte(index)) return false;
  uint32_t nr = 0;
  rec.recordNr = boom.Records(recordSlot).Count();
  if (!relaties::VoegRecordToe(boom, recordSlot, rec, nr)) return false;
  int i = 0;
  ZoekIndexEntry(index, rec.personId, i);
  index.insert(index.begin() + i, IndexEntry{rec.personId, nr});
  if (!relaties::SlaIndexOp(boom, indexSlot)) {
    // The index is as it was; the record's slot stays unused.
    index.erase(index.begin() + i);
    static_cast<void>(boom.Records(recordSlot).Delete(nr, true));  // just appended: it is there
    return false;
  }
  relaties::HerberekenGroepenVoor(boom, persoonId);
  return true;
}

// Removes the person's entry of that record number and marks its slot
// deleted; false when the person has no such entry.
[[nodiscard]] inline bool Verwijder(Stamboom& boom, size_t recordSlot, size_t indexSlot,
                                    IndexArray<IndexEntry>& index, uint32_t persoonId,
                                    uint32_t recordNr) {
  const auto bewerking = boom.Bewerking();
  int i = 0;
  ZoekIndexEntry(index, persoonId, i);
  for (size_t n = static_cast<size_t>(i); n < index.size() && index[n].key == persoonId; ++n) {
    if (index[n].recordNr != recordNr) continue;
    const IndexEntry entry = index[n];
    index.erase(index.begin() + static_cast<std::ptrdiff_t>(n));
    const platform::FileErrorWatch fouten;
    if (!relaties::SlaIndexOp(boom, indexSlot)) {
      // The record stays, with its entry.
      index.insert(index.begin() + static_cast<std::ptrdiff_t>(n), entry);
      schrijf_weigering::Weiger(fouten);
    }
    // The entry named it: its slot is there.
    static_cast<void>(boom.Records(recordSlot).Delete(recordNr, true));
    relaties::HerberekenGroepenVoor(boom, persoonId);
    return true;
  }
  return false;
}

}  // namespace persoon_records
