// The complete person view on synthetic trees of 10 000, 100 000 and
// 1 000 000 persons: loading a person with 10 partners and 60 children
// (time per load; it reads that person's links and records only, so it
// should not grow with the tree), and "to the top" on the 60th child (time
// per run of 59 moves, which writes the link index once). Beside it one
// whole write of the link index, the part of the run that grows with the
// tree. Each tree is made once per size, by the synthetic family tree of
// tools/, with the large family added to it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "bench_sizes.h"
#include "describe/person_complete.h"
#include "model/bulk_toevoegen.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/huwelijk.h"
#include "synthetic_family_tree.h"

namespace {

constexpr int kPartners = 10;
constexpr int kKinderen = 60;

// A synthetic tree with one man of kPartners partners and kKinderen
// children (each of one of the partners), in manual child order.
class GrootGezin {
 public:
  explicit GrootGezin(uint32_t personen) : familie_(personen) {
    if (!familie_.IsOpen()) std::abort();
    Stamboom& b = familie_.Tree();
    {
      BulkToevoegen bulk(b);
      ouder_ = Voeg(kMan, 1900);
      const uint32_t eersteRelatie = b.huwelijkIndex.back().relationId + 1;
      std::vector<uint32_t> partners;
      std::vector<Koppeling> koppelingen;
      for (int i = 0; i < kPartners; ++i) {
        partners.push_back(Voeg(kVrouw, 1902 + i));
        HUWELIJK h;
        h.relationId = eersteRelatie + static_cast<uint32_t>(i);
        h.partner1 = ouder_;
        h.partner2 = partners.back();
        h.civilDate = Datum::Maak(1925 + i, 5, 1).GetWaarde();
        if (!b.SaveHuwelijk(h)) std::abort();
        koppelingen.push_back(Link(ouder_, partners.back(), kPartner, h.relationId));
      }
      for (int i = 0; i < kKinderen; ++i) {
        const uint32_t kind = Voeg(i % 2 == 0 ? kMan : kVrouw, 1926 + i / 3);
        const uint32_t relatie = eersteRelatie + static_cast<uint32_t>(i % kPartners);
        koppelingen.push_back(Link(kind, ouder_, kOuder, relatie));
        koppelingen.push_back(Link(kind, partners[i % kPartners], kOuder, relatie));
      }
      if (!b.AddKoppelingen(koppelingen) || !bulk.Finish()) std::abort();
    }
    PersonComplete pc(&b, ouder_, true);
    pc.SetKindVolgordeHandmatig();
    if (!b.SchrijfIndexen()) std::abort();
  }

  Stamboom& Boom() { return familie_.Tree(); }
  uint32_t Ouder() const { return ouder_; }

 private:
  uint32_t Voeg(uint8_t geslacht, int jaar) {
    PERSOON_REC p = familie_.Persoon(geslacht, jaar);
    p.persoon.id = familie_.Tree().Personen().NextId();
    if (!familie_.Tree().AddPersoon(p)) std::abort();
    return p.persoon.id;
  }
  static Koppeling Link(uint32_t a, uint32_t b, int16_t soort, uint32_t relatie) {
    Koppeling k;
    k.personA = a;
    k.personB = b;
    k.kind = soort;
    k.relationId = relatie;
    return k;
  }

  synthetic::FamilieBoom familie_;
  uint32_t ouder_ = 0;
};

// One tree per size, made when a benchmark first asks for it.
GrootGezin& Gezin(int64_t personen) {
  static std::map<int64_t, std::unique_ptr<GrootGezin>> bomen;
  auto& gezin = bomen[personen];
  if (!gezin) gezin = std::make_unique<GrootGezin>(static_cast<uint32_t>(personen));
  return *gezin;
}

void BM_PersonCompleteLoad(benchmark::State& state) {
  GrootGezin& g = Gezin(state.range(0));
  PersonComplete pc(&g.Boom(), g.Ouder(), true);
  if (pc.kinderen.size() != kKinderen || pc.partners.size() != kPartners) {
    state.SkipWithError("the family is not as made");
    return;
  }
  for (auto _ : state) {
    pc.Load(true);
    benchmark::DoNotOptimize(pc.kinderen.data());
  }
}

// Each run moves the last child to the top, so the runs rotate the list.
void BM_KindBovenaan(benchmark::State& state) {
  GrootGezin& g = Gezin(state.range(0));
  PersonComplete pc(&g.Boom(), g.Ouder(), true);
  IndexFile& index = g.Boom().Index(Stamboom::kKoppelingIdx);
  const uint64_t voor = index.writes;
  for (auto _ : state) {
    const uint32_t laatste = pc.kinderen.back().persoon.persoon.id;
    pc.MoveKindNaar(kKinderen - 1, 0);
    if (pc.kinderen.front().persoon.persoon.id != laatste) {
      state.SkipWithError("the child did not move to the top");
      break;
    }
  }
  state.counters["writes"] = static_cast<double>(index.writes - voor) /
                             static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

// The one write of the link index that each run of moves ends with.
void BM_KoppelingIndexSchrijven(benchmark::State& state) {
  GrootGezin& g = Gezin(state.range(0));
  IndexFile& index = g.Boom().Index(Stamboom::kKoppelingIdx);
  for (auto _ : state) {
    if (!index.SchrijfHeel(true)) {
      state.SkipWithError("the link index could not be written");
      break;
    }
  }
  state.counters["MiB"] = static_cast<double>(g.Boom().koppelingen.size()) *
                          static_cast<double>(Koppeling::kSize) / (1024.0 * 1024.0);
}

const bool registered = [] {
  const auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); };
  const auto us = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond); };
  bench::PerSize("BM_PersonCompleteLoad", BM_PersonCompleteLoad, {10000, 100000, 1000000}, us);
  bench::PerSize("BM_KindBovenaan", BM_KindBovenaan, {10000, 100000, 1000000}, ms);
  bench::PerSize("BM_KoppelingIndexSchrijven", BM_KoppelingIndexSchrijven, {10000, 100000, 1000000},
                 ms);
  return true;
}();

}  // namespace
