// The complete person view on synthetic trees of 10 000, 100 000 and
// 1 000 000 persons: loading a person with 10 partners and 60 children
// (time per load; it reads that person's links and records only, so it
// should not grow with the tree), and "to the top" on the 60th child (time
// per run of 59 moves, which writes the link index once). Beside it one
// whole write of the link index, the part of the run that grows with the
// tree. Each tree is made once per size, by the synthetic family tree of
// tools/, with the large family added to it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "bench_sizes.h"
#include "describe/person_complete.h"
#include "groot_gezin.h"
#include "model/bulk_toevoegen.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/huwelijk.h"
#include "synthetic_family_tree.h"

namespace {

// The big family in manual child order, as the moves need it.
GrootGezin& HandmatigGezin(int64_t personen) {
  static std::map<int64_t, bool> gedaan;
  GrootGezin& g = Gezin(personen);
  if (!gedaan[personen]) {
    PersonComplete pc(&g.Boom(), g.Ouder(), true);
    pc.SetKindVolgordeHandmatig();
    if (!g.Boom().SchrijfIndexen()) std::abort();
    gedaan[personen] = true;
  }
  return g;
}

void BM_PersonCompleteLoad(benchmark::State& state) {
  GrootGezin& g = HandmatigGezin(state.range(0));
  PersonComplete pc(&g.Boom(), g.Ouder(), true);
  if (pc.kinderen.size() != kKinderen || pc.partners.size() != kPartners) {
    state.SkipWithError("the family is not as made");
    return;
  }
  for (auto _ : state) {
    pc.Load(true);
    benchmark::DoNotOptimize(pc.kinderen.data());
  }
}

// Each run moves the last child to the top, so the runs rotate the list.
void BM_KindBovenaan(benchmark::State& state) {
  GrootGezin& g = HandmatigGezin(state.range(0));
  PersonComplete pc(&g.Boom(), g.Ouder(), true);
  IndexFile& index = g.Boom().Index(Stamboom::kKoppelingIdx);
  const uint64_t voor = index.writes;
  for (auto _ : state) {
    const uint32_t laatste = pc.kinderen.back().persoon.persoon.id;
    pc.MoveKindNaar(kKinderen - 1, 0);
    if (pc.kinderen.front().persoon.persoon.id != laatste) {
      state.SkipWithError("the child did not move to the top");
      break;
    }
  }
  state.counters["writes"] = static_cast<double>(index.writes - voor) /
                             static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

// The one write of the link index that each run of moves ends with.
void BM_KoppelingIndexSchrijven(benchmark::State& state) {
  GrootGezin& g = HandmatigGezin(state.range(0));
  IndexFile& index = g.Boom().Index(Stamboom::kKoppelingIdx);
  for (auto _ : state) {
    if (!index.SchrijfHeel(true)) {
      state.SkipWithError("the link index could not be written");
      break;
    }
  }
  state.counters["MiB"] = static_cast<double>(g.Boom().koppelingen.size()) *
                          static_cast<double>(Koppeling::kSize) / (1024.0 * 1024.0);
}

const bool registered = [] {
  const auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); };
  const auto us = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond); };
  bench::PerSize("BM_PersonCompleteLoad", BM_PersonCompleteLoad, {10000, 100000, 1000000}, us);
  bench::PerSize("BM_KindBovenaan", BM_KindBovenaan, {10000, 100000, 1000000}, ms);
  bench::PerSize("BM_KoppelingIndexSchrijven", BM_KoppelingIndexSchrijven, {10000, 100000, 1000000},
                 ms);
  return true;
}();

}  // namespace
