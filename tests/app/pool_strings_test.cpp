#include "app/pool_strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/memory_pool.h"

namespace {

TEST(PoolStrings, CopyAndAppend) {
  EXPECT_EQ(StrDupPool(nullptr), nullptr);

  char* empty = StrDupPool("");
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty, "");
  PoolFree(empty);

  // A missing block becomes a copy of the text.
  char* text = StrAppendPool(nullptr, "Jan");
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "Jan");
  // Missing and empty texts leave the block as it is.
  EXPECT_EQ(StrAppendPool(text, nullptr), text);
  EXPECT_EQ(StrAppendPool(text, ""), text);

  // Grow past several block sizes; the block may move each time.
  std::string expected = "Jan";
  for (int k = 0; k < 40; ++k) {
    const std::string piece = " van der Kopi\xEBren " + std::to_string(k);
    text = StrAppendPool(text, piece.c_str());
    ASSERT_NE(text, nullptr);
    expected += piece;
    ASSERT_STREQ(text, expected.c_str());
  }
  PoolFree(text);
}

TEST(PoolStrings, FailedGrowthKeepsTheBlock) {
  char* text = StrDupPool("Piet");
  ASSERT_NE(text, nullptr);
  const std::string long_text(4000, 'x');
  PoolFailHeapAllocations(1);
  EXPECT_EQ(StrAppendPool(text, long_text.c_str()), nullptr);
  PoolFailHeapAllocations(0);
  EXPECT_STREQ(text, "Piet");
  PoolFree(text);
}

}  // namespace
