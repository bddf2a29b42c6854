// The whole-tree data check with every check switched on (the marking of
// old persons as deceased off, so that every run sees the same tree) on
// synthetic trees of 10 000, 100 000 and 1 000 000 persons. Time per person:
// the ratio between sizes shows whether the run stays linear apart from its
// two sorts.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "app/progress.h"
#include "bench_sizes.h"
#include "checks/controle_run.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "synthetic_family_tree.h"

namespace {

synthetic::FamilieBoom& Boom(int64_t personen) {
  static std::map<int64_t, std::unique_ptr<synthetic::FamilieBoom>> bomen;
  auto& b = bomen[personen];
  if (!b) {
    b = std::make_unique<synthetic::FamilieBoom>(static_cast<size_t>(personen));
    b->Tree().Personen().SortPersonen();
  }
  return *b;
}

void BM_ControleHeleBoom(benchmark::State& state) {
  Stamboom& boom = Boom(state.range(0)).Tree();
  ControleOpties o;
  o.controles1 = 0xFF;
  o.controles2 = ControleOpties::kGeslacht | ControleOpties::kUitgesloten |
                 ControleOpties::kVolgordeData | ControleOpties::kLevenloos |
                 ControleOpties::kInconsistentie;
  o.leeftijdsgrens = 100;
  GeenVoortgang voortgang;
  size_t rijen = 0;
  for (auto _ : state) {
    ControleRun run(boom, voortgang);
    const ControleRunUitkomst u = run.Voer(o);
    rijen = u.regels.size();
    benchmark::DoNotOptimize(u.regels.data());
  }
  state.counters["rows"] = static_cast<double>(rijen);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(boom.Personen().Zichtbaar().size()));
}

const bool registered = [] {
  bench::PerSize(
      "BM_ControleHeleBoom", BM_ControleHeleBoom, {10000, 100000, 1000000},
      [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Iterations(2); });
  return true;
}();

}  // namespace
