// Opening a tree and restoring its backup in the main window, offscreen, on
// synthetic trees of 10 000, 100 000 and 1 000 000 persons:
//   OpenBestand       the container opened through the window until its
//                     first person is shown (the close before it untimed);
//   HerstelBackup     the backup of that tree restored into a fresh folder
//                     and opened, through the window;
// and, for comparison on the same files, the plain open of the container
// (StamboomOpen) and the system's unzip of the backup (Unzip). The goal is
// each window figure within a small multiple of its plain counterpart.
// Rough figures on a shared machine (release build): 10 000 persons open
// 71 ms (plain open 26 ms), restore 64 ms (unzip 53 ms); 100 000 persons
// open 89 ms (plain 51 ms), restore 248 ms (unzip 246 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench_sizes.h"
#include "describe/person_complete.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/stamboom.h"
#include "store/forms/dlg_restore.h"
#include "synthetic_family_tree.h"
#include "ui/helmrod_application.h"

namespace fs = std::filesystem;

namespace {

// The container of a synthetic tree and its backup, made once per size.
struct Bestanden {
  explicit Bestanden(size_t n) {
    map = fs::temp_directory_path() /
          ("helmrod_bestand_bench_" + std::to_string(::getpid()) + "_" + std::to_string(n));
    fs::create_directories(map);
    {
      synthetic::FamilieBoom familie(n);
      if (!familie.IsOpen() || !familie.Tree().Save("")) std::abort();
      fs::copy_file(familie.Tree().Folder() + familie.Tree().Naam() + ".hrdf", Boom());
    }
    TFrmPersoon venster;
    venster.OpenBestand(Boom());
    if (venster.OpenStamboom == nullptr) std::abort();
    if (!venster.MakeVeiligheidskopie(Backup())) std::abort();
    venster.FreeStamboom();
  }
  ~Bestanden() {
    std::error_code ec;
    fs::remove_all(map, ec);
  }
  std::string Boom() const { return (map / "Synth.hrdf").string(); }
  std::string Backup() const { return (map / "Synth.hrx").string(); }
  fs::path map;
};

Bestanden& Van(int64_t n) {
  static std::map<int64_t, std::unique_ptr<Bestanden>> alle;
  auto& b = alle[n];
  if (!b) b = std::make_unique<Bestanden>(static_cast<size_t>(n));
  return *b;
}

void BM_OpenBestand(benchmark::State& state) {
  Bestanden& b = Van(state.range(0));
  TFrmPersoon venster;
  venster.resize(1024, 720);
  venster.show();
  for (auto _ : state) {
    state.PauseTiming();
    venster.CloseStamboom();
    QApplication::processEvents();
    state.ResumeTiming();
    venster.OpenBestand(b.Boom());
    QApplication::processEvents();
  }
  if (venster.HuidigePersoon == nullptr) state.SkipWithError("no person shown");
  venster.CloseStamboom();
}

void BM_HerstelBackup(benchmark::State& state) {
  Bestanden& b = Van(state.range(0));
  TFrmPersoon venster;
  venster.resize(1024, 720);
  venster.show();
  const fs::path doel = b.map / "terug";
  venster.ToonLocatieDialoog = [&](TDlgRestore& d) {
    d.stamboomPad = (doel / "Terug.hrdf").string();
    d.materiaalMap = (doel / "Materiaal").string();
    d.stamboomGekozen = true;
    d.materiaalGekozen = false;
    return true;
  };
  for (auto _ : state) {
    state.PauseTiming();
    venster.CloseStamboom();
    std::error_code ec;
    fs::remove_all(doel, ec);
    QApplication::processEvents();
    state.ResumeTiming();
    venster.OpenBestand(b.Backup());
    QApplication::processEvents();
  }
  if (venster.HuidigePersoon == nullptr) state.SkipWithError("the restored tree shows no person");
  venster.CloseStamboom();
}

void BM_StamboomOpen(benchmark::State& state) {
  Bestanden& b = Van(state.range(0));
  for (auto _ : state) {
    Stamboom boom(nullptr, true);
    if (!boom.Open(b.Boom())) state.SkipWithError("the open failed");
    state.PauseTiming();
    boom.Close();
    state.ResumeTiming();
  }
}

void BM_Unzip(benchmark::State& state) {
  Bestanden& b = Van(state.range(0));
  const fs::path doel = b.map / "unzip";
  const std::string opdracht = "unzip -q -o '" + b.Backup() + "' -d '" + doel.string() + "'";
  for (auto _ : state) {
    if (std::system(opdracht.c_str()) != 0) state.SkipWithError("unzip failed");
    state.PauseTiming();
    std::error_code ec;
    fs::remove_all(doel, ec);
    state.ResumeTiming();
  }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  HelmrodApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  const auto ms = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Iterations(3);
  };
  const std::initializer_list<int64_t> maten = {10000, 100000, 1000000};
  bench::PerSize("BM_OpenBestand", BM_OpenBestand, maten, ms);
  bench::PerSize("BM_StamboomOpen", BM_StamboomOpen, maten, ms);
  bench::PerSize("BM_HerstelBackup", BM_HerstelBackup, maten, ms);
  bench::PerSize("BM_Unzip", BM_Unzip, maten, ms);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
