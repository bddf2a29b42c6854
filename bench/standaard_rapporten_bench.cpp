// The program's standard report templates over synthetic trees of 10,000
// and 100,000 persons: Parenteel from a founder, Kwartierstaat from a person
// of the last generation of a closed population (whose pedigree collapses
// again and again), Persoonskaart, and the two default graphic reports
// (Kwartierstaat and Parenteel as charts). Each run prints its time, the
// persons it wrote ("personen") and the time per person written
// ("per_persoon"). Goal: no standard report over 100,000 persons takes
// longer than 10 s. A template that is not in the data folder is skipped
// with a message.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "bench_sizes.h"
#include "closed_population_tree.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "reports/engine/sjab.h"
#include "reports/engine/sjabloon_harnas.h"
#include "settings/configuratie.h"
#include "synthetic_family_tree.h"

namespace {

const std::filesystem::path kSjablonen =
    std::filesystem::path(HELMROD_SOURCE_DIR) / "data/Helmrod sjablonen";

// One tree at a time: the largest would not share the memory.
template <class Boom>
Boom& Houd(int64_t personen) {
  static std::map<int64_t, std::unique_ptr<Boom>> bomen;
  auto& boom = bomen[personen];
  if (!boom) {
    bomen.clear();
    auto nieuw = std::make_unique<Boom>(static_cast<size_t>(personen));
    if (!nieuw->IsOpen()) std::abort();
    return *(bomen[personen] = std::move(nieuw));
  }
  return *boom;
}

// The preferences of a new installation, once.
void StandaardVoorkeuren() {
  static const bool klaar = [] {
    const std::filesystem::path tmp = std::filesystem::temp_directory_path();
    ConfiguratieOmgeving omgeving;
    omgeving.documenten_map = (tmp / "standaard_rapporten_bench_documenten").string();
    omgeving.programma_titel = "Helmrod";
    omgeving.programma_map = std::string(HELMROD_SOURCE_DIR) + "/data/";
    omgeving.huidige_map = tmp.string();
    omgeving.temp_map = tmp.string();
    Configuratie.Voorkeur = VOORKEUR_REC{};
    ZetStandaardWaarden(Configuratie.Voorkeur, omgeving);
    return true;
  }();
  (void)klaar;
}

int64_t Tel(const std::string& pagina, const std::string& wat) {
  int64_t n = 0;
  for (size_t p = pagina.find(wat); p != std::string::npos; p = pagina.find(wat, p + 1)) ++n;
  return n;
}

// Persons written: the boxes of the graphic reports and the person entries
// of the text reports, an anchor "p-" each.
int64_t Personen(const std::string& pagina) {
  return Tel(pagina, "<a name=\"p-") + Tel(pagina, "<a id=\"p-");
}

void Draai(benchmark::State& state, Stamboom& boom, uint32_t start, const char* sjabloon) {
  const std::filesystem::path pad = kSjablonen / sjabloon;
  if (!std::filesystem::exists(pad)) {
    state.SkipWithError((std::string("ontbreekt: ") + sjabloon).c_str());
    return;
  }
  const std::filesystem::path map = std::filesystem::temp_directory_path() /
                                    ("standaard_rapporten_bench_" + std::to_string(::getpid()));
  StandaardVoorkeuren();
  const PERSOON_REC persoon = boom.Personen().GetPersoon(start);
  int64_t personen = 0;
  for (auto _ : state) {
    ExportResultaten res;
    res.sjabloon = pad.string();
    res.data_map = (map / "uit").string();
    res.uitvoer_type = "HTML";
    res.programma_lib_map = (kSjablonen / "lib Helmrod").string();
    res.uniek_nummer = [] { return 1u; };
    const HarnasUitkomst u = DraaiSjabloon(&boom, &persoon, res);
    if (u.status != SjabloonStatus::kKlaar) state.SkipWithError(u.log.substr(0, 300).c_str());
    state.PauseTiming();
    personen = 0;
    for (const std::string& naam : u.bestanden) {
      if (!std::filesystem::is_regular_file(map / "uit" / naam)) continue;
      std::ifstream f(map / "uit" / naam, std::ios::binary);
      personen += Personen(std::string(std::istreambuf_iterator<char>(f), {}));
    }
    std::filesystem::remove_all(map / "uit");
    state.ResumeTiming();
  }
  std::filesystem::remove_all(map);
  state.counters["personen"] = static_cast<double>(personen);
  state.counters["per_persoon"] = benchmark::Counter(
      static_cast<double>(personen),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The founder of the synthetic tree is its first person.
void Stichter(benchmark::State& state, const char* sjabloon) {
  auto& familie = Houd<synthetic::FamilieBoom>(state.range(0));
  Draai(state, familie.Tree(), 1, sjabloon);
}

void Laatste(benchmark::State& state, const char* sjabloon) {
  auto& p = Houd<synthetic::GeslotenPopulatie>(state.range(0));
  Draai(state, p.Tree(), p.LaatsteGeneratie().back(), sjabloon);
}

void Midden(benchmark::State& state, const char* sjabloon) {
  auto& familie = Houd<synthetic::FamilieBoom>(state.range(0));
  Draai(state, familie.Tree(), static_cast<uint32_t>(familie.Tellingen().personen / 2), sjabloon);
}

void BM_Parenteel(benchmark::State& s) { Stichter(s, "Helmrod rapporten/Parenteel.hsj"); }
void BM_Kwartierstaat(benchmark::State& s) { Laatste(s, "Helmrod rapporten/Kwartierstaat.hsj"); }
void BM_Persoonskaart(benchmark::State& s) { Midden(s, "Helmrod rapporten/Persoonskaart.hsj"); }
void BM_KwartierstaatGrafisch(benchmark::State& s) {
  Laatste(s, "Grafische rapporten/Kwartierstaat (Grafisch).hsj");
}
void BM_ParenteelGrafisch(benchmark::State& s) {
  Stichter(s, "Grafische rapporten/Parenteel (Grafisch).hsj");
}

const int registered = [] {
  const auto zet = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Iterations(1);
  };
  for (const auto& [naam, fn] :
       {std::pair{"BM_Parenteel", &BM_Parenteel}, std::pair{"BM_Kwartierstaat", &BM_Kwartierstaat},
        std::pair{"BM_Persoonskaart", &BM_Persoonskaart},
        std::pair{"BM_KwartierstaatGrafisch", &BM_KwartierstaatGrafisch},
        std::pair{"BM_ParenteelGrafisch", &BM_ParenteelGrafisch}})
    bench::PerSize(naam, fn, {10000, 100000}, zet);
  return 0;
}();

}  // namespace
