// Relation queries on synthetic trees of 10,000 and 100,000 persons (time
// per query; the partnerless relations also at 1,000,000), and adding
// 10,000 links inside a bulk scope (time per link). A query walks one
// person's links, so its time should hardly grow with the tree; an added
// link moves the entries behind it in the sorted link list, so that time
// grows with the list while the file is written once. Each tree is made
// once, on disk in a scratch folder, by the synthetic family tree of tools/.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "bench_sizes.h"
#include "model/personen.h"
#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "store/bulk_scope.h"
#include "synthetic_family_tree.h"

namespace {

// A synthetic family tree of the given size, with the number of its persons
// (ids 1 to n).
class SyntheticBoom {
 public:
  explicit SyntheticBoom(uint32_t personen) : familie_(personen) {
    if (!familie_.IsOpen()) std::abort();
  }
  Stamboom& Boom() { return familie_.Tree(); }
  uint32_t Aantal() const { return static_cast<uint32_t>(familie_.Tellingen().personen); }

 private:
  synthetic::FamilieBoom familie_;
};

// One tree per size, made when a benchmark first asks for it.
SyntheticBoom& Boom(int64_t personen) {
  static std::map<int64_t, std::unique_ptr<SyntheticBoom>> bomen;
  auto& boom = bomen[personen];
  if (!boom) boom = std::make_unique<SyntheticBoom>(static_cast<uint32_t>(personen));
  return *boom;
}

// Persons spread over the whole tree, the same for every run.
uint32_t Persoon(uint64_t i, uint32_t n) { return 1 + static_cast<uint32_t>((i * 7919) % n); }

void BM_GetRelaties(benchmark::State& state) {
  SyntheticBoom& s = Boom(state.range(1));
  const auto soort = static_cast<int16_t>(state.range(0));
  PERSOON_RELATIE lijst;
  uint64_t i = 0;
  size_t gevonden = 0;
  for (auto _ : state) {
    s.Boom().GetRelaties(Persoon(i++, s.Aantal()), soort, 0, lijst);
    gevonden += lijst.size();
    benchmark::DoNotOptimize(lijst.data());
  }
  state.counters["per_query"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["entries"] =
      static_cast<double>(gevonden) / static_cast<double>(state.iterations());
}

// Brothers and sisters: the children of the person's parents.
void BM_KinderenVanOuders(benchmark::State& state) {
  SyntheticBoom& s = Boom(state.range(0));
  PERSOON_RELATIE ouders;
  PERSOON_RELATIE kinderen;
  uint64_t i = 0;
  for (auto _ : state) {
    s.Boom().LoadRelaties(Persoon(i++, s.Aantal()), kOuder, 0, ouders);
    s.Boom().GetKinderenVanRelaties(ouders, kinderen, 0);
    benchmark::DoNotOptimize(kinderen.data());
  }
  state.counters["per_query"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The generation text, narrow (4 generations) and wide (9999).
void BM_GeneratieTekst(benchmark::State& state) {
  SyntheticBoom& s = Boom(state.range(1));
  const bool breed = state.range(0) != 0;
  uint64_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.Boom().GetGeneratieTekst(Persoon(i++, s.Aantal()), breed));
  }
  state.counters["per_query"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The relations that name the person as their only partner, asked for every
// person the main window shows: a lookup, level with the tree's size. A
// thousand such relations are added to the tree first, so that some
// queries find one.
void BM_RelatiesZonderPartner(benchmark::State& state) {
  SyntheticBoom& s = Boom(state.range(0));
  Stamboom& b = s.Boom();
  static std::set<Stamboom*> voorzien;
  if (voorzien.insert(&b).second) {
    const uint32_t eerste = b.huwelijkIndex.empty() ? 1 : b.huwelijkIndex.back().relationId + 1;
    for (uint32_t i = 0; i < 1000; ++i) {
      HUWELIJK h{};
      h.relationId = eerste + i;
      (i % 2 == 0 ? h.partner1 : h.partner2) = Persoon(i, s.Aantal());
      if (!b.SaveHuwelijk(h)) std::abort();
    }
  }
  PERSOON_RELATIE lijst;
  uint64_t i = 0;
  size_t gevonden = 0;
  for (auto _ : state) {
    b.GetRelatiesZonderPartner(Persoon(i++ % 2000, s.Aantal()), lijst);
    gevonden += lijst.size();
    benchmark::DoNotOptimize(lijst.data());
  }
  state.counters["per_query"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["entries"] =
      static_cast<double>(gevonden) / static_cast<double>(state.iterations());
}

// 10,000 witness links between persons spread over the tree, added inside
// one bulk scope, so the link file is written once at the end. They are
// taken out again (in a bulk scope too) outside the timing.
void BM_KoppelingenToevoegenInBulk(benchmark::State& state) {
  SyntheticBoom& s = Boom(state.range(0));
  Stamboom& b = s.Boom();
  constexpr uint32_t kAantal = 10000;
  std::vector<Koppeling> nieuw;
  for (uint32_t i = 0; i < kAantal; ++i) {
    Koppeling k;
    k.personA = Persoon(i, s.Aantal());
    k.personB = Persoon(i + 5 * kAantal, s.Aantal());
    k.kind = kIsGetuigeGeboorte;
    nieuw.push_back(k);
  }
  std::vector<uint8_t> bytes;
  const auto bron = [&]() {
    bytes = b.IndexBytes(Stamboom::kKoppelingIdx);
    return std::span<const uint8_t>(bytes);
  };
  for (auto _ : state) {
    {
      BulkScope bulk;
      bulk.Add(b.Index(Stamboom::kKoppelingIdx), bron);
      for (const Koppeling& k : nieuw) synthetic::Vereist(b.AddKoppeling(k), "AddKoppeling");
      synthetic::Vereist(bulk.Finish(), "Finish");
    }
    state.PauseTiming();
    {
      BulkScope bulk;
      bulk.Add(b.Index(Stamboom::kKoppelingIdx), bron);
      for (const Koppeling& k : nieuw) synthetic::Vereist(b.DeleteKoppeling(k), "DeleteKoppeling");
      synthetic::Vereist(bulk.Finish(), "Finish");
    }
    state.ResumeTiming();
  }
  state.counters["per_link"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kAantal),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
const bool registered = [] {
  const auto plain = [](benchmark::internal::Benchmark*) {};
  bench::PerSize("BM_GetRelaties", BM_GetRelaties, {10000, 100000}, plain,
                 {{kPartner, kOuder, kKind}});
  bench::PerSize("BM_KinderenVanOuders", BM_KinderenVanOuders, {10000, 100000}, plain);
  bench::PerSize("BM_RelatiesZonderPartner", BM_RelatiesZonderPartner, {100000, 1000000}, plain);
  bench::PerSize("BM_GeneratieTekst", BM_GeneratieTekst, {10000, 100000}, plain, {{0, 1}});
  bench::PerSize(
      "BM_KoppelingenToevoegenInBulk", BM_KoppelingenToevoegenInBulk, {10000, 100000},
      [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Iterations(3); });
  return true;
}();

}  // namespace
