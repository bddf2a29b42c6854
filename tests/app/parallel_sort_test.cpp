#include "app/parallel_sort.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

// Sizes below and above the threshold, odd sizes that split unevenly, and
// many equal keys: the result is std::sort's.
TEST(ParallelSort, GivesTheOrderOfASort) {
  std::mt19937 rnd(7);
  for (size_t n : {size_t{0}, size_t{1}, size_t{1000}, size_t{65536}, size_t{200003}}) {
    std::vector<std::pair<uint32_t, uint32_t>> v(n);
    for (auto& x : v) x = {static_cast<uint32_t>(rnd() % 97), static_cast<uint32_t>(rnd())};
    auto verwacht = v;
    std::sort(verwacht.begin(), verwacht.end());
    ParallelSort(v, [](const auto& a, const auto& b) { return a < b; });
    EXPECT_EQ(v, verwacht) << n;
  }
}

}  // namespace
