// The fact and order commands on synthetic trees. BM_FeitNaarTienBroers adds
// a title to a person with ten siblings and copies it to each (the command
// as the window runs it, without the rebuild); BM_ElfFeitRecords writes the
// same eleven fact records alone, so that the copies can be set against
// their record writes. BM_KindBovenaan moves the 60th child of a man with
// 60 children to the top of his manual order (59 moves, one write of the
// link index); BM_VolgordeIndexSchrijven is one such write, for the share
// of it in the command. What a pass added or moved is put back untimed.
// "per_commando" is the time of one command.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "bench_sizes.h"
#include "describe/person_complete.h"
#include "groot_gezin.h"
#include "mainwin/feit_commandos.h"
#include "mainwin/volgorde.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/text_pools.h"
#include "store/txt_file.h"

namespace {

// Confirms every pass with a title ticked for the siblings.
class TitelDialoog : public FeitDialoog {
 public:
  void ZetCategorie(const std::string&) override {}
  void SetFeit(Stamboom&, const FeitInvoer&) override {}
  int Toon() override { return 1; }
  void GetFeit(FeitInvoer& invoer) override {
    invoer.feit.type = 9;
    invoer.feit.value = titel;
    invoer.gezin = 1;
  }
  uint32_t titel = 0;
};

// A man with eleven children in the tree of the size, besides the large
// family of groot_gezin.h.
struct Opzet {
  explicit Opzet(int64_t n) : gezin(Gezin(n)) {
    Stamboom& b = gezin.Boom();
    const uint32_t vader = Nieuw(kMan);
    std::vector<Koppeling> links;
    for (int i = 0; i < 11; ++i) {
      const uint32_t kind = Nieuw(i % 2 == 0 ? kMan : kVrouw);
      if (i == 0) eerste = kind;
      Koppeling k;
      k.personA = kind;
      k.personB = vader;
      k.kind = kOuder;
      links.push_back(k);
    }
    if (!b.AddKoppelingen(links)) std::abort();
    dialoog.titel = b.Pool(PoolSlot(kPoolTitel))->Store(0, "jonkheer", true);
  }
  uint32_t Nieuw(uint8_t sex) {
    Stamboom& b = gezin.Boom();
    PERSOON_REC p;
    p.persoon.sex = sex;
    p.persoon.id = b.Personen().NextId();
    if (!b.AddPersoon(p)) std::abort();
    return p.persoon.id;
  }
  GrootGezin& gezin;
  TitelDialoog dialoog;
  uint32_t eerste = 0;
};

Opzet& Boom(int64_t n) {
  static std::map<int64_t, std::unique_ptr<Opzet>> bomen;
  auto& o = bomen[n];
  if (!o) o = std::make_unique<Opzet>(n);
  return *o;
}

// Deletes the facts of the persons of the view's family.
void WisFeiten(Stamboom& b, const PersonComplete& p) {
  for (const PEREL& g : p.gezin) {
    std::vector<FEIT> feiten;
    b.GetFeiten(g.persoon.persoon.id, feiten, -1, false);
    for (const FEIT& f : feiten)
      synthetic::Vereist(b.DeleteFeit(f.personId, f.recordNr), "DeleteFeit");
  }
}

void BM_FeitNaarTienBroers(benchmark::State& state) {
  Opzet& o = Boom(state.range(0));
  Stamboom& b = o.gezin.Boom();
  PersonComplete huidige(&b, o.eerste, true);
  if (huidige.gezin.size() != 11) state.SkipWithError("geen tien broers en zussen");
  feit::FeitCommandos cmd(b, o.dialoog);
  cmd.wachtrij = [](uint32_t, int) {};
  for (auto _ : state) {
    cmd.Toevoegen(huidige, -1, -1);
    state.PauseTiming();
    WisFeiten(b, huidige);
    state.ResumeTiming();
  }
  bench::PerCommando(state);
}

void BM_ElfFeitRecords(benchmark::State& state) {
  Opzet& o = Boom(state.range(0));
  Stamboom& b = o.gezin.Boom();
  PersonComplete huidige(&b, o.eerste, true);
  for (auto _ : state) {
    for (const PEREL& g : huidige.gezin) {
      FEIT f{};
      f.type = 9;
      f.value = o.dialoog.titel;
      synthetic::Vereist(b.AddFeit(g.persoon.persoon.id, f), "AddFeit");
    }
    state.PauseTiming();
    WisFeiten(b, huidige);
    state.ResumeTiming();
  }
  bench::PerCommando(state);
}

void BM_KindBovenaan(benchmark::State& state) {
  Stamboom& b = Boom(state.range(0)).gezin.Boom();
  PersonComplete huidige(&b, Gezin(state.range(0)).Ouder(), true);
  if (huidige.kinderen.size() != kKinderen) state.SkipWithError("geen zestig kinderen");
  volgorde::KinderenHandmatig(huidige);
  huidige.LoadKinderen();
  const int laatste = static_cast<int>(huidige.kinderen.size()) - 1;
  for (auto _ : state) {
    volgorde::VerplaatsKind(huidige, laatste, volgorde::Zet::Bovenaan);
    state.PauseTiming();
    volgorde::VerplaatsKind(huidige, 0, volgorde::Zet::Onderaan);
    state.ResumeTiming();
  }
  bench::PerCommando(state);
}

void BM_VolgordeIndexSchrijven(benchmark::State& state) {
  Stamboom& b = Boom(state.range(0)).gezin.Boom();
  for (auto _ : state) benchmark::DoNotOptimize(b.SlaIndexOp(Stamboom::kKoppelingIdx));
  state.counters["koppelingen"] = static_cast<double>(b.koppelingen.size());
  bench::PerCommando(state);
}

const bool registered = [] {
  bench::RegistreerCommandos({{"BM_FeitNaarTienBroers", BM_FeitNaarTienBroers},
                              {"BM_ElfFeitRecords", BM_ElfFeitRecords},
                              {"BM_KindBovenaan", BM_KindBovenaan},
                              {"BM_VolgordeIndexSchrijven", BM_VolgordeIndexSchrijven}});
  return true;
}();

}  // namespace
