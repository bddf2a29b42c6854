#include "app/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Truncates towards zero and keeps the value inside int, where a cast of an
// out-of-range float would be undefined.
int Truncate(float value) {
  if (!(value > 0.0f)) return 0;
  if (value >= static_cast<float>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  return static_cast<int>(value);
}

}  // namespace

bool PointInRect(const Punt& point, const Rechthoek& rect) {
  return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top &&
         point.y <= rect.bottom;
}

void ScaleToFit(int width, int height, int max_width, int max_height, int& out_width,
                int& out_height) {
  if (height <= max_height && width <= max_width) {
    out_width = std::max(width, 0);
    out_height = std::max(height, 0);
    return;
  }
  if (max_width <= 0 || max_height <= 0) {
    out_width = 0;
    out_height = 0;
    return;
  }
  if (width <= 0 || height <= 0) {
    // Nothing to keep in proportion; the ratios below would divide by zero.
    out_width = std::clamp(width, 0, max_width);
    out_height = std::clamp(height, 0, max_height);
    return;
  }
  // Single-precision ratios with truncation, so sizes match those stored
  // by earlier versions in reports and templates.
  const float ratio_h = static_cast<float>(height) / static_cast<float>(max_height);
  const float ratio_w = static_cast<float>(width) / static_cast<float>(max_width);
  if (ratio_w >= ratio_h) {
    const int w2 = std::max(1, Truncate(static_cast<float>(width) / ratio_h));
    const float r = static_cast<float>(max_width) / static_cast<float>(w2);
    out_width = max_width;
    out_height = Truncate(static_cast<float>(max_height) * r);
  } else {
    const int h2 = std::max(1, Truncate(static_cast<float>(height) / ratio_w));
    const float r = static_cast<float>(max_height) / static_cast<float>(h2);
    out_width = Truncate(static_cast<float>(max_width) * r);
    out_height = max_height;
  }
}
