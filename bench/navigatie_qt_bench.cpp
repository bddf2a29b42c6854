// Going from person to person in the main window, offscreen, on synthetic
// trees of 10 000, 100 000 and 1 000 000 persons: GotoPersoon from a person
// to its father and back through the history (time per step, each step
// followed by the events it posted, the repaint among them). A step reads
// the person's own records and links, so it should not grow with the tree;
// the goal is one step within a frame (16 ms) at a million persons. The
// window is the only one open; each tree is made once per size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <map>
#include <memory>

#include "bench_sizes.h"
#include "boom_met_vader.h"
#include "describe/person_complete.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/stamboom.h"
#include "synthetic_family_tree.h"
#include "ui/helmrod_application.h"

namespace {

using Boom = bench::BoomMetVader;

Boom& BoomVan(int64_t n) {
  static std::map<int64_t, std::unique_ptr<Boom>> bomen;
  auto& boom = bomen[n];
  if (!boom) boom = std::make_unique<Boom>(static_cast<size_t>(n));
  return *boom;
}

void BM_GotoPersoonEnTerug(benchmark::State& state) {
  Boom& boom = BoomVan(state.range(0));
  TFrmPersoon venster;
  venster.OpenStamboom = &boom.familie.Tree();
  venster.resize(1024, 720);
  venster.show();
  venster.GotoPersoon(boom.persoon, true);
  QApplication::processEvents();
  for (auto _ : state) {
    venster.GotoPersoon(boom.vader, true);
    QApplication::processEvents();
    venster.ButPrevOudClick();
    QApplication::processEvents();
  }
  if (venster.HuidigePersoon == nullptr || venster.HuidigePersoon->persoonId != boom.persoon) {
    state.SkipWithError("the history did not lead back");
  }
  state.SetItemsProcessed(2 * state.iterations());  // steps
  delete venster.HuidigePersoon;
  venster.HuidigePersoon = nullptr;
  venster.OpenStamboom = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  HelmrodApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  bench::PerSize("BM_GotoPersoonEnTerug", BM_GotoPersoonEnTerug, {10000, 100000, 1000000},
                 [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond); });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
