// Kinship numbers and name prefixes on synthetic family trees of 10 000,
// 100 000 and 1 000 000 persons (tools/synthetic_family_tree.h):
// - the ancestor numbering from the person with the deepest pedigree among
//   the youngest persons, as making that person the reference person does;
// - the generation numbering from the founder at the top of that person's
//   longest line, whose descendants are many;
// - the conversion of the surnames that still hold their prefix ("van der
//   Berg") into prefix and surname, with the person index rebuilt.
// The "per_persoon" counter is the time per numbered (converted) person; it
// should hardly grow between sizes. Between runs the numbers and surnames are
// put back, untimed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "app/progress.h"
#include "bench_sizes.h"
#include "diepste_lijn.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/record_codec.h"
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
    diepte_ = lijn.diepte;
  }
  Stamboom& Tree() { return familie_.Tree(); }
  uint32_t Referentie() const { return referentie_; }
  uint32_t Stamvader() const { return stamvader_; }
  // The ancestor generations of the reference person.
  uint32_t Diepte() const { return diepte_; }

 private:
  synthetic::FamilieBoom familie_;
  uint32_t referentie_ = 1;
  uint32_t stamvader_ = 1;
  uint32_t diepte_ = 0;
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

// The persons that hold a number.
std::vector<uint32_t> Genummerd(const Personen& index) {
  std::vector<uint32_t> ids;
  for (const PERSOON* p : index.Alle()) {
    if (index.Kopie(*p).kwartiernummer != 0) ids.push_back(p->id);
  }
  return ids;
}

void Wis(Personen& index, const std::vector<uint32_t>& ids) {
  for (uint32_t id : ids) index.SetKwartiernummer(id, 0);
}

// Runs one numbering from the person again and again, from a tree without
// numbers each time.
template <class Nummering>
void Nummer(benchmark::State& state, uint32_t persoonId, Nummering nummering) {
  Boom& boom = BoomVan(state.range(0));
  Stamboom& b = boom.Tree();
  Personen& index = b.Personen();
  const PERSOON_REC persoon = index.GetPersoon(persoonId);
  nummering(b, persoon);
  const std::vector<uint32_t> genummerd = Genummerd(index);
  for (auto _ : state) {
    state.PauseTiming();
    Wis(index, genummerd);
    state.ResumeTiming();
    nummering(b, persoon);
  }
  Wis(index, genummerd);
  state.counters["personen"] = static_cast<double>(genummerd.size());
  state.counters["per_persoon"] = benchmark::Counter(
      static_cast<double>(genummerd.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Kwartiernummers(benchmark::State& state) {
  Nummer(state, BoomVan(state.range(0)).Referentie(),
         [](Stamboom& b, const PERSOON_REC& p) { b.SetKwartierNummers(p, -1); });
  state.counters["generaties"] = BoomVan(state.range(0)).Diepte();
}

void BM_Generatienummers(benchmark::State& state) {
  Nummer(state, BoomVan(state.range(0)).Stamvader(),
         [](Stamboom& b, const PERSOON_REC& p) { b.SetGeneratieNummers(p, -1); });
}

void BM_TussenvoegselsConverteren(benchmark::State& state) {
  Stamboom& b = BoomVan(state.range(0)).Tree();
  Personen& index = b.Personen();
  // The surnames as the tree was made, to put back before every run.
  std::vector<std::pair<uint32_t, uint32_t>> achternamen;
  for (const PERSOON* p : index.Alle()) {
    if (p->prefix == 0) achternamen.emplace_back(p->id, p->surname);
  }
  DataFile& bestand = b.Records(Stamboom::kPersoon);
  GeenVoortgang voortgang;
  size_t gesplitst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (const auto& [id, achternaam] : achternamen) {
      PERSOON* p = index.FindPersoon(id);
      if (p->prefix == 0 && p->surname == achternaam) continue;
      p->surname = achternaam;
      p->prefix = 0;
      synthetic::Vereist(bestand.Write(record_codec::Encode(*p), p->recordNr, false), "Write");
    }
    index.Sort(true);
    state.ResumeTiming();
    b.ConvertTussenvoegsels(voortgang);
    state.PauseTiming();
    gesplitst = 0;
    for (const PERSOON* p : index.Alle()) gesplitst += p->prefix != 0 ? 1 : 0;
    state.ResumeTiming();
  }
  state.counters["gesplitst"] = static_cast<double>(gesplitst);
  state.counters["per_persoon"] = benchmark::Counter(
      static_cast<double>(index.Alle().size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const bool registered = [] {
  const auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); };
  // Size by size, so that each tree is made once.
  for (const int64_t n : {10000, 100000, 1000000}) {
    bench::PerSize("BM_Kwartiernummers", BM_Kwartiernummers, {n}, ms);
    bench::PerSize("BM_Generatienummers", BM_Generatienummers, {n}, ms);
    bench::PerSize("BM_TussenvoegselsConverteren", BM_TussenvoegselsConverteren, {n}, ms);
  }
  return true;
}();

}  // namespace
