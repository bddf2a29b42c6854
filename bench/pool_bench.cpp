// Placeholder until the pool lands; replaced by the memory-pool benchmark.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/endian.h"

static void BM_Le32RoundTrip(benchmark::State& state) {
  uint8_t buf[4];
  uint32_t v = 0;
  for (auto _ : state) {
    platform::PutLe32(buf, v++);
    benchmark::DoNotOptimize(platform::GetLe32(buf));
  }
}
BENCHMARK(BM_Le32RoundTrip);
