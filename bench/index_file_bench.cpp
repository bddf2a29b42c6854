// Inserting index entries one by one, as the tree does for every new record:
// a binary search for the insertion point, an insert into the in-memory
// array and a save of the index file. Outside a bulk scope every insert
// rewrites the whole file (quadratic in the number of entries); inside one
// the file is written once at the end. The "per_insert" counter is the time
// of one insert in wall-clock time (the disk flushes count); compare it
// between sizes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_sizes.h"
#include "platform/endian.h"
#include "store/bulk_scope.h"
#include "store/index_file.h"
#include "synthetic_family_tree.h"

namespace {

constexpr size_t kEntry = 8;  // person id, record number: the birth index

class ScratchIndex {
 public:
  ScratchIndex() {
    dir_ = std::filesystem::temp_directory_path() /
           ("helmrod_index_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "bench_xpi.hlf").string();
    std::filesystem::remove(path_);
    synthetic::Vereist(file_.Create(path_), "Create");
    file_.Open(path_, kEntry, "Geboorte index");
  }
  ~ScratchIndex() {
    file_.Close();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  IndexFile& file() { return file_; }

 private:
  std::filesystem::path dir_;
  std::string path_;
  IndexFile file_;
};

// New records get ascending ids, as an import or conversion hands them out;
// every insertion point is found by a binary search over the whole array.
void InsertOne(std::vector<uint8_t>& array, uint32_t id, uint32_t record) {
  const size_t count = array.size() / kEntry;
  size_t lo = 0, hi = count;
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (platform::GetLe32(array.data() + mid * kEntry) < id)
      lo = mid + 1;
    else
      hi = mid;
  }
  uint8_t entry[kEntry];
  platform::PutLe32(entry, id);
  platform::PutLe32(entry + 4, record);
  array.insert(array.begin() + static_cast<std::ptrdiff_t>(lo * kEntry), entry, entry + kEntry);
}

void Run(benchmark::State& state, bool bulk) {
  const auto n = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto scratch = std::make_unique<ScratchIndex>();
    std::vector<uint8_t> array;
    state.ResumeTiming();
    {
      std::unique_ptr<BulkScope> scope;
      if (bulk) {
        scope = std::make_unique<BulkScope>();
        scope->Add(scratch->file(), [&array] { return std::span<const uint8_t>(array); });
      }
      for (uint32_t i = 0; i < n; ++i) {
        InsertOne(array, 1000 + i, i);
        synthetic::Vereist(scratch->file().Save(array, true), "Save");
      }
      if (scope && !scope->Finish()) state.SkipWithError("index file not written");
    }
    state.PauseTiming();
    scratch.reset();
    state.ResumeTiming();
  }
  state.counters["per_insert"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

void BM_IndexInsertInBulkScope(benchmark::State& state) { Run(state, true); }
void BM_IndexInsertWriteThrough(benchmark::State& state) { Run(state, false); }

const bool registered = [] {
  const auto once = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
  };
  bench::PerSize("BM_IndexInsertInBulkScope", BM_IndexInsertInBulkScope,
                 {10'000, 100'000, 1'000'000}, once);
  // Quadratic: the larger sizes would take hours.
  bench::PerSize("BM_IndexInsertWriteThrough", BM_IndexInsertWriteThrough, {1'000, 10'000}, once);
  return true;
}();

}  // namespace
