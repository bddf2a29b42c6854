// The calendar and the person list's deletion on synthetic trees of 10 000,
// 100 000 and 1 000 000 persons, offscreen:
// - BM_KalenderVullen: a first fill of the calendar frame (one pass over the
//   persons and the sort of the entries), per person; goal at a million
//   persons: within a second;
// - BM_KalenderVernieuwen: the refill of every rebuild with no person
//   changed: one pass over the persons, no sort;
// - BM_NavigatieMetKalender: GotoPersoon to a father and back through the
//   history with the calendar window open, which every rebuild refills;
//   nothing changed, so the sorted list is kept and the goal is the
//   navigation without the calendar plus one frame (16 ms);
// - BM_VerwijderDuizend: 1 000 selected persons deleted through the person
//   list (question answered, list refilled), per deleted person.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <map>
#include <memory>

#include "app/vraag.h"
#include "bench_sizes.h"
#include "boom_met_vader.h"
#include "describe/person_complete.h"
#include "frames/forms/cmp_kalender.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/frm_kalender.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "synthetic_family_tree.h"
#include "ui/helmrod_application.h"
#include "ui/html_grid.h"

namespace {

struct Boom : bench::BoomMetVader {
  explicit Boom(size_t n) : BoomMetVader(n) {
    Stamboom& b = familie.Tree();
    b.Personen().SortPersonen();
    b.Personen().ToonAlle();
  }
};

// One tree per size for the reads, one for the deletions.
Boom& BoomVan(int64_t n, bool voorVerwijderen = false) {
  static std::map<std::pair<int64_t, bool>, std::unique_ptr<Boom>> bomen;
  auto& boom = bomen[{n, voorVerwijderen}];
  if (!boom) boom = std::make_unique<Boom>(static_cast<size_t>(n));
  return *boom;
}

void BM_KalenderVullen(benchmark::State& state) {
  Boom& boom = BoomVan(state.range(0));
  for (auto _ : state) {
    auto kalender = std::make_unique<TcmpKalender>(nullptr, &boom.familie.Tree());
    benchmark::DoNotOptimize(kalender->Lijst().Aantal());
    state.PauseTiming();  // the frame's destruction is not part of the fill
    kalender.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));  // persons
}

// A refill with no person changed, as every rebuild does it.
void BM_KalenderVernieuwen(benchmark::State& state) {
  Boom& boom = BoomVan(state.range(0));
  TcmpKalender kalender(nullptr, &boom.familie.Tree());
  for (auto _ : state) {
    kalender.ClearKalender();
    kalender.FillKalender();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));  // persons
}

void BM_NavigatieMetKalender(benchmark::State& state) {
  Boom& boom = BoomVan(state.range(0));
  TFrmPersoon venster;
  FrmPersoon = &venster;
  venster.OpenStamboom = &boom.familie.Tree();
  venster.resize(1024, 720);
  venster.show();
  venster.GotoPersoon(boom.persoon, true);
  venster.Kalender1Click(nullptr);
  QApplication::processEvents();
  if (Frmkalender == nullptr || !Frmkalender->isVisible()) state.SkipWithError("no calendar");
  for (auto _ : state) {
    venster.GotoPersoon(boom.vader, true);
    QApplication::processEvents();
    venster.ButPrevOudClick();
    QApplication::processEvents();
  }
  state.SetItemsProcessed(2 * state.iterations());  // steps
  delete Frmkalender;
  delete venster.HuidigePersoon;
  venster.HuidigePersoon = nullptr;
  venster.OpenStamboom = nullptr;
  FrmPersoon = nullptr;
}

void BM_VerwijderDuizend(benchmark::State& state) {
  constexpr int kAantal = 1000;
  Boom& boom = BoomVan(state.range(0), true);
  NepVraagHandler ja;
  ja.standaard.modal_result = 1;
  SetUserInterface(&ja);
  TcmpPersonenlijst lijst(nullptr, &boom.familie.Tree(), false);
  lijst.resize(800, 600);
  lijst.FillGrid(nullptr);
  int64_t verwijderd = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int rijen = static_cast<int>(boom.familie.Tree().Personen().Zichtbaar().size());
    if (rijen < 2 * kAantal) {
      state.SkipWithError("the tree ran out of persons");
      break;
    }
    lijst.ClearSelectie();
    const int stap = rijen / kAantal;
    for (int i = 0; i < kAantal; ++i) lijst.GrdPersonen->SelectRows(1 + i * stap, 1 + i * stap);
    state.ResumeTiming();
    lijst.VerwijderSelectie();
    verwijderd += kAantal;
  }
  state.SetItemsProcessed(verwijderd);  // deleted persons
  SetUserInterface(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  HelmrodApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  const auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); };
  bench::PerSize("BM_KalenderVullen", BM_KalenderVullen, {10000, 100000, 1000000}, ms);
  bench::PerSize("BM_KalenderVernieuwen", BM_KalenderVernieuwen, {10000, 100000, 1000000},
                 [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond); });
  bench::PerSize("BM_NavigatieMetKalender", BM_NavigatieMetKalender, {10000, 100000, 1000000},
                 [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond); });
  bench::PerSize(
      "BM_VerwijderDuizend", BM_VerwijderDuizend, {10000, 100000, 1000000},
      [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Iterations(3); });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
