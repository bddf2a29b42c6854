// The toolbar rows that the stored dock positions give.
#include <gtest/gtest.h>

#include "mainwin/hoofdvenster_opbouw.h"

namespace {

using Rijen = std::vector<std::vector<int>>;

TEST(WerkbalkRijen, TopsMakeRowsAndLeftsTheOrderInARow) {
  struct Geval {
    const char* naam;
    std::vector<std::array<int32_t, 2>> posities;
    Rijen rijen;
  };
  const Geval gevallen[] = {
      {"defaults", {{11, 2}, {227, 2}, {593, 2}, {415, 2}, {721, 2}}, {{0, 1, 3, 2, 4}}},
      {"second row", {{11, 28}, {227, 2}, {593, 2}}, {{1, 2}, {0}}},
      // Less than half a toolbar's height apart is the same row.
      {"nearly level", {{300, 2}, {11, 14}}, {{1, 0}}},
      {"half a height", {{300, 2}, {11, 15}}, {{0}, {1}}},
      {"three rows, equal lefts keep their order",
       {{5, 60}, {5, 2}, {5, 30}, {5, 2}},
       {{1, 3}, {2}, {0}}},
      {"negative tops", {{0, -40}, {0, 2}}, {{0}, {1}}},
      {"none", {}, {}},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(WerkbalkRijen(g.posities), g.rijen) << g.naam;
}

}  // namespace
