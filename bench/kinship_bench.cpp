// Kinship on large trees (rough figures: the machine is shared):
// - Relation between two persons of the last generation of a closed
//   population (tools/closed_population_tree.h, 20 generations from 300
//   founder couples), in the report tags' mode (limit 6, nearest line only)
//   and in the kinship window's mode at limits 16 and 63 (every line, up to
//   the bounds); "lijnen" the lines found, "volledig" 1 when no bound was
//   reached, "piek_mb" the peak memory of the process so far;
// - the relatives run at degrees 3, 6, 12 and 62 from the person with the
//   deepest pedigree of a synthetic family tree, through the controller and
//   its main-thread slices, against one walk over every person's links
//   ("links_ms");
// - the expansion of "Kwartierstaat en Parenteel" and of the closure over
//   partners, parents and children of a founder at 1M.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>

#include "app/progress.h"
#include "bench_sizes.h"
#include "closed_population_tree.h"
#include "diepste_lijn.h"
#include "groups/verwanten_uitbreiding.h"
#include "kinship/relation.h"
#include "kinship/thread_verwanten.h"
#include "kinship/verwanten_zoeker.h"
#include "model/obj_personen.h"
#include "model/personen.h"
#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "platform/dispatcher.h"
#include "records/groep.h"
#include "synthetic_family_tree.h"

namespace {

double PiekMb() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return static_cast<double>(r.ru_maxrss) / 1024.0;
}

synthetic::GeslotenPopulatie& Populatie(int64_t n) {
  static std::map<int64_t, std::unique_ptr<synthetic::GeslotenPopulatie>> bomen;
  auto& b = bomen[n];
  if (!b) {
    bomen.clear();
    auto nieuw = std::make_unique<synthetic::GeslotenPopulatie>(static_cast<size_t>(n));
    if (!nieuw->IsOpen()) std::abort();
    return *(bomen[n] = std::move(nieuw));
  }
  return *b;
}

void Relatie(benchmark::State& state, int limiet, bool nearest) {
  synthetic::GeslotenPopulatie& p = Populatie(state.range(0));
  const auto& laatste = p.LaatsteGeneratie();
  size_t i = 0, lijnen = 0;
  bool volledig = true;
  for (auto _ : state) {
    const uint32_t a = laatste[(7 * i) % laatste.size()];
    const uint32_t b = laatste[(7 * i + laatste.size() / 2 + 1) % laatste.size()];
    ++i;
    const Relation r(&p.Tree(), a, b, limiet, nearest);
    lijnen = r.Count();
    volledig = volledig && r.Volledig();
    benchmark::DoNotOptimize(r.Bloedverwantschap());
  }
  state.counters["lijnen"] = static_cast<double>(lijnen);
  state.counters["volledig"] = volledig ? 1 : 0;
  state.counters["piek_mb"] = PiekMb();
  state.counters["personen"] = static_cast<double>(p.Aantal());
}

void BM_RelationTags(benchmark::State& s) { Relatie(s, 6, true); }
void BM_RelationVenster16(benchmark::State& s) { Relatie(s, 16, false); }
void BM_RelationVenster63(benchmark::State& s) { Relatie(s, 63, false); }

struct Familie {
  explicit Familie(int64_t n) : boom(static_cast<size_t>(n)) {
    const DiepsteLijn lijn =
        ZoekDiepsteLijn(boom.Tree(), static_cast<uint32_t>(boom.Tellingen().personen));
    referentie = lijn.referentie;
    stamvader = lijn.stamvader;
  }
  synthetic::FamilieBoom boom;
  uint32_t referentie = 1, stamvader = 1;
};

Familie& FamilieVan(int64_t n) {
  static std::map<int64_t, std::unique_ptr<Familie>> bomen;
  auto& b = bomen[n];
  if (!b) {
    bomen.clear();
    return *(bomen[n] = std::make_unique<Familie>(n));
  }
  return *b;
}

// One walk over every person's child links, for comparison.
double LinksMs(Stamboom& b, size_t personen) {
  const auto begin = std::chrono::steady_clock::now();
  PERSOON_RELATIE lijst;
  size_t n = 0;
  for (uint32_t id = 1; id <= personen; ++id) {
    b.GetRelaties(id, kKind, 0, lijst);
    n += lijst.size();
  }
  benchmark::DoNotOptimize(n);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
      .count();
}

void BM_VerwantenRun(benchmark::State& state) {
  const int graad = static_cast<int>(state.range(0));
  Familie& f = FamilieVan(state.range(1));
  Stamboom& b = f.boom.Tree();
  const PERSOON_REC ref = b.Personen().GetPersoon(f.referentie);
  size_t gevonden = 0, plakken = 0;
  for (auto _ : state) {
    ThreadVerwanten ctl;
    objPersonen set;
    bool klaar = false;
    ctl.Start(b, ref, set, graad, {}, [&] { klaar = true; });
    while (!klaar) {
      plakken +=
          static_cast<size_t>(platform::WaitAndPumpMainThread(std::chrono::milliseconds(50)));
    }
    ctl.WaitAndFree();
    gevonden = set.Count();
  }
  state.counters["verwanten"] = static_cast<double>(gevonden);
  state.counters["plakken"] =
      static_cast<double>(plakken) / static_cast<double>(state.iterations());
  state.counters["links_ms"] = LinksMs(b, f.boom.Tellingen().personen);
  state.counters["piek_mb"] = PiekMb();
}

void Uitbreiding(benchmark::State& state, VerwantenKeuze keuze) {
  Familie& f = FamilieVan(state.range(0));
  Stamboom& b = f.boom.Tree();
  GROEP g;
  g.kind = 2;
  synthetic::Vereist(b.AddGroep(g), "AddGroep");
  Conditie c;
  c.groupId = g.groupId;
  c.referencePersonId = f.stamvader;
  c.kind = 2;
  c.keuze = keuze;
  const std::vector<Conditie> cs{c};
  size_t leden = 0;
  for (auto _ : state) {
    GeenVoortgang pb, totaal;
    VerwantenUitbreiding u(&b, &cs, 0, ZoekVerwanten);
    synthetic::Vereist(u.Run(pb, totaal), "Run");
    leden = u.Selectie().size();
    state.PauseTiming();
    b.Groepen().Delete(g.groupId);
    state.ResumeTiming();
  }
  state.counters["leden"] = static_cast<double>(leden);
  state.counters["piek_mb"] = PiekMb();
}

void BM_UitbreidingVoorEnNageslacht(benchmark::State& s) {
  Uitbreiding(s, {verwanten_vlag::k1VoorEnNazaten, 0, 0, 0, 3});
}
void BM_UitbreidingSluiting(benchmark::State& s) {
  namespace vv = verwanten_vlag;
  Uitbreiding(s,
              {static_cast<uint8_t>(vv::k1Persoon | vv::k1Ouders),
               static_cast<uint8_t>(vv::k2Partners | vv::k2Kinderen | vv::k2Koppelingen), 0, 0, 3});
}

const bool registered = [] {
  const auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); };
  const auto weinig = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Iterations(3);
  };
  for (const int64_t n : {10000, 100000, 1000000}) {
    bench::PerSize("BM_RelationTags", BM_RelationTags, {n},
                   [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond); });
    bench::PerSize("BM_RelationVenster16", BM_RelationVenster16, {n}, weinig);
    bench::PerSize("BM_RelationVenster63", BM_RelationVenster63, {n}, weinig);
  }
  for (const int64_t n : {10000, 100000, 1000000}) {
    bench::PerSize("BM_VerwantenRun", BM_VerwantenRun, {n}, weinig, {{3, 6, 12, 62}});
  }
  bench::PerSize("BM_UitbreidingVoorEnNageslacht", BM_UitbreidingVoorEnNageslacht, {1000000}, ms);
  bench::PerSize("BM_UitbreidingSluiting", BM_UitbreidingSluiting, {1000000}, weinig);
  return true;
}();

}  // namespace
