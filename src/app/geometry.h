// Point tests and picture fitting in whole pixels. Pure functions.
#pragma once

struct Punt {
  int x = 0;
  int y = 0;
};

struct Rechthoek {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// All four bounds count as inside.
bool PointInRect(const Punt& point, const Rechthoek& rect);

// The size at which a picture of width x height fits the box with the same
// proportions; a picture that fits already is never enlarged. The bound side
// gets the box's size, the other side is truncated. A box without area gives
// 0 x 0; a picture without area keeps its zero side and is cut to the box.
void ScaleToFit(int width, int height, int max_width, int max_height, int& out_width,
                int& out_height);
