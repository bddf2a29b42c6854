// Saving a filtered copy of half the persons of a synthetic tree of 10 000,
// 100 000 and 1 000 000 persons, beside a save of the whole tree for
// comparison, and the raw CSV dump of the whole tree:
//   BM_GefilterdeKopie  every second person of the visible list copied into
//                       a new tree with its records, links and texts;
//   BM_Bewaren          the pack of the same tree into its container;
//   BM_CsvDump          the three CSV files beside the tree.
// "per_persoon" is the time per person of the tree; it should stay level
// between the sizes (both operations linear in the tree), and the copy
// should stay within a small multiple of the save. "flushes", "opens" and
// "writes" count the file operations of one run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>

#include "bench_sizes.h"
#include "mainwin/csv_dump.h"
#include "mainwin/opslaan_als.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/file_io_observer.h"
#include "synthetic_family_tree.h"

namespace fs = std::filesystem;

namespace {

synthetic::FamilieBoom& BoomVan(size_t n) {
  static std::map<size_t, std::unique_ptr<synthetic::FamilieBoom>> bomen;
  auto& b = bomen[n];
  if (!b) {
    bomen.clear();  // one large tree at a time
    auto nieuw = std::make_unique<synthetic::FamilieBoom>(n);
    if (!nieuw->IsOpen()) std::abort();
    // Half the persons visible: every second one.
    Personen& p = nieuw->Tree().Personen();
    std::vector<const PERSOON*> weg;
    for (size_t i = 0; i < p.Zichtbaar().size(); i += 2) weg.push_back(p.Zichtbaar()[i]);
    for (const PERSOON* rec : weg) p.RemoveFromFilter(*rec);
    bomen[n] = std::move(nieuw);
    return *bomen[n];
  }
  return *b;
}

void PerPersoon(benchmark::State& state, size_t n) {
  state.counters["per_persoon"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

// The file operations of the runs, per run.
class Bestandswerk {
 public:
  void Tel(benchmark::State& state) const {
    const auto perRun = [&state](uint64_t n) {
      return benchmark::Counter(static_cast<double>(n), benchmark::Counter::kAvgIterations);
    };
    state.counters["flushes"] =
        perRun(platform::FlushCount() + platform::FolderFlushCount() - flushes_);
    state.counters["opens"] = perRun(platform::OpenCount() - opens_);
    state.counters["writes"] = perRun(platform::WriteCount() - writes_);
  }

 private:
  uint64_t flushes_ = platform::FlushCount() + platform::FolderFlushCount();
  uint64_t opens_ = platform::OpenCount();
  uint64_t writes_ = platform::WriteCount();
};

void BM_GefilterdeKopie(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  Stamboom& boom = BoomVan(n).Tree();
  const std::string doel = boom.Folder() + "Kopie.hrdf";
  const Bestandswerk werk;
  for (auto _ : state) {
    const KopieUitkomst u = MaakGefilterdeKopie(boom, doel, "", nullptr);
    if (!u.gelukt) state.SkipWithError("copy failed");
    state.PauseTiming();
    fs::remove(doel);
    state.ResumeTiming();
  }
  werk.Tel(state);
  PerPersoon(state, n);
}

void BM_Bewaren(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  Stamboom& boom = BoomVan(n).Tree();
  const Bestandswerk werk;
  for (auto _ : state) {
    if (!boom.Save("")) state.SkipWithError("save failed");
  }
  werk.Tel(state);
  PerPersoon(state, n);
}

void BM_CsvDump(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  Stamboom& boom = BoomVan(n).Tree();
  for (auto _ : state) {
    if (!SchrijfCsvDump(boom).empty()) state.SkipWithError("dump failed");
  }
  PerPersoon(state, n);
}

const bool registered = [] {
  const auto ms = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Iterations(3);
  };
  bench::PerSize("BM_GefilterdeKopie", BM_GefilterdeKopie, {10000, 100000, 1000000}, ms);
  bench::PerSize("BM_Bewaren", BM_Bewaren, {10000, 100000, 1000000}, ms);
  bench::PerSize("BM_CsvDump", BM_CsvDump, {10000, 100000, 1000000}, ms);
  return true;
}();

}  // namespace
