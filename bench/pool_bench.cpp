// The small-block pool against the C++ heap: recycling small blocks, and
// arrays grown one element at a time.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "app/memory_pool.h"
#include "bench_sizes.h"

namespace {

// Allocates and frees a batch of blocks of one size, as the table layer does
// with its record buffers.
void BM_PoolAllocFree(benchmark::State& state) {
  const auto size = static_cast<uint32_t>(state.range(0));
  std::vector<void*> held(64);
  for (auto _ : state) {
    for (auto& p : held) p = PoolAlloc(size);
    benchmark::DoNotOptimize(held.data());
    for (auto& p : held) PoolFree(p);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(held.size()));
}
BENCHMARK(BM_PoolAllocFree)->ArgName("bytes")->Arg(8)->Arg(40)->Arg(200)->Arg(500);

void BM_NewDelete(benchmark::State& state) {
  const auto size = static_cast<size_t>(state.range(0));
  std::vector<char*> held(64);
  for (auto _ : state) {
    for (auto& p : held) p = new char[size];
    benchmark::DoNotOptimize(held.data());
    for (auto& p : held) delete[] p;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(held.size()));
}
BENCHMARK(BM_NewDelete)->ArgName("bytes")->Arg(8)->Arg(40)->Arg(200)->Arg(500);

// An index array of 8-byte entries grown by appending; the ratio between the
// sizes shows whether growth stays linear.
void BM_DynArrayAppend(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    void* arr = nullptr;
    for (int32_t count = 0; count < n; ++count) {
      if (!DynArrayInsert(&arr, count, count, 8)) state.SkipWithError("out of memory");
      std::memcpy(static_cast<char*>(arr) + int64_t{count} * 8, &count, sizeof count);
    }
    benchmark::DoNotOptimize(arr);
    PoolFree(arr);
  }
  state.SetComplexityN(state.range(0));
}

void BM_VectorAppend(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    std::vector<int64_t> v;
    for (int32_t count = 0; count < n; ++count) v.push_back(count);
    benchmark::DoNotOptimize(v.data());
  }
  state.SetComplexityN(state.range(0));
}

// A sorted index takes inserts at the front half of the time: each one moves
// the tail, as the record indexes do.
void BM_DynArrayInsertMiddle(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    void* arr = nullptr;
    for (int32_t count = 0; count < n; ++count) DynArrayInsert(&arr, count / 2, count, 8);
    benchmark::DoNotOptimize(arr);
    PoolFree(arr);
  }
  state.SetComplexityN(state.range(0));
}

const bool registered = [] {
  const auto complexity = [](benchmark::internal::Benchmark* b) { b->Complexity(); };
  bench::PerSize("BM_DynArrayAppend", BM_DynArrayAppend, {1000, 10000, 100000, 1000000},
                 complexity);
  bench::PerSize("BM_VectorAppend", BM_VectorAppend, {1000, 10000, 100000, 1000000}, complexity);
  // Quadratic: a tree size beyond these would take minutes.
  bench::PerSize("BM_DynArrayInsertMiddle", BM_DynArrayInsertMiddle, {1000, 10000}, complexity);
  return true;
}();

}  // namespace
