#include "platform/large_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A container that grows past the huge-page size moves from ordinary memory
// to large areas and between them without losing what it holds.
TEST(GrootAllocator, GrowingPastTheHugePageSizeKeepsTheContents) {
  std::vector<uint32_t, platform::GrootAllocator<uint32_t>> v;
  const uint32_t n = static_cast<uint32_t>(3 * platform::kHugePage / sizeof(uint32_t));
  for (uint32_t i = 0; i < n; ++i) v.push_back(i * 2654435761u);
  for (uint32_t i = 0; i < n; ++i) ASSERT_EQ(v[i], i * 2654435761u) << i;
  v.resize(10);
  v.shrink_to_fit();
  EXPECT_EQ(v[9], 9 * 2654435761u);

  std::basic_string<char, std::char_traits<char>, platform::GrootAllocator<char>> s;
  s.reserve(platform::kHugePage + 1);
  s.append(platform::kHugePage, 'x');
  s += "yz";
  EXPECT_EQ(s.size(), platform::kHugePage + 2);
  EXPECT_EQ(s.substr(s.size() - 3), "xyz");
  s.resize(2);
  s.shrink_to_fit();
  EXPECT_EQ(s, "xx");
}

}  // namespace
