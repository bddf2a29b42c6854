// The kinship window's work (rough figures: the machine is shared):
// - computing two persons of the last generation of a closed population
//   (tools/closed_population_tree.h) at limits 6, 16 and 63 and making the
//   texts of the first screen of both grids in the Totaal and the Detail
//   view, as the window does after a computation ("lijnen" the lines);
// - repainting one screen of both grids, offscreen, for a result of 10,000
//   lines at a random place of the list; the goal is one frame (16 ms)
//   whatever the number of lines.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>

#include "bench_sizes.h"
#include "closed_population_tree.h"
#include "kinship/relation.h"
#include "kinship/verwantschap_weergave.h"
#include "ui/html_grid.h"

namespace {

constexpr int kSchermRijen = 36;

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

size_t Scherm(const VerwantschapWeergave& w) {
  size_t tekens = 0;
  for (int r = 0; r < std::min(kSchermRijen, w.RijenLinks()); ++r) {
    for (int c = 0; c < w.KolommenLinks(); ++c) tekens += w.CelLinks(c, r).size();
  }
  for (int r = 0; r < std::min(kSchermRijen, w.RijenRechts()); ++r) {
    for (int c = 0; c < 2; ++c) tekens += w.CelRechts(c, r).size();
  }
  return tekens;
}

void BM_EersteScherm(benchmark::State& state) {
  const int limiet = static_cast<int>(state.range(0));
  synthetic::GeslotenPopulatie& p = Populatie(state.range(1));
  const auto& laatste = p.LaatsteGeneratie();
  size_t i = 0, lijnen = 0, tekens = 0;
  for (auto _ : state) {
    const uint32_t a = laatste[(7 * i) % laatste.size()];
    const uint32_t b = laatste[(7 * i + laatste.size() / 2 + 1) % laatste.size()];
    ++i;
    VerwantschapWeergave w(&p.Tree());
    w.Bereken(a, b, limiet);
    tekens += Scherm(w);
    w.SetTotaal(false);
    tekens += Scherm(w);
    lijnen = w.Resultaat() != nullptr ? w.Resultaat()->Count() : 0;
  }
  benchmark::DoNotOptimize(tekens);
  state.counters["lijnen"] = static_cast<double>(lijnen);
  state.counters["personen"] = static_cast<double>(p.Aantal());
}

// A result of 10,000 lines over the persons of the tree, in both grids.
struct Herteken {
  explicit Herteken(int64_t n) : weergave(&Populatie(n).Tree()) {
    synthetic::GeslotenPopulatie& p = Populatie(n);
    const uint32_t a = p.LaatsteGeneratie().front();
    weergave.Kies(a, a);
    auto r = std::make_unique<Relation>(&p.Tree(), a, a, 63, false);
    std::mt19937 rnd(5);
    for (uint64_t k = 2; r->Count() < 10000; ++k) {
      KinLijn l;
      l.K_A = k;
      l.K_B = 2 + rnd() % 4000;
      l.certainty = rnd() % 4;
      l.voorouder = 1 + static_cast<uint32_t>(rnd() % p.Aantal());
      r->AddLijn(l);
    }
    weergave.ZetResultaat(std::move(r));
    for (HtmlGrid* g : {&links, &rechts}) {
      g->SetFixedRows(1);
      g->resize(700, 720);
      g->show();
    }
    links.SetColCount(3);
    links.SetColWidth(0, 120);
    links.SetColWidth(1, 100);
    links.SetColWidth(2, 480);
    rechts.SetColCount(2);
    rechts.SetColWidth(0, 120);
    rechts.SetColWidth(1, 580);
    links.SetCelTekstBron([this](int c, int r) { return weergave.CelLinks(c, r); });
    rechts.SetCelTekstBron([this](int c, int r) { return weergave.CelRechts(c, r); });
    links.SetRowCount(weergave.RijenLinks());
    rechts.SetRowCount(weergave.RijenRechts());
    QApplication::processEvents();
  }
  VerwantschapWeergave weergave;
  HtmlGrid links, rechts;
};

void BM_HertekenScherm(benchmark::State& state) {
  Herteken h(state.range(0));
  const int rijen = h.links.RowCount();
  std::mt19937 rnd(13);
  QPixmap beeld(h.links.viewport()->size());
  for (auto _ : state) {
    state.PauseTiming();
    h.links.SetTopRow(1 + static_cast<int>(rnd() % static_cast<unsigned>(rijen - kSchermRijen)));
    h.weergave.ToonLijn(static_cast<size_t>(h.links.TopRow() - 1));
    state.ResumeTiming();
    h.links.viewport()->render(&beeld);
    h.rechts.viewport()->render(&beeld);
    benchmark::DoNotOptimize(beeld.cacheKey());
  }
  state.counters["lijnen"] = static_cast<double>(rijen - 1);
  state.counters["rijen"] = h.links.VisibleRowCount();
}

const bool registered = [] {
  const auto weinig = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Iterations(3);
  };
  bench::PerSize("BM_EersteScherm", BM_EersteScherm, {10000, 100000, 1000000}, weinig,
                 {{6, 16, 63}});
  bench::PerSize(
      "BM_HertekenScherm", BM_HertekenScherm, {10000, 100000, 1000000},
      [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Iterations(50); });
  return true;
}();

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
