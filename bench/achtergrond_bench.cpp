// The tree search and the online-match queue on synthetic trees of 10 000,
// 100 000 and 1 000 000 persons. The search tests every person of the
// visible list (time per person, so the ratio between sizes shows whether
// it stays linear); beside it a search stopped at its first look at the
// stop button, which is how long a click on Stop waits at most. One batch of
// AddTovanEntries queues a person with its parents, partners, children and
// siblings (time per batch; it should not grow with the tree).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "app/progress.h"
#include "bench_sizes.h"
#include "describe/online_match_status.h"
#include "mainwin/boom_zoeken.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "settings/configuratie.h"
#include "synthetic_family_tree.h"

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

class StopMeteen final : public Voortgang {
 public:
  void SetMax(int) override {}
  void SetPos(int) override {}
  void SetTekst(const std::string&) override {}
  bool Gestopt() override { return stop; }
  bool stop = false;
};

void BM_BoomZoeken(benchmark::State& state) {
  Stamboom& boom = Boom(state.range(0)).Tree();
  const uint32_t gezocht = boom.Personen().Zichtbaar()[0]->surname;
  StopMeteen voortgang;
  size_t personen = boom.Personen().Zichtbaar().size();
  for (auto _ : state) {
    const ZoekUitkomst u = ZoekInStamboom(
        boom, [gezocht](const PERSOON_REC& p) { return p.persoon.surname == gezocht; }, voortgang);
    benchmark::DoNotOptimize(u.treffers.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(personen));
}

void BM_BoomZoekenStop(benchmark::State& state) {
  Stamboom& boom = Boom(state.range(0)).Tree();
  StopMeteen voortgang;
  voortgang.stop = true;
  for (auto _ : state) {
    const ZoekUitkomst u = ZoekInStamboom(
        boom, [](const PERSOON_REC& p) { return p.persoon.sex == kMan; }, voortgang);
    if (!u.gestopt) state.SkipWithError("the search did not stop");
  }
}

void BM_AddTovanEntries(benchmark::State& state) {
  Stamboom& boom = Boom(state.range(0)).Tree();
  Configuratie.Voorkeur.SetOnlineInformatieTonen(true);
  Configuratie.Voorkeur.SetMyHeritageAan(true);
  OnlineMatchStatus = kOnlineMatchActief;
  boom.onlineMatching = true;
  // A person in the middle of the tree with parents and children.
  uint32_t persoon = 0;
  const PersonenFilter& lijst = boom.Personen().Zichtbaar();
  for (size_t i = lijst.size() / 2; i < lijst.size() && persoon == 0; ++i) {
    const uint32_t id = lijst[i]->id;
    if (boom.GetVader(id) != 0 && boom.CountKinderen(id) > 0) persoon = id;
  }
  if (persoon == 0) {
    state.SkipWithError("no person with parents and children");
    return;
  }
  size_t aantal = 0;
  for (auto _ : state) {
    boom.tovanWachtrij.clear();
    boom.AddTovanEntries(persoon, 6, 0);
    aantal = boom.tovanWachtrij.size();
  }
  state.counters["entries"] = static_cast<double>(aantal);
  OnlineMatchStatus = kOnlineMatchUit;
}

const bool registered = [] {
  const auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); };
  const auto us = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond); };
  bench::PerSize("BM_BoomZoeken", BM_BoomZoeken, {10000, 100000, 1000000}, ms);
  bench::PerSize("BM_BoomZoekenStop", BM_BoomZoekenStop, {10000, 100000, 1000000}, us);
  bench::PerSize("BM_AddTovanEntries", BM_AddTovanEntries, {10000, 100000, 1000000}, us);
  return true;
}();

}  // namespace
