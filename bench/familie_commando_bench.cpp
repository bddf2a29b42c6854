// The family commands on synthetic trees: adding a partner (the link with
// its mirror and the relation record) and adding a child to a person with
// ten children (the ancestor and descendant walks, the biological checks
// and the link). Each pass links a person made for it beforehand, untimed,
// through a dialog that picks that person; what a pass added is taken away
// again untimed, so that every pass sees the same tree. "per_commando" is
// the time of one command; BM_KoppelIndexSchrijven is the write of the
// link index that every link change makes (the format keeps it whole), for
// the share of it in both commands.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "bench_sizes.h"
#include "describe/person_complete.h"
#include "mainwin/familie_commandos.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "synthetic_family_tree.h"

namespace {

class KiesDialoog : public NieuwPersoonDialoog {
 public:
  void SetNieuwPersoon(Stamboom& boom, int, const NieuwPersoon&, bool) override { boom_ = &boom; }
  int Toon() override { return kDialoogOk; }
  bool GetNieuwPersoon(NieuwPersoon& v) override {
    v.persoon = boom_->Personen().GetPersoon(kies);
    v.soort = kBiologisch;
    return true;
  }
  uint32_t kies = 0;

 private:
  Stamboom* boom_ = nullptr;
};

// A tree per size with a man of ten children and persons without links
// to be chosen.
struct Opzet {
  explicit Opzet(size_t n) : familie(n) {
    if (!familie.IsOpen()) std::abort();
    Stamboom& b = familie.Tree();
    ouder = Nieuw(kMan);
    familie::FamilieCommandos cmd(b, dialoog);
    for (int i = 0; i < 10; ++i) cmd.KoppelOuderKind(ouder, 0, -1, Nieuw(kVrouw), kBiologisch);
    alleen = Nieuw(kVrouw);
  }
  uint32_t Nieuw(uint8_t sex) {
    PERSOON_REC p = familie.Persoon(sex, 1950);
    p.persoon.id = familie.Tree().Personen().NextId();
    if (!familie.Tree().AddPersoon(p)) std::abort();
    return p.persoon.id;
  }
  synthetic::FamilieBoom familie;
  KiesDialoog dialoog;
  uint32_t ouder = 0;
  uint32_t alleen = 0;
};

Opzet& Boom(int64_t n) {
  static std::map<int64_t, std::unique_ptr<Opzet>> bomen;
  auto& o = bomen[n];
  if (!o) o = std::make_unique<Opzet>(static_cast<size_t>(n));
  return *o;
}

void BM_PartnerToevoegen(benchmark::State& state) {
  Opzet& o = Boom(state.range(0));
  Stamboom& b = o.familie.Tree();
  const uint32_t partner = o.Nieuw(kMan);
  PersonComplete huidige(&b, o.alleen, true);
  familie::FamilieCommandos cmd(b, o.dialoog);
  o.dialoog.kies = partner;
  for (auto _ : state) {
    cmd.PartnerToevoegen(huidige);
    state.PauseTiming();
    const Koppeling k = b.GetKoppelingTussen(o.alleen, partner, kPartner);
    if (k.personA == 0) state.SkipWithError("geen partner gekoppeld");
    synthetic::Vereist(b.DeleteKoppeling(k), "DeleteKoppeling");
    b.DeleteHuwelijk(k.personA, k.personB, k.relationId);
    huidige.Load(false);
    state.ResumeTiming();
  }
  bench::PerCommando(state);
}

void BM_KindToevoegen(benchmark::State& state) {
  Opzet& o = Boom(state.range(0));
  Stamboom& b = o.familie.Tree();
  const uint32_t kind = o.Nieuw(kMan);
  PersonComplete huidige(&b, o.ouder, true);
  if (huidige.kinderen.size() != 10) state.SkipWithError("geen tien kinderen");
  familie::FamilieCommandos cmd(b, o.dialoog);
  o.dialoog.kies = kind;
  for (auto _ : state) {
    cmd.KindToevoegen(huidige, -1, 2);
    state.PauseTiming();
    const Koppeling k = b.GetKoppelingTussen(o.ouder, kind, kKind);
    if (k.personA == 0) state.SkipWithError("geen kind gekoppeld");
    synthetic::Vereist(b.DeleteKoppeling(k), "DeleteKoppeling");
    state.ResumeTiming();
  }
  bench::PerCommando(state);
}

void BM_KoppelIndexSchrijven(benchmark::State& state) {
  Stamboom& b = Boom(state.range(0)).familie.Tree();
  for (auto _ : state) benchmark::DoNotOptimize(b.SlaIndexOp(Stamboom::kKoppelingIdx));
  state.counters["koppelingen"] = static_cast<double>(b.koppelingen.size());
  bench::PerCommando(state);
}

const bool registered = [] {
  bench::RegistreerCommandos({{"BM_PartnerToevoegen", BM_PartnerToevoegen},
                              {"BM_KindToevoegen", BM_KindToevoegen},
                              {"BM_KoppelIndexSchrijven", BM_KoppelIndexSchrijven}});
  return true;
}();

}  // namespace
