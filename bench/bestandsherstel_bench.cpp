// The file repair of an open tree (not the thorough one) at 1 000 to
// 1 000 000 persons, on a copy of the cached synthetic tree
// (gecachte_boom.h), opened as the program opens it, its person sort done:
//   herstel            the repair; piek_MiB is the resident peak of the
//                      process during it, extra_MiB that peak above its
//                      start, flushes the fdatasyncs, folder fsyncs and
//                      file system flushes it took (one: it is one edit);
//   bewaar_na_herstel  the save straight after it, with its flushes.
// One run per size and per process (BENCH_SIZES=1000000) gives each a fresh
// memory peak.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/progress.h"
#include "bench_sizes.h"
#include "gecachte_boom.h"
#include "model/bestandsherstel.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/file_io_observer.h"

namespace {

using Klok = std::chrono::steady_clock;

double Seconden(Klok::time_point van) {
  return std::chrono::duration<double>(Klok::now() - van).count();
}

uint64_t Flushes() { return platform::FlushCount() + platform::FolderFlushCount(); }

// A copy of the cached tree of the benchmark's size, opened as the program
// opens it, its person sort done, and the repair over it.
struct Hersteld {
  explicit Hersteld(benchmark::State& state)
      : kopie(static_cast<size_t>(state.range(0))),
        boom(std::make_unique<Stamboom>(nullptr, true)),
        herstel(*boom, false, bestand, totaal) {
    if (!boom->Open(kopie.Pad())) std::abort();
    boom->Personen().WachtOpSortering();
  }
  // Runs the repair: its seconds and flushes.
  void Herstel(benchmark::State& state, double& tijd, uint64_t& flushes) {
    const uint64_t f0 = Flushes();
    const auto van = Klok::now();
    if (!herstel.Run()) state.SkipWithError("herstel mislukt");
    tijd = Seconden(van);
    flushes = Flushes() - f0;
  }

  bench::Kopie kopie;
  std::unique_ptr<Stamboom> boom;
  GeenVoortgang bestand, totaal;
  BestandsherstelStappen herstel;
};

void Herstel(benchmark::State& state) {
  if (!bench::ZorgVoorBoom(static_cast<size_t>(state.range(0))))
    state.SkipWithError("boom niet gemaakt");
  uint64_t flushes = 0;
  for (auto _ : state) {
    Hersteld h(state);
    const bench::Piek piek;
    double tijd = 0;
    h.Herstel(state, tijd, flushes);
    state.SetIterationTime(tijd);
    piek.Meld(state);
  }
  state.counters["flushes"] = static_cast<double>(flushes);
}

void BewaarNaHerstel(benchmark::State& state) {
  if (!bench::ZorgVoorBoom(static_cast<size_t>(state.range(0))))
    state.SkipWithError("boom niet gemaakt");
  uint64_t flushes = 0;
  for (auto _ : state) {
    Hersteld h(state);
    double tijd = 0;
    h.Herstel(state, tijd, flushes);
    const uint64_t f0 = Flushes();
    const auto van = Klok::now();
    if (!h.boom->Save("")) state.SkipWithError("bewaren mislukt");
    state.SetIterationTime(Seconden(van));
    flushes = Flushes() - f0;
  }
  state.counters["flushes"] = static_cast<double>(flushes);
}

// One run per size: at a million persons a run takes half a minute.
const bool registered = [] {
  const auto zet = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
  };
  bench::PerSize("herstel", Herstel, {1000, 10000, 100000, 1000000}, zet);
  bench::PerSize("bewaar_na_herstel", BewaarNaHerstel, {1000, 10000, 100000, 1000000}, zet);
  return true;
}();

}  // namespace
