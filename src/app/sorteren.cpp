#include "app/sorteren.h"

#include <atomic>
#include <ctime>

namespace {

int Low16(int r) { return static_cast<int16_t>(static_cast<uint16_t>(r & 0xFFFF)); }

struct Sorter {
  SortCompare compare;
  void* compare_context;
  SortSwap swap;
  void* swap_context;
  void* data;

  int Compare(int i, int j) const { return Low16(compare(compare_context, i, j, data)); }

  // Hoare partitioning with the middle element as pivot; p follows the pivot
  // element when it is swapped. The smaller part is sorted by recursion and
  // the larger one by the loop, so the stack stays O(log n) deep whatever
  // the input: the parts are disjoint, so the order in which they are sorted
  // does not change the result.
  void Sort(int lo, int hi) const {
    while (lo < hi) {
      int p = lo + (hi - lo) / 2;
      int i = lo;
      int j = hi;
      for (;;) {
        int r = -1;
        while (i <= hi && r < 0) {
          r = (i == p) ? 0 : Compare(i, p);
          if (r < 0) ++i;
        }
        r = 1;
        while (j >= 0 && r > 0) {
          r = (j == p) ? 0 : Compare(j, p);
          if (r > 0) --j;
        }
        if (j < i) break;
        if (j != i && Compare(i, j) != 0) {
          swap(swap_context, i, j, data);
          if (j == p) {
            p = i;
          } else if (i == p) {
            p = j;
          }
        }
        ++i;
        --j;
        if (i > j) break;
      }
      const bool left = j > lo;
      const bool right = i < hi;
      if (left && right && (j - lo) > (hi - i)) {
        Sort(i, hi);
        hi = j;
      } else if (left && right) {
        Sort(lo, j);
        lo = i;
      } else if (left) {
        hi = j;
      } else if (right) {
        lo = i;
      } else {
        return;
      }
    }
  }
};

std::atomic<uint32_t> unique_counter{0};

}  // namespace

void QuickSort(int first, int count, SortCompare compare, void* compare_context, SortSwap swap,
               void* swap_context, void* data) {
  if (count <= 1 || first >= count - 1) return;
  if (first < 0) first = 0;
  const Sorter sorter{compare, compare_context, swap, swap_context, data};
  sorter.Sort(first, count - 1);
}

bool BinarySearch(const void* key, int& index, const void* array, size_t element_size, int count,
                  SearchCompare compare, void* context) {
  index = 0;
  if (array == nullptr) return false;
  const auto* base = static_cast<const unsigned char*>(array);
  auto element = [&](int k) { return base + static_cast<size_t>(k) * element_size; };
  int lo = 0;
  int hi = count - 1;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    index = mid;
    const int r = Low16(compare(context, key, element(mid)));
    if (r == 0) {
      while (index > 0 && Low16(compare(context, key, element(index - 1))) == 0) --index;
      return true;
    }
    if (r < 0) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  index = lo;
  return false;
}

uint32_t NextUniqueId() {
  uint32_t current = unique_counter.load();
  uint32_t next;
  do {
    const uint32_t base = current != 0 ? current : static_cast<uint32_t>(std::time(nullptr));
    next = base + 1;
  } while (!unique_counter.compare_exchange_weak(current, next));
  return next;
}
