// Groups on synthetic trees of 10,000, 100,000 and 1,000,000 persons
// (rough figures: the machine is shared):
// - refreshing a rule group that matches about every other person (one
//   pass, one sort, no sorted insert per member), per person;
// - the four set modes over three groups of a tenth of the persons each,
//   per call;
// - saving and loading a group file of 100,000 members (all persons of a
//   smaller tree), per member;
// - 1000 membership tests on a 100,000-member group, per call.
// "verhouding" is the time per unit against the smallest size of the same
// benchmark in this run: flat cost means a ratio near 1.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/progress.h"
#include "bench_sizes.h"
#include "een_boom.h"
#include "groups/groepen_beheer.h"
#include "groups/groepen_modus.h"
#include "groups/selectie.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/groep.h"
#include "store/koppel_lijst.h"
#include "synthetic_family_tree.h"

namespace {

std::vector<uint32_t> AlleIds(Stamboom& b) {
  std::vector<uint32_t> ids;
  for (const PERSOON* p : b.Personen().Alle()) ids.push_back(p->id);
  return ids;
}

void Verhouding(benchmark::State& state, const std::string& naam, double perEenheid) {
  static std::map<std::string, double> eerste;
  state.counters["verhouding"] = perEenheid / eerste.try_emplace(naam, perEenheid).first->second;
}

void BM_RegelGroepVernieuwen(benchmark::State& state) {
  Stamboom& b = bench::EenBoom(state.range(0)).Tree();
  static std::map<Stamboom*, uint32_t> groepen;
  uint32_t& g = groepen[&b];
  if (g == 0) {
    GROEP groep{};
    groep.kind = kGroepCondities;
    synthetic::Vereist(b.AddGroep(groep), "AddGroep");
    g = groep.groupId;
    SelectieCriterium man(81, 46, -2000, "", false, false);
    man.getal = kMan;
    Conditie c = ZoekConditie(man);
    c.groupId = g;
    synthetic::Vereist(b.AddConditie(c), "AddConditie");
  }
  GeenVoortgang geen;
  double seconden = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    synthetic::Vereist(RefreshGroep(b, g, geen), "RefreshGroep");
    seconden += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
  const double n = static_cast<double>(b.Personen().Zichtbaar().size());
  const double perPersoon = seconden / (n * static_cast<double>(state.iterations()));
  state.counters["per_persoon_us"] = perPersoon * 1e6;
  state.counters["leden"] = static_cast<double>(b.Groepen().Find(g).Ids().size());
  Verhouding(state, "vernieuwen", perPersoon);
}

void BM_GroepModus(benchmark::State& state) {
  const auto modus = static_cast<GroepModus>(state.range(0));
  Stamboom& b = bench::EenBoom(state.range(1)).Tree();
  const std::vector<uint32_t> alle = AlleIds(b);
  // Three groups of a tenth each; the third shares half of its members.
  std::vector<uint32_t> a, c, d;
  for (uint32_t id : alle) {
    if (id % 10 == 0) a.push_back(id);
    if (id % 10 == 5) c.push_back(id);
    if (id % 20 == 0 || id % 20 == 15) d.push_back(id);
  }
  for (auto* l : {&a, &c, &d}) Koppel::SorteerPersonen(&b, *l);
  size_t getoond = 0;
  double seconden = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    getoond = GroepPersonen(&b, modus, {&a, &c, &d}, alle).size();
    seconden += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
  const double perKeer = seconden / static_cast<double>(state.iterations());
  state.counters["per_keer_ms"] = perKeer * 1e3;
  state.counters["getoond"] = static_cast<double>(getoond);
  Verhouding(state, "modus" + std::to_string(state.range(0)),
             perKeer / static_cast<double>(alle.size()));
}

void BM_GroepbestandBewarenLaden(benchmark::State& state) {
  Stamboom& b = bench::EenBoom(state.range(0)).Tree();
  std::vector<uint32_t> ids = AlleIds(b);
  if (ids.size() > 100000) ids.resize(100000);
  const std::string pad = (std::filesystem::temp_directory_path() /
                           ("groepen_bench_" + std::to_string(::getpid()) + "_gl.hlf"))
                              .string();
  double seconden = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    {
      KoppelLijst lijst;
      lijst.SetStamboom(&b);
      lijst.SetFileName(pad);
      lijst.Vervang(1, ids);
    }
    KoppelLijst gelezen;
    gelezen.SetStamboom(&b);
    gelezen.SetFileName(pad);
    gelezen.Load();
    gelezen.Orden();
    benchmark::DoNotOptimize(gelezen.Find(1).Ids().size());
    seconden += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
  std::filesystem::remove(pad);
  const double perLid = seconden / (static_cast<double>(ids.size()) * state.iterations());
  state.counters["per_lid_us"] = perLid * 1e6;
  state.counters["leden"] = static_cast<double>(ids.size());
  Verhouding(state, "bestand", perLid);
}

void BM_HasPersoon(benchmark::State& state) {
  Stamboom& b = bench::EenBoom(state.range(0)).Tree();
  std::vector<uint32_t> ids = AlleIds(b);
  if (ids.size() > 100000) ids.resize(100000);
  Koppel k(&b, 1);
  k.Vervang(ids);
  const uint32_t hoogste = b.Personen().NextId();
  size_t raak = 0;
  double seconden = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    for (uint32_t i = 0; i < 1000; ++i) raak += k.Has((i * 7919u) % hoogste) ? 1 : 0;
    seconden += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
  benchmark::DoNotOptimize(raak);
  const double perKeer = seconden / (1000.0 * static_cast<double>(state.iterations()));
  state.counters["per_keer_us"] = perKeer * 1e6;
  Verhouding(state, "has", perKeer);
}

// Sizes outermost, so that each tree is made once.
const bool registered = [] {
  for (int64_t grootte : bench::Sizes({10000, 100000, 1000000})) {
    benchmark::RegisterBenchmark("BM_RegelGroepVernieuwen", BM_RegelGroepVernieuwen)
        ->Args({grootte})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
    for (int modus = 1; modus <= 4; ++modus) {
      benchmark::RegisterBenchmark("BM_GroepModus", BM_GroepModus)
          ->Args({modus, grootte})
          ->Unit(benchmark::kMillisecond)
          ->Iterations(3);
    }
    benchmark::RegisterBenchmark("BM_GroepbestandBewarenLaden", BM_GroepbestandBewarenLaden)
        ->Args({grootte})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("BM_HasPersoon", BM_HasPersoon)
        ->Args({grootte})
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(100);
  }
  return true;
}();

}  // namespace
