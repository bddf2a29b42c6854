// The text-list commands on synthetic trees of 10 000, 100 000 and
// 1 000 000 persons: the users of one place, the total overview of the
// whole place list (one walk for all places), the merge of a frequent
// surname and the removal run. Items are the records walked, so the time
// per record and its ratio between sizes show whether each stays linear.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "bench_sizes.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/text_pools.h"
#include "store/txt_file.h"
#include "synthetic_family_tree.h"
#include "textlists/tekst_gebruik.h"
#include "textlists/tekst_onderhoud.h"

namespace {

synthetic::FamilieBoom& Boom(int64_t personen) {
  static std::map<int64_t, std::unique_ptr<synthetic::FamilieBoom>> bomen;
  auto& b = bomen[personen];
  if (!b) {
    b = std::make_unique<synthetic::FamilieBoom>(static_cast<size_t>(personen));
    b->Tree().Personen().SortPersonen();
  }
  return *b;
}

int64_t Records(Stamboom& boom) {
  return static_cast<int64_t>(boom.Personen().Alle().size() + boom.huwelijkIndex.size() +
                              boom.feitIndex.size());
}

TxtFile& Pool(Stamboom& boom, int pool) { return *boom.Pool(PoolSlot(pool)); }

void BM_TekstGebruikPlaats(benchmark::State& state) {
  Stamboom& boom = Boom(state.range(0)).Tree();
  uint32_t id = 0;
  Pool(boom, kPoolPlaats).GetRowText(0, &id, false);
  size_t rijen = 0;
  for (auto _ : state) {
    const PersoonRegels r = textlists::ZoekPersonen(boom, kPoolPlaats, id, nullptr);
    rijen = r.size();
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["rows"] = static_cast<double>(rijen);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * Records(boom));
}

void BM_TotaalOverzichtPlaats(benchmark::State& state) {
  Stamboom& boom = Boom(state.range(0)).Tree();
  TxtFile& pool = Pool(boom, kPoolPlaats);
  size_t lengte = 0;
  for (auto _ : state) {
    const std::string html =
        textlists::TotaalOverzichtHtml(boom, pool, "Plaats", 0, pool.count() - 1, nullptr);
    lengte = html.size();
    benchmark::DoNotOptimize(html.data());
  }
  state.counters["bytes"] = static_cast<double>(lengte);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * Records(boom));
}

// Each run merges the surname into a fresh text, so every run moves the
// same persons.
void BM_SamenvoegenAchternaam(benchmark::State& state) {
  Stamboom& boom = Boom(state.range(0)).Tree();
  TxtFile& pool = Pool(boom, kPoolAchternaam);
  uint32_t id = boom.Personen().Alle()[0]->surname;
  int n = 0;
  for (auto _ : state) {
    const std::string nieuw = "Samengevoegd " + std::to_string(++n);
    id = textlists::TekstWijzigen(boom, pool, id, nieuw, nullptr).nieuwId;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(boom.Personen().Alle().size()));
}

void BM_OverbodigeTekstenPlaats(benchmark::State& state) {
  Stamboom& boom = Boom(state.range(0)).Tree();
  for (auto _ : state) {
    const textlists::OpruimUitkomst u =
        textlists::VerwijderOverbodig(boom, Pool(boom, kPoolPlaats), nullptr);
    benchmark::DoNotOptimize(u.verwijderd);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * Records(boom));
}

const bool registered = [] {
  const auto set = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Iterations(2);
  };
  bench::PerSize("BM_TekstGebruikPlaats", BM_TekstGebruikPlaats, {10000, 100000, 1000000}, set);
  bench::PerSize("BM_TotaalOverzichtPlaats", BM_TotaalOverzichtPlaats, {10000, 100000, 1000000},
                 set);
  bench::PerSize("BM_SamenvoegenAchternaam", BM_SamenvoegenAchternaam, {10000, 100000, 1000000},
                 set);
  bench::PerSize("BM_OverbodigeTekstenPlaats", BM_OverbodigeTekstenPlaats, {10000, 100000, 1000000},
                 set);
  return true;
}();

}  // namespace
