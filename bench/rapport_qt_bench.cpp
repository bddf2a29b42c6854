// The report dialog and its thread, offscreen:
// - BM_LeegRapport: an empty template from "Start" to the end of the run,
//   the fixed cost of every report;
// - BM_LogRegels: log lines written by the run and shown in the dialog's
//   log, per line;
// - BM_VoortgangStappen: progress steps of the run shown in the dialog's
//   bar, per step.
// Goal: a log line or a progress step within 20 us, so that these calls
// never dominate a report. The sizes are the numbers of lines and steps.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "bench_sizes.h"
#include "reports/engine/sjab.h"
#include "reports/forms/rapport.h"
#include "settings/configuratie.h"
#include "ui/helmrod_application.h"
#include "ui/qt_dispatcher.h"

namespace {

namespace fs = std::filesystem;

struct Scratch {
  Scratch() {
    map = fs::temp_directory_path() / ("rapport_bench_" + std::to_string(::getpid()));
    fs::create_directories(map);
    std::ofstream(map / "leeg.hsj");
    std::ofstream(map / "tag.hsj") << "_NAME";
    ZetVeldPad(Configuratie.Voorkeur.RapportMap, (map / "uit").string());
    Configuratie.Voorkeur.SetRapportDetails(true);
  }
  ~Scratch() {
    std::error_code fout;
    fs::remove_all(map, fout);
  }
  fs::path map;
};

Scratch& Map() {
  static Scratch s;
  return s;
}

// One run from "Start" until the dialog shows "OK".
void Draai(const std::string& sjabloon, const std::function<void(Sjab&)>& voorbereiding) {
  TRapport dlg(nullptr, 15, "", nullptr);
  dlg.Voorbereid(PERSOON_REC{}, false, false, (Map().map / sjabloon).string());
  dlg.Thread()->ZetVoorbereiding(voorbereiding);
  dlg.show();
  while (dlg.Afbreken->text() != QStringLiteral("OK")) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
}

void BM_LeegRapport(benchmark::State& state) {
  for (auto _ : state) Draai("leeg.hsj", {});
}

void BM_LogRegels(benchmark::State& state) {
  const int64_t n = state.range(0);
  for (auto _ : state) {
    Draai("tag.hsj", [n](Sjab& s) {
      s.ZetTagHandler(Tag("_NAME"), [n](Sjab& sj, TagAanroep&) {
        for (int64_t i = 0; i < n; ++i) {
          sj.gebruiker().Log("Regel van het rapport met wat tekst");
          sj.gebruiker().Log("\n");
        }
        return -1;
      });
    });
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["per_regel"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

void BM_VoortgangStappen(benchmark::State& state) {
  const int64_t n = state.range(0);
  for (auto _ : state) {
    Draai("tag.hsj", [n](Sjab& s) {
      s.ZetTagHandler(Tag("_NAME"), [n](Sjab& sj, TagAanroep&) {
        for (int64_t i = 0; i < n; ++i) sj.gebruiker().StepProgress();
        return -1;
      });
    });
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["per_stap"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  HelmrodApplication app(argc, argv);
  QtDispatcher dispatcher;
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("BM_LeegRapport", BM_LeegRapport)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(20);
  const auto ms = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Iterations(3);
  };
  bench::PerSize("BM_LogRegels", BM_LogRegels, {10000, 100000}, ms);
  bench::PerSize("BM_VoortgangStappen", BM_VoortgangStappen, {10000, 100000}, ms);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
