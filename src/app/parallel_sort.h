// A sort of large in-memory arrays over a few threads: the pieces sort side
// by side, then merge. Equal elements end in no fixed order, as with
// std::sort: callers whose equal elements differ break ties in cmp.
// Call from any one thread; the threads it starts end before it returns.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <thread>
#include <vector>

template <class T, class Cmp>
void ParallelSort(std::vector<T>& v, Cmp cmp) {
  // Below this a thread costs more than it saves.
  constexpr size_t kDrempel = size_t{1} << 16;
  const unsigned kernen = std::thread::hardware_concurrency();
  const size_t stukken = kernen >= 4 ? 4 : kernen >= 2 ? 2 : 1;
  if (v.size() < kDrempel || stukken == 1) {
    std::sort(v.begin(), v.end(), cmp);
    return;
  }
  const auto grens = [&](size_t k) {
    return v.begin() + static_cast<std::ptrdiff_t>(v.size() * k / stukken);
  };
  {
    std::vector<std::jthread> draden;
    for (size_t k = 1; k < stukken; ++k)
      draden.emplace_back([&, k] { std::sort(grens(k), grens(k + 1), cmp); });
    std::sort(grens(0), grens(1), cmp);
  }
  if (stukken == 2) {
    std::inplace_merge(grens(0), grens(1), grens(2), cmp);
    return;
  }
  // Four pieces: two merges side by side into a buffer, one merge back.
  std::vector<T> buffer(v.size());
  const auto helft = buffer.begin() + (grens(2) - v.begin());
  {
    std::jthread tweede([&] { std::merge(grens(2), grens(3), grens(3), grens(4), helft, cmp); });
    std::merge(grens(0), grens(1), grens(1), grens(2), buffer.begin(), cmp);
  }
  std::merge(buffer.begin(), helft, helft, buffer.end(), v.begin(), cmp);
}
