// The one-line summary of every person of a synthetic family tree of 10,000,
// 100,000 and 1,000,000 persons, each read from the person index as a list
// row reads it. The person list asks for a screen of rows at a time, so the
// time per person should stay flat as the tree grows (compare "per_persoon"
// between sizes) and far below a frame's share of 40 rows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "bench_sizes.h"
#include "een_boom.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "synthetic_family_tree.h"

namespace {

void BM_PersoonSamenvatting(benchmark::State& state) {
  synthetic::FamilieBoom& familie = bench::EenBoom(state.range(0));
  Stamboom& boom = familie.Tree();
  const auto aantal = static_cast<uint32_t>(familie.Tellingen().personen);
  size_t tekens = 0;
  for (auto _ : state) {
    for (uint32_t id = 1; id <= aantal; ++id) {
      const std::string s = boom.GetPersoonSamenvatting(boom.Personen().GetPersoon(id), false);
      tekens += s.size();
      benchmark::DoNotOptimize(s.data());
    }
  }
  state.counters["per_persoon"] = benchmark::Counter(
      static_cast<double>(aantal),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["tekens"] =
      static_cast<double>(tekens) / static_cast<double>(state.iterations() * aantal);
}

const bool registered = [] {
  bench::PerSize("BM_PersoonSamenvatting", BM_PersoonSamenvatting, {10000, 100000, 1000000},
                 [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); });
  return true;
}();

}  // namespace
