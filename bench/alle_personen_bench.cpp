// The template engine alone over the listing of every person with name and
// birth date (alle_personen/personen.hsj, the template scripts/bench also
// runs as a whole process beside LifeLines), on synthetic trees: the tree is
// open before the clock starts. Prints the time per person listed
// ("per_persoon").
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench_sizes.h"
#include "een_boom.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "reports/engine/sjabloon_harnas.h"

namespace {

const std::filesystem::path kSjabloon =
    std::filesystem::path(HELMROD_SOURCE_DIR) / "bench/alle_personen/personen.hsj";

int64_t Regels(const std::filesystem::path& pad) {
  std::ifstream f(pad, std::ios::binary);
  int64_t n = 0;
  for (auto it = std::istreambuf_iterator<char>(f); it != std::istreambuf_iterator<char>(); ++it)
    n += *it == '\n';
  return n;
}

void BM_AllePersonen(benchmark::State& state) {
  synthetic::FamilieBoom& familie = bench::EenBoom(state.range(0));
  Stamboom& boom = familie.Tree();
  const std::filesystem::path map = std::filesystem::temp_directory_path() /
                                    ("alle_personen_bench_" + std::to_string(::getpid()));
  const PERSOON_REC start = boom.Personen().GetPersoon(1);
  int64_t regels = 0;
  for (auto _ : state) {
    ExportResultaten res;
    res.sjabloon = kSjabloon.string();
    res.data_map = (map / "uit").string();
    res.uitvoer_type = "TXT";
    res.uniek_nummer = [] { return 1u; };
    const HarnasUitkomst u = DraaiSjabloon(&boom, &start, res);
    if (u.status != SjabloonStatus::kKlaar) state.SkipWithError(u.log.substr(0, 300).c_str());
    state.PauseTiming();
    regels = 0;
    for (const std::string& naam : u.bestanden)
      if (std::filesystem::is_regular_file(map / "uit" / naam))
        regels += Regels(map / "uit" / naam);
    std::filesystem::remove_all(map / "uit");
    state.ResumeTiming();
  }
  std::filesystem::remove_all(map);
  if (regels != static_cast<int64_t>(familie.Tellingen().personen))
    state.SkipWithError("niet elke persoon staat in de lijst");
  state.counters["per_persoon"] = benchmark::Counter(
      static_cast<double>(regels),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const int registered = [] {
  bench::PerSize("BM_AllePersonen", BM_AllePersonen, {10000, 100000},
                 [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); });
  return 0;
}();

}  // namespace
