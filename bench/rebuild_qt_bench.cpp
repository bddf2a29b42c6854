// The main window's rebuild for its current person, offscreen with no other
// window open, on synthetic trees of 10 000, 100 000 and 1 000 000 persons:
// RefreshPersoon (reload the person view, fill the fields, grids, menus,
// tabs and status bar, then let the window paint) of an ordinary person and
// of a man with 10 partners and 60 children, each followed by the write of
// the settings file that the rebuild makes; beside them that write alone.
// A rebuild reads the person's own records and links, so its time should
// not grow with the tree. Each tree is made once per size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "bench_sizes.h"
#include "describe/person_complete.h"
#include "groot_gezin.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/bulk_toevoegen.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/huwelijk.h"
#include "settings/configuratie.h"
#include "synthetic_family_tree.h"

namespace {

// The settings file the rebuild writes, in a scratch folder.
const std::string& InstellingenPad() {
  static QTemporaryDir map;
  static const std::string pad = QDir(map.path()).filePath("helmrod.cfg").toStdString();
  return pad;
}

// The main window shown with the person current; RefreshPersoon and the
// paint that follows, then the settings write.
void Herbouw(benchmark::State& state, bool grootGezin) {
  GrootGezin& g = Gezin(state.range(0));
  TFrmPersoon venster;
  venster.OpenStamboom = &g.Boom();
  venster.HuidigePersoon = new PersonComplete(&g.Boom(), grootGezin ? g.Ouder() : g.Gewoon(), true);
  venster.resize(1100, 760);
  venster.show();
  venster.BuildVenster(true, true);
  QApplication::processEvents();
  if (grootGezin && venster.HuidigePersoon->kinderen.size() != kKinderen) {
    state.SkipWithError("the family is not as made");
  }
  for (auto _ : state) {
    venster.RefreshPersoon(false, true);
    QApplication::processEvents();
    SchrijfConfiguratie(Configuratie, InstellingenPad());
  }
  delete venster.HuidigePersoon;
  venster.HuidigePersoon = nullptr;
  venster.OpenStamboom = nullptr;
}

void BM_RefreshPersoonGewoon(benchmark::State& state) { Herbouw(state, false); }
void BM_RefreshPersoonGrootGezin(benchmark::State& state) { Herbouw(state, true); }

// The settings write alone: the part of a rebuild that is no window work.
void BM_InstellingenSchrijven(benchmark::State& state) {
  Gezin(state.range(0));
  for (auto _ : state) SchrijfConfiguratie(Configuratie, InstellingenPad());
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); };
  bench::PerSize("BM_RefreshPersoonGewoon", BM_RefreshPersoonGewoon, {10000, 100000, 1000000}, ms);
  bench::PerSize("BM_RefreshPersoonGrootGezin", BM_RefreshPersoonGrootGezin,
                 {10000, 100000, 1000000}, ms);
  bench::PerSize("BM_InstellingenSchrijven", BM_InstellingenSchrijven, {10000, 100000, 1000000},
                 ms);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
