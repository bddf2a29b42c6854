// The reference person on synthetic family trees of 10 000, 100 000 and
// 1 000 000 persons (tools/synthetic_family_tree.h), with the default sort
// keys of the person lists:
// - setting it (the person with the deepest pedigree among the youngest
//   persons): every old kinship mark cleared, ancestors and descendants
//   numbered; and the same for the founder at the top of that person's
//   longest line, whose descendants are many;
// - clearing it again;
// - applying it again after one link changed (the father link of the
//   reference person's father removed or put back, untimed), as every
//   relation edit does.
// "per_persoon" is the time per person of the tree; it should fall as the
// tree grows, since the work follows the marked persons, not the tree.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "app/progress.h"
#include "bench_sizes.h"
#include "diepste_lijn.h"
#include "mainwin/referentie.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "synthetic_family_tree.h"

namespace {

class Boom {
 public:
  explicit Boom(int64_t n) : familie_(static_cast<size_t>(n)) {
    if (!familie_.IsOpen()) std::abort();
    Stamboom& b = Tree();
    const uint32_t aantal = static_cast<uint32_t>(familie_.Tellingen().personen);
    const DiepsteLijn lijn = ZoekDiepsteLijn(b, aantal);
    referentie_ = lijn.referentie;
    stamvader_ = lijn.stamvader;
    // The link that the edits change: the father of the reference person's
    // father (or of the person itself when that father has none).
    uint32_t kind = b.GetVader(referentie_);
    if (kind == 0 || b.GetVader(kind) == 0) kind = referentie_;
    link_ = b.GetKoppelingTussen(kind, b.GetVader(kind), kOuder);
  }
  Stamboom& Tree() { return familie_.Tree(); }
  uint32_t Referentie() const { return referentie_; }
  uint32_t Stamvader() const { return stamvader_; }
  const Koppeling& Link() const { return link_; }
  size_t Aantal() const { return familie_.Tellingen().personen; }

 private:
  synthetic::FamilieBoom familie_;
  uint32_t referentie_ = 1;
  uint32_t stamvader_ = 1;
  Koppeling link_;
};

Boom& BoomVan(int64_t n) {
  static std::map<int64_t, std::unique_ptr<Boom>> bomen;
  auto& b = bomen[n];
  if (!b) {
    bomen.clear();  // one large tree at a time
    bomen[n] = std::make_unique<Boom>(n);
    return *bomen[n];
  }
  return *b;
}

size_t Genummerd(const Personen& index) {
  size_t n = 0;
  for (const PERSOON* p : index.Alle()) n += index.Kopie(*p).kwartiernummer != 0 ? 1 : 0;
  return n;
}

void Tellers(benchmark::State& state, Boom& boom, size_t genummerd) {
  state.counters["genummerd"] = static_cast<double>(genummerd);
  state.counters["per_persoon"] = benchmark::Counter(
      static_cast<double>(boom.Aantal()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Zetten(benchmark::State& state, uint32_t id) {
  Boom& boom = BoomVan(state.range(0));
  Stamboom& b = boom.Tree();
  for (auto _ : state) {
    PERSOON_REC p = b.Personen().GetPersoon(id);
    ZetReferentie(b, p);
  }
  Tellers(state, boom, Genummerd(b.Personen()));
  HefReferentieOp(b, nullptr);
}

void BM_ReferentieZetten(benchmark::State& state) {
  Zetten(state, BoomVan(state.range(0)).Referentie());
}

void BM_ReferentieZettenStamvader(benchmark::State& state) {
  Zetten(state, BoomVan(state.range(0)).Stamvader());
}

void BM_ReferentieOpheffen(benchmark::State& state) {
  Boom& boom = BoomVan(state.range(0));
  Stamboom& b = boom.Tree();
  PERSOON_REC p = b.Personen().GetPersoon(boom.Referentie());
  ZetReferentie(b, p);
  const size_t genummerd = Genummerd(b.Personen());
  GeenVoortgang gauge;
  for (auto _ : state) {
    state.PauseTiming();
    p = b.Personen().GetPersoon(boom.Referentie());
    ZetReferentie(b, p);
    state.ResumeTiming();
    HefReferentieOp(b, &gauge);
  }
  Tellers(state, boom, genummerd);
}

void BM_UpdateReferentieNaKoppeling(benchmark::State& state) {
  Boom& boom = BoomVan(state.range(0));
  Stamboom& b = boom.Tree();
  PERSOON_REC p = b.Personen().GetPersoon(boom.Referentie());
  ZetReferentie(b, p);
  Koppeling link = boom.Link();
  bool weg = false;
  for (auto _ : state) {
    state.PauseTiming();
    // One relation edit: the link goes, or comes back.
    if (link.personA != 0) {
      weg ? b.AddKoppeling(link) : b.DeleteKoppeling(link);
      weg = !weg;
    }
    state.ResumeTiming();
    VernieuwReferentie(b);
  }
  const size_t genummerd = Genummerd(b.Personen());
  if (weg) synthetic::Vereist(b.AddKoppeling(link), "AddKoppeling");
  HefReferentieOp(b, nullptr);
  Tellers(state, boom, genummerd);
}

const bool registered = [] {
  const auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); };
  // Size by size, so that each tree is made once.
  for (const int64_t n : {10000, 100000, 1000000}) {
    bench::PerSize("BM_ReferentieZetten", BM_ReferentieZetten, {n}, ms);
    bench::PerSize("BM_ReferentieZettenStamvader", BM_ReferentieZettenStamvader, {n}, ms);
    bench::PerSize("BM_ReferentieOpheffen", BM_ReferentieOpheffen, {n}, ms);
    bench::PerSize("BM_UpdateReferentieNaKoppeling", BM_UpdateReferentieNaKoppeling, {n}, ms);
  }
  return true;
}();

}  // namespace
