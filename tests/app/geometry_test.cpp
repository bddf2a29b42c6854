/*
 * Checks the scaling of a picture into a box and the test whether a point lies in a rectangle,
 * each with a table of cases.
 */
#include "app/geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(ScaleToFit, KeepsProportionsAndNeverEnlarges) {
  struct Case {
    int w, h, max_w, max_h;
    int out_w, out_h;
  };
  // Results are rounded down: 101x100 in 100x100 gives a height of 100 * 100 / 101 = 99, and
  // 3000x7 in 300x300 gives 0.7, so 0. The width of two thousand million would overflow a 32-bit
  // product.
  const Case cases[] = {
      {400, 200, 100, 100, 100, 50},
      {200, 400, 100, 100, 50, 100},
      {80, 60, 100, 100, 80, 60},
      {100, 100, 100, 100, 100, 100},
      {101, 100, 100, 100, 100, 99},
      {1024, 768, 320, 240, 320, 240},
      {3000, 7, 300, 300, 300, 0},
      {7, 3000, 300, 300, 0, 300},
      // Degenerate sizes: no division by zero, nothing outside the box.
      {400, 200, 0, 100, 0, 0},
      {0, 200, 100, 100, 0, 100},
      {400, 0, 100, 100, 100, 0},
      {2000000000, 1, 100, 100, 100, 0},
  };
  for (const auto& c : cases) {
    // Starting at -1, which no case expects, shows that both outputs are always set.
    int w = -1;
    int h = -1;
    ScaleToFit(c.w, c.h, c.max_w, c.max_h, w, h);
    EXPECT_EQ(w, c.out_w) << c.w << "x" << c.h << " in " << c.max_w << "x" << c.max_h;
    EXPECT_EQ(h, c.out_h) << c.w << "x" << c.h << " in " << c.max_w << "x" << c.max_h;
  }
}

// Right and bottom edges belong to the rectangle, so {30, 40} is inside and {31, 30} is not.
TEST(PointInRect, AllFourBoundsAreInside) {
  const Rechthoek r{10, 20, 30, 40};
  const std::pair<Punt, bool> cases[] = {
      {{10, 20}, true}, {{30, 40}, true},  {{30, 30}, true},  {{20, 30}, true},
      {{9, 30}, false}, {{31, 30}, false}, {{20, 19}, false}, {{20, 41}, false},
  };
  for (const auto& [p, inside] : cases) EXPECT_EQ(PointInRect(p, r), inside) << p.x << "," << p.y;
}

}  // namespace
