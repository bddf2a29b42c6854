// Templates over whole trees: a report that fills a set with every person
// and writes one line per person (surname, given names, birth date), the
// sort of such a set by surname, birth date and branch key, and the
// descendant and ancestor fills. Run on synthetic trees of 10,000, 100,000
// and 1,000,000 persons; "per_persoon" should stay flat between sizes. The
// goal of the all-persons report is at most 15 microseconds per person.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench_sizes.h"
#include "een_boom.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "reports/engine/sjab_sets.h"
#include "reports/engine/sjabloon_harnas.h"
#include "reports/persoon_data.h"
#include "synthetic_family_tree.h"

namespace {

// One run of a template with the given start person; the number of bytes
// written.
size_t Draai(Stamboom& boom, uint32_t start, const std::string& tekst, benchmark::State& state) {
  const std::filesystem::path map = std::filesystem::temp_directory_path() / "sets_bench";
  HarnasGebruiker gebruiker("");
  ExportResultaten res;
  res.data_map = (map / "uit").string();
  res.uitvoer_type = "TXT";
  res.uniek_nummer = [] { return 1u; };
  Sjab sjab(&boom, gebruiker, res);
  std::string sjabloon = tekst;
  extendedFile in(&sjabloon);
  in.Open("r");
  std::string uit;
  extendedFile log(&uit);
  const PERSOON_REC persoon = boom.Personen().GetPersoon(start);
  if (sjab.Run(in, log, &persoon) != 1 || sjab.fouten() != 0) state.SkipWithError(uit.c_str());
  std::error_code fout;
  std::filesystem::remove_all(map, fout);
  return uit.size();
}

void PerPersoon(benchmark::State& state, double personen) {
  state.counters["per_persoon"] = benchmark::Counter(
      personen, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_AllePersonenRapport(benchmark::State& state) {
  synthetic::FamilieBoom& familie = bench::EenBoom(state.range(0));
  const std::string tekst =
      "_SETDEF(\"alle\")_SETFILL(\"alle\",_FAMIFILE)_SETBEGI(\"alle\")\n"
      "_SURN, _NAMEFIRS _BIRTDATE\n"
      "_SETEND\n";
  size_t bytes = 0;
  for (auto _ : state) bytes = Draai(familie.Tree(), 1, tekst, state);
  PerPersoon(state, static_cast<double>(familie.Tellingen().personen));
  state.counters["bytes"] = static_cast<double>(bytes);
}

// The set of every person, sorted by one key; only the sort is timed.
void Sorteer(benchmark::State& state, int16_t key) {
  synthetic::FamilieBoom& familie = bench::EenBoom(state.range(0));
  Stamboom& boom = familie.Tree();
  for (auto _ : state) {
    state.PauseTiming();
    USet set(false);
    for (const PERSOON* p : boom.Personen().Zichtbaar())
      set.Add(PersoonData(boom.Personen().GetPersoon(p->id), &boom));
    set.SetKey(key);
    state.ResumeTiming();
    set.Sort();
    benchmark::DoNotOptimize(set.Get(0));
  }
  PerPersoon(state, static_cast<double>(familie.Tellingen().personen));
}

void BM_SorteerAchternaam(benchmark::State& state) { Sorteer(state, Tag("_SURN")); }
void BM_SorteerGeboortedatum(benchmark::State& state) { Sorteer(state, Tag("_BIRTDATE")); }
void BM_SorteerTak(benchmark::State& state) { Sorteer(state, Tag("_DESCBRAN")); }

void BM_NageslachtVanStamvader(benchmark::State& state) {
  synthetic::FamilieBoom& familie = bench::EenBoom(state.range(0));
  for (auto _ : state)
    Draai(familie.Tree(), 1, "_SETDEF(\"s\")_SETFILL(\"s\",_DESC)_SETAMOU(\"s\")", state);
  PerPersoon(state, static_cast<double>(familie.Tellingen().personen));
}

void BM_VoorourdersVanJongste(benchmark::State& state) {
  synthetic::FamilieBoom& familie = bench::EenBoom(state.range(0));
  const auto laatste = static_cast<uint32_t>(familie.Tellingen().personen);
  for (auto _ : state)
    Draai(familie.Tree(), laatste, "_SETDEF(\"s\")_SETFILL(\"s\",_ASCE)_SETAMOU(\"s\")", state);
  PerPersoon(state, static_cast<double>(familie.Tellingen().personen));
}

const bool registered = [] {
  const auto ms = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Iterations(1);
  };
  bench::PerSize("BM_AllePersonenRapport", BM_AllePersonenRapport, {10000, 100000, 1000000}, ms);
  bench::PerSize("BM_SorteerAchternaam", BM_SorteerAchternaam, {10000, 100000, 1000000}, ms);
  bench::PerSize("BM_SorteerGeboortedatum", BM_SorteerGeboortedatum, {10000, 100000, 1000000}, ms);
  bench::PerSize("BM_SorteerTak", BM_SorteerTak, {10000, 100000, 1000000}, ms);
  bench::PerSize("BM_NageslachtVanStamvader", BM_NageslachtVanStamvader, {10000, 100000, 1000000},
                 ms);
  bench::PerSize("BM_VoorourdersVanJongste", BM_VoorourdersVanJongste, {10000, 100000, 1000000},
                 ms);
  return true;
}();

}  // namespace
