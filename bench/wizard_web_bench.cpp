// The web site that the report wizard's description makes (whole tree,
// surname and initial-letter index, the program's own fragment files), run
// headless over synthetic trees of 1,000 to 100,000 persons. Prints the
// pages written per second ("paginas_per_s"), which should not fall as the
// tree grows, and the flushes to the disk per run ("flushes"): one, however
// many pages.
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
#include "platform/cp1252.h"
#include "platform/file_io_observer.h"
#include "platform/folders.h"
#include "reports/engine/sjabloon_harnas.h"
#include "reports/wizard_web.h"
#include "settings/configuratie.h"
#include "synthetic_family_tree.h"

namespace {

void BM_WizardWebsite(benchmark::State& state) {
  synthetic::FamilieBoom& familie = bench::EenBoom(state.range(0));
  Stamboom& boom = familie.Tree();
  const std::filesystem::path map = std::filesystem::temp_directory_path() /
                                    ("wizard_web_bench_" + std::to_string(state.range(0)));
  std::filesystem::remove_all(map);
  std::filesystem::create_directories(map / "uitvoer");
  ZetVeldTekst(Configuratie.Voorkeur.RapportMap,
               platform::PathToProgramText((map / "uitvoer").string()));

  WizardWebKeuzes keuzes;
  keuzes.plaats = platform::PathToProgramText((map / "uitvoer" / "site").string());
  keuzes.extraNaam = true;
  keuzes.extraHoofd = true;
  WizardMappen mappen;
  mappen.fragmenten = platform::ProgramDataFolder() + "/Helmrod bestanden";
  std::string beschrijving;
  if (!WizardWebTekst(beschrijving, mappen, keuzes)) {
    state.SkipWithError("fragments missing");
    return;
  }
  const std::string sjabloon = (map / "site.hsj").string();
  if (!platform::WriteWholeFileAtomic(sjabloon, beschrijving.data(), beschrijving.size())) {
    state.SkipWithError("cannot write the description");
    return;
  }

  size_t paginas = 0;
  const uint64_t flushes = platform::FlushCount();
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(map / "uitvoer" / "site");
    state.ResumeTiming();
    ExportResultaten res;
    res.sjabloon = sjabloon;
    res.data_map = (map / "uitvoer").string();
    res.uniek_nummer = [] { return 1u; };
    PERSOON_REC start = boom.Personen().GetPersoon(1);
    const HarnasUitkomst u = DraaiSjabloon(&boom, &start, res);
    if (u.fouten != 0) {
      state.SkipWithError(u.log.substr(0, 300).c_str());
      break;
    }
    paginas += u.bestanden.size();
  }
  state.counters["paginas_per_s"] =
      benchmark::Counter(static_cast<double>(paginas), benchmark::Counter::kIsRate);
  state.counters["flushes"] = static_cast<double>(platform::FlushCount() - flushes) /
                              static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["paginas"] =
      static_cast<double>(paginas) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  std::error_code fout;
  std::filesystem::remove_all(map, fout);
}

const bool registered = [] {
  bench::PerSize("BM_WizardWebsite", BM_WizardWebsite, {1000, 10000, 100000},
                 [](benchmark::internal::Benchmark* b) {
                   b->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
                 });
  return true;
}();

}  // namespace
