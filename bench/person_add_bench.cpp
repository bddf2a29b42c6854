// Adding persons to a tree inside a bulk scope: 10 000 and 100 000 persons
// with AddPersoon alone, and whole families (persons with their births,
// deaths, relations, facts, witnesses and links) through the synthetic
// family tree. Each run starts from a new, empty tree (made untimed). The
// "per_persoon" counter is the time per person; it should stay about the
// same between the sizes, since a bulk add is linear in the number of
// persons.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_sizes.h"
#include "model/bulk_toevoegen.h"
#include "synthetic_family_tree.h"

namespace {

void PerPersoon(benchmark::State& state, size_t n) {
  state.counters["per_persoon"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

// One run per size (Iterations(1) below): the tree is made before the
// timed loop and dropped after it.
void BM_PersonenToevoegenInBulk(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  synthetic::FamilieBoom leeg(0, 7, false);
  if (!leeg.IsOpen()) {
    state.SkipWithError("de boom kon niet worden geopend");
    return;
  }
  std::vector<PERSOON_REC> personen;
  personen.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    personen.push_back(leeg.Persoon(i % 2 == 0 ? kMan : kVrouw, 1800 + static_cast<int>(i % 200)));
  }
  for (auto _ : state) {
    BulkToevoegen bulk(leeg.Tree());
    for (const PERSOON_REC& p : personen) benchmark::DoNotOptimize(leeg.Tree().AddPersoon(p));
    synthetic::Vereist(bulk.Finish(), "Finish");
  }
  if (leeg.Tree().Personen().Aantal() != n) state.SkipWithError("niet alle personen toegevoegd");
  PerPersoon(state, n);
}

void BM_FamilieboomOpbouwen(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  synthetic::FamilieBoom boom(0, 11, false);
  for (auto _ : state) boom.Vul(n);
  state.counters["relaties"] = static_cast<double>(boom.Tellingen().relaties);
  state.counters["koppelingen"] = static_cast<double>(boom.Tellingen().koppelingen);
  state.counters["feiten"] = static_cast<double>(boom.Tellingen().feiten);
  state.counters["neef_nicht"] = static_cast<double>(boom.Tellingen().neefNichtHuwelijken);
  PerPersoon(state, n);
}

const bool registered = [] {
  const auto once = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Iterations(1);
  };
  bench::PerSize("BM_PersonenToevoegenInBulk", BM_PersonenToevoegenInBulk, {10000, 100000}, once);
  bench::PerSize("BM_FamilieboomOpbouwen", BM_FamilieboomOpbouwen, {10000, 100000}, once);
  return true;
}();

}  // namespace
