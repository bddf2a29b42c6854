// The persons the tree benchmarks edit: spread over the whole tree and the
// same in every run, so that runs against different builds meet the same
// persons.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "model/personen.h"

namespace bench {

// The person at place i of a fixed walk through the ids; ids that were
// deleted are passed over.
inline uint32_t VerspreidePersoon(const Personen& index, uint64_t i) {
  if (index.Aantal() == 0) std::abort();
  const uint32_t hoogste = index.NextId() - 1;
  for (;; ++i) {
    const uint32_t id = 1 + static_cast<uint32_t>((i * 7919) % hoogste);
    if (index.FindPersoon(id)) return id;
  }
}

// A new person like the stored person id, without id.
inline PERSOON_REC NieuwePersoonZoals(const Personen& index, uint32_t id) {
  PERSOON_REC rec = index.Kopie(*index.FindPersoon(id));
  rec.persoon.id = 0;
  rec.persoon.entryDate = 0;
  return rec;
}

}  // namespace bench
