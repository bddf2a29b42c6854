// A person card template (every person and life-event tag, the parents,
// partners with their children and witnesses, the children, the witness
// roles, the event witnesses and the facts) run for 1 000 persons spread
// over synthetic trees of 10,000, 100,000 and 1,000,000 persons. The
// template is checked once; each card is one execution pass. The cost per
// card should stay flat as the tree grows (compare "per_kaart" between
// sizes); the goal is under 200 microseconds at a million persons.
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
#include "reports/engine/sjabloon_harnas.h"
#include "reports/persoon_data.h"
#include "synthetic_family_tree.h"

namespace {

constexpr uint32_t kKaarten = 1000;

const char* const kKaart =
    "<h1>_NAME _NAMEPREF _SURN</h1> _CODEINTE _CODE _NAMEFIRS _NAMENICK _SEX _MALE _FEMA\n"
    "[_AGE] [_AGE(_DEATDATE)] _NOTE _PRIV _CHILLESS _RELALESS _STIL _PREFPROT _LINK\n"
    "geb. _BIRTDATE _BIRTPLAC _BIRTNOTE _BIRTTIME _BIRTLENG _BIRTWEIG _BIRTSOUR _BIRRDATE\n"
    "_BIRRSOUR _BAPT _BAPTDATE _BAPTPLAC _BAPTSOUR\n"
    "ovl. _DEAT _DEATDATE _DEATPLAC _DEATNOTE _DEATTIME _DEATCAUS _DEATSOUR _DEARDATE _DEARSOUR\n"
    "_BURITYPE _CREM _BURI _SCIE _LOST _BURIDATE _BURIPLAC _BURISOUR\n"
    "_FATHBEGI\nvader _NAME _SURN _BIRTDATE _PARETYPE _QUAY\n_FATHEND\n"
    "_MOTHBEGI\nmoeder _NAME _SURN _BIRTDATE _PARETYPE\n_MOTHEND\n"
    "_RELABEGI\n_NUMB _NAME _SURN _RELATYPE _RELASTAR _RELAPLAC _MARC _MARCDATE _RELANOTE\n"
    "_CHILBEGI\n  kind _NAME _BIRTDATE _CHILTYPE _FIRS _LAST\n_CHILEND\n"
    "_MARWBEGI\n  getuige _NAME\n_MARWEND\n"
    "_RELAEND\n"
    "_CHILAMOU kinderen: _CHILBEGI\n_NAME _CHILEND\n"
    "_WITNBEGI\ngetuige bij _NAME _WITNTYPE\n_WITNEND\n"
    "_BIRWBEGI\ngeboortegetuige _NAME\n_BIRWEND\n"
    "_DERWBEGI\novl.getuige _NAME\n_DERWEND\n"
    "_FACTBEGI(\"alle\")\n_FACTSTAR _FACTSTOP _FACTOCCU _FACTSTRE _FACTCITY _FACTNOTE _FACTSOUR\n"
    "_FACTEND\n"
    "_PHOTAMOU\n";

void BM_PersoonKaart(benchmark::State& state) {
  synthetic::FamilieBoom& familie = bench::EenBoom(state.range(0));
  Stamboom& boom = familie.Tree();
  const auto aantal = static_cast<uint32_t>(familie.Tellingen().personen);
  const uint32_t stap = aantal / kKaarten;
  const std::filesystem::path map =
      std::filesystem::temp_directory_path() / ("persoon_kaart_bench_" + std::to_string(aantal));
  std::filesystem::create_directories(map);

  HarnasGebruiker gebruiker("");
  ExportResultaten res;
  res.data_map = (map / "uit").string();
  res.uitvoer_type = "HTML";
  res.uniek_nummer = [] { return 1u; };
  Sjab sjab(&boom, gebruiker, res);
  std::string sjabloon = kKaart;
  extendedFile in(&sjabloon);
  in.Open("r");
  std::string log_tekst;
  extendedFile log(&log_tekst);
  if (sjab.Controleer(in, log) != 0) state.SkipWithError("syntax errors");

  size_t bytes = 0;
  for (auto _ : state) {
    for (uint32_t k = 0; k < kKaarten; ++k) {
      PersoonData persoon(boom.Personen().GetPersoon(1 + k * stap), &boom);
      std::string kaart;
      extendedFile uit(&kaart);
      in.Restore({0, 1});
      environment env;
      env.mode = kModusUitvoeren;
      sjab.ExecuteBlock(in, uit, &persoon, env, false);
      bytes += kaart.size();
      benchmark::DoNotOptimize(kaart.data());
    }
  }
  if (sjab.fouten() != 0) state.SkipWithError("template errors");
  state.counters["per_kaart"] = benchmark::Counter(
      static_cast<double>(kKaarten),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["bytes_per_kaart"] =
      static_cast<double>(bytes) / static_cast<double>(state.iterations() * kKaarten);
  std::error_code fout;
  std::filesystem::remove_all(map, fout);
}

const bool registered = [] {
  bench::PerSize("BM_PersoonKaart", BM_PersoonKaart, {10000, 100000, 1000000},
                 [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); });
  return true;
}();

}  // namespace
