// Sorting the person index of a synthetic tree of 10 000, 100 000 and
// 1 000 000 persons: by the default keys (surname, given names) and by the
// generations key, which counts every person's ancestor and descendant
// generations once per sort. Before each timed sort the list is put in
// another order (by online-match count, untimed). The "per_persoon" counter
// is the time per person; compare it between sizes: it should grow no
// faster than log n.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "bench_sizes.h"
#include "synthetic_tree.h"

namespace {

synthetic::Boom& BoomVan(size_t n) {
  static std::map<size_t, std::unique_ptr<synthetic::Boom>> bomen;
  auto& b = bomen[n];
  if (!b) {
    bomen.clear();  // one large tree at a time
    bomen[n] = std::make_unique<synthetic::Boom>(n, 42);
    return *bomen[n];
  }
  return *b;
}

PersonenSortering Sleutels(std::initializer_list<uint32_t> codes) {
  PersonenSortering s;
  s.sleutels.fill(0);
  size_t i = 0;
  for (uint32_t c : codes) s.sleutels[i++] = c;
  return s;
}

void Sorteer(benchmark::State& state, const PersonenSortering& sleutels) {
  const size_t n = static_cast<size_t>(state.range(0));
  Personen& index = BoomVan(n).Index();
  for (auto _ : state) {
    state.PauseTiming();
    index.SortPersonen(Sleutels({19}));
    state.ResumeTiming();
    index.SortPersonen(sleutels);
    benchmark::DoNotOptimize(index.Alle()[0]);
  }
  state.counters["per_persoon"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

void BM_SorteerStandaard(benchmark::State& state) { Sorteer(state, Sleutels({2, 3})); }
void BM_SorteerGeneraties(benchmark::State& state) { Sorteer(state, Sleutels({18})); }

const bool registered = [] {
  const auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); };
  bench::PerSize("BM_SorteerStandaard", BM_SorteerStandaard, {10000, 100000, 1000000}, ms);
  bench::PerSize("BM_SorteerGeneraties", BM_SorteerGeneraties, {10000, 100000, 1000000}, ms);
  return true;
}();

}  // namespace
