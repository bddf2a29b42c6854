// One selection rule of each kind tested against every person of synthetic
// trees of 10,000, 100,000 and 1,000,000 persons: the time per person, and
// its ratio to the smallest size measured in the same run (flat cost means
// a ratio near 1). "Geen regel" is the empty selection: the cost of taking
// each person from the index, which every rule pays too. The text-field
// search for a word that occurs nowhere is the costliest rule: it reads
// every record of the person and searches each text.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "app/datum.h"
#include "bench_sizes.h"
#include "een_boom.h"
#include "groups/selectie.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "synthetic_family_tree.h"

namespace {

SelectieCriterium Regel(int soort) {
  auto r = [](int32_t rubriek, int32_t veld, int16_t op, const char* waarde, int32_t getal) {
    SelectieCriterium c(rubriek, veld, op, waarde, false, false);
    c.getal = getal;
    return c;
  };
  switch (soort) {
    case 1:
      return r(81, 3, -1991, "jan", 0);
    case 2:
      return r(-982, 35, -1993, "", static_cast<int32_t>(Datum::Maak(1870, 1, 1).GetWaarde()));
    case 3:
      return r(86, 88, -1994, "", 2);
    case 4:
      return r(127, -985, -1995, "", 3);
    case 5:
      return r(-980, -983, -1991, "qzxqzx", 0);
    default:
      return SelectieCriterium::Leeg();
  }
}

void BM_Selectie(benchmark::State& state) {
  const int soort = static_cast<int>(state.range(0));
  const int64_t grootte = state.range(1);
  Stamboom& b = bench::EenBoom(grootte).Tree();
  const auto n = static_cast<uint32_t>(bench::EenBoom(grootte).Tellingen().personen);
  Selectie selectie(&b);
  if (soort != 0) selectie.AddCriterium(Regel(soort));
  size_t treffers = 0;
  double seconden = 0;
  for (auto _ : state) {
    treffers = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (uint32_t id = 1; id <= n; ++id) {
      if (selectie.IsMatch(b.Personen().GetPersoon(id))) ++treffers;
    }
    seconden += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
  const double perPersoon = seconden / (static_cast<double>(n) * state.iterations());
  state.counters["per_persoon_us"] = perPersoon * 1e6;
  state.counters["treffers"] = static_cast<double>(treffers);
  // Against the smallest size of the same rule measured in this run.
  static std::map<int, double> eerste;
  const double basis = eerste.try_emplace(soort, perPersoon).first->second;
  state.counters["verhouding"] = perPersoon / basis;
}

// Sizes outermost, so that each tree is made once.
const bool registered = [] {
  for (int64_t grootte : bench::Sizes({10000, 100000, 1000000})) {
    for (int soort = 0; soort <= 5; ++soort) {
      benchmark::RegisterBenchmark("BM_Selectie", BM_Selectie)
          ->Args({soort, grootte})
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
    }
  }
  return true;
}();

}  // namespace
