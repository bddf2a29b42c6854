// A whole web site from one template: a page per person with its parents,
// partners and children, each a link to that person's page, and an index
// page with a link per person. Run on synthetic trees of 10,000 and 100,000
// persons, printing pages per second; then the same site again in compare
// mode, which must write nothing (every file's date stays). Beside it the
// list form of the all-persons report at 10,000, 100,000 and 1,000,000
// persons, whose goal is at most 15 microseconds per person.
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
#include "synthetic_family_tree.h"

namespace {

namespace fs = std::filesystem;

fs::path Map() {
  return fs::temp_directory_path() / ("rapport_website_bench_" + std::to_string(::getpid()));
}

std::string Site(const char* modus) {
  return std::string("_METAPATH(\"site\",\"g\")_FILEMODE(\"html\",\"") + modus +
         "\")\n"
         "_SJABFOR\n"
         "_RECO(_FAMIFILE)\n"
         "<html><body><h1>_NAME _SURN</h1><p>_BIRTDATE - _DEATDATE</p>\n"
         "_FATHBEGI<p>Vader: <a href=\"_LINK\">_NAME _SURN</a></p>_FATHEND\n"
         "_MOTHBEGI<p>Moeder: <a href=\"_LINK\">_NAME _SURN</a></p>_MOTHEND\n"
         "_RELABEGI<p>Partner: <a href=\"_LINK\">_NAME _SURN</a></p>\n"
         "_CHILBEGI<p>Kind: <a href=\"_LINK\">_NAME</a></p>_CHILEND\n"
         "_RELAEND\n"
         "</body></html>\n"
         "_RECOEND\n"
         "_SJABEFOR\n"
         "_FILENAME(\"index.html\")_SJABFOR\n"
         "_LIST(_FAMIFILE)\n"
         "<html><body><ul>\n"
         "_PERSBEGI<li><a href=\"_LINK\">_SURN, _NAME</a></li>\n"
         "_PERSEND</ul></body></html>\n"
         "_LISTEND\n"
         "_SJABEFOR\n";
}

// One run; false (with the log in state) when it failed.
bool Draai(Stamboom& boom, const std::string& tekst, const fs::path& map, benchmark::State& state) {
  HarnasGebruiker gebruiker(map.string());
  ExportResultaten res;
  res.data_map = map.string();
  res.sjabloon = (map / "site.hsj").string();
  res.uitvoer_type = "HTML";
  res.uniek_nummer = [] { return 1u; };
  Sjab sjab(&boom, gebruiker, res);
  std::string sjabloon = tekst;
  extendedFile in(&sjabloon);
  in.Open("r");
  std::string log;
  extendedFile uit(&log);
  const PERSOON_REC persoon = boom.Personen().GetPersoon(1);
  if (sjab.Run(in, uit, &persoon) != 1 || sjab.fouten() != 0) {
    state.SkipWithError((log + gebruiker.log).c_str());
    return false;
  }
  return true;
}

std::map<std::string, fs::file_time_type> Data(const fs::path& map) {
  std::map<std::string, fs::file_time_type> uit;
  for (const auto& e : fs::recursive_directory_iterator(map))
    if (e.is_regular_file()) uit[e.path().string()] = e.last_write_time();
  return uit;
}

void BM_WebSite(benchmark::State& state) {
  synthetic::FamilieBoom& familie = bench::EenBoom(state.range(0));
  const fs::path map = Map();
  const double paginas = static_cast<double>(familie.Tellingen().personen + 1);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(map);
    fs::create_directories(map);
    state.ResumeTiming();
    if (!Draai(familie.Tree(), Site("overwrite"), map, state)) break;
  }
  state.counters["paginas_per_s"] =
      benchmark::Counter(paginas, benchmark::Counter::kIsIterationInvariantRate);
  fs::remove_all(map);
}

// The site once more over itself: nothing changed, so nothing is written.
void BM_WebSiteVergelijk(benchmark::State& state) {
  synthetic::FamilieBoom& familie = bench::EenBoom(state.range(0));
  const fs::path map = Map();
  fs::remove_all(map);
  fs::create_directories(map);
  if (!Draai(familie.Tree(), Site("overwrite"), map, state)) return;
  const auto voor = Data(map);
  const double paginas = static_cast<double>(familie.Tellingen().personen + 1);
  for (auto _ : state)
    if (!Draai(familie.Tree(), Site("ifNewer"), map, state)) break;
  if (Data(map) != voor) state.SkipWithError("compare mode wrote a file");
  state.counters["paginas_per_s"] =
      benchmark::Counter(paginas, benchmark::Counter::kIsIterationInvariantRate);
  fs::remove_all(map);
}

void BM_LijstAllePersonen(benchmark::State& state) {
  synthetic::FamilieBoom& familie = bench::EenBoom(state.range(0));
  const fs::path map = Map();
  const std::string tekst =
      "_FILEMODE(\"txt\",\"overwrite\")_FILENAME(\"alle.txt\")_SJABFOR\n"
      "_LIST(_FAMIFILE)\n"
      "_PERSBEGI\n_SURN, _NAMEFIRS _BIRTDATE\n_PERSEND\n"
      "_LISTEND\n"
      "_SJABEFOR\n";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(map);
    fs::create_directories(map);
    state.ResumeTiming();
    if (!Draai(familie.Tree(), tekst, map, state)) break;
  }
  state.counters["per_persoon"] = benchmark::Counter(
      static_cast<double>(familie.Tellingen().personen),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  fs::remove_all(map);
}

const bool registered = [] {
  const auto ms = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Iterations(1);
  };
  bench::PerSize("BM_WebSite", BM_WebSite, {10000, 100000}, ms);
  bench::PerSize("BM_WebSiteVergelijk", BM_WebSiteVergelijk, {10000, 100000}, ms);
  bench::PerSize("BM_LijstAllePersonen", BM_LijstAllePersonen, {10000, 100000, 1000000}, ms);
  return true;
}();

}  // namespace
