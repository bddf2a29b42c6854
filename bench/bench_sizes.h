// The tree sizes the benchmarks run at. scripts/bench passes the sizes it
// was asked for in BENCH_SIZES (numbers apart by blanks or commas); every
// benchmark runs only those of its own sizes, all of them when the variable
// is unset or empty. The size is always a benchmark's last argument, so
// that the table of scripts/bench can put each row in its size's column;
// an argument that is no tree size carries a name ("bytes:8").
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// The sizes in BENCH_SIZES; empty when none are given. A word that is no
// positive whole number stops the program with a message.
inline std::vector<int64_t> AskedSizes() {
  std::vector<int64_t> sizes;
  const char* env = std::getenv("BENCH_SIZES");
  if (!env) return sizes;
  std::string text(env);
  std::replace(text.begin(), text.end(), ',', ' ');
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    if (word.size() > 12 || word.find_first_not_of("0123456789") != std::string::npos ||
        std::stoll(word) == 0) {
      std::cerr << "BENCH_SIZES holds '" << word
                << "': give tree sizes as whole numbers apart by blanks or commas\n";
      std::exit(2);
    }
    sizes.push_back(std::stoll(word));
  }
  return sizes;
}

// Those of a benchmark's own sizes that are asked for, in their order.
inline std::vector<int64_t> Sizes(std::initializer_list<int64_t> own) {
  static const std::vector<int64_t> asked = AskedSizes();
  std::vector<int64_t> sizes;
  for (int64_t n : own) {
    if (asked.empty() || std::find(asked.begin(), asked.end(), n) != asked.end()) {
      sizes.push_back(n);
    }
  }
  return sizes;
}

// Registers fn as the benchmark name, with the asked-for sizes among own as
// its last argument, after every combination of the leading argument lists;
// set gives it its other settings. Nothing is registered when none of its
// sizes is asked for (a benchmark without arguments would run once without
// a size).
template <class Fn, class Set>
void PerSize(const char* name, Fn fn, std::initializer_list<int64_t> own, Set set,
             std::vector<std::vector<int64_t>> leading = {}) {
  const std::vector<int64_t> sizes = Sizes(own);
  if (sizes.empty()) return;
  leading.push_back(sizes);
  set(benchmark::RegisterBenchmark(name, fn)->ArgsProduct(leading));
}

// The time per command as a counter of its own.
inline void PerCommando(benchmark::State& state) {
  state.counters["per_commando"] = benchmark::Counter(
      1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Registers command benchmarks at 10k, 100k and 1M persons, 20 commands
// each, timed in milliseconds.
inline void RegistreerCommandos(
    std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>> benchmarks) {
  const auto zet = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Iterations(20);
  };
  for (const auto& [naam, fn] : benchmarks) PerSize(naam, fn, {10000, 100000, 1000000}, zet);
}

}  // namespace bench
