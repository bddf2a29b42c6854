#include "app/sorteren.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// The array being sorted, and what the callbacks saw.
struct Fixture {
  std::vector<int> values;
  int compares = 0;
  int swaps = 0;
  bool swapped_equal = false;
};

int CompareValues(void* context, int i, int j, void* data) {
  auto* f = static_cast<Fixture*>(context);
  auto* values = static_cast<std::vector<int>*>(data);
  ++f->compares;
  const int a = (*values)[i];
  const int b = (*values)[j];
  return a < b ? -1 : (a > b ? 1 : 0);
}

void SwapValues(void* context, int i, int j, void* data) {
  auto* f = static_cast<Fixture*>(context);
  auto* values = static_cast<std::vector<int>*>(data);
  ++f->swaps;
  if ((*values)[i] == (*values)[j]) f->swapped_equal = true;
  std::swap((*values)[i], (*values)[j]);
}

void Sort(Fixture& f) {
  QuickSort(0, static_cast<int>(f.values.size()), CompareValues, &f, SwapValues, &f, &f.values);
}

TEST(QuickSort, SortsLikeTheLibrarySortAndNeverSwapsEqualElements) {
  struct Case {
    int size;
    int distinct;  // values drawn from 0 .. distinct-1
  };
  const Case cases[] = {{2, 2},      {3, 3},   {7, 2},     {16, 1},
                        {100, 1000}, {257, 3}, {1000, 10}, {4096, 100000}};
  std::mt19937 random(12345);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " values of " << c.distinct);
    Fixture f;
    std::uniform_int_distribution<int> pick(0, c.distinct - 1);
    for (int k = 0; k < c.size; ++k) f.values.push_back(pick(random));
    std::vector<int> expected = f.values;
    std::sort(expected.begin(), expected.end());
    Sort(f);
    EXPECT_EQ(f.values, expected);
    EXPECT_FALSE(f.swapped_equal);
  }
}

TEST(QuickSort, OrderedReversedAndConstantInputs) {
  std::vector<int> ascending(1000);
  for (int k = 0; k < 1000; ++k) ascending[k] = k;
  std::vector<int> descending(ascending.rbegin(), ascending.rend());
  std::vector<int> organ_pipe;
  for (int k = 0; k < 500; ++k) organ_pipe.push_back(k);
  for (int k = 500; k > 0; --k) organ_pipe.push_back(k);

  for (const auto& input : {ascending, descending, organ_pipe}) {
    Fixture f;
    f.values = input;
    Sort(f);
    EXPECT_TRUE(std::is_sorted(f.values.begin(), f.values.end()));
  }
  Fixture sorted;
  sorted.values = ascending;
  Sort(sorted);
  EXPECT_EQ(sorted.swaps, 0);

  Fixture constant;
  constant.values.assign(300, 7);
  Sort(constant);
  EXPECT_EQ(constant.swaps, 0);
}

TEST(QuickSort, TooFewElementsCallNoCallback) {
  for (int count : {0, 1}) {
    Fixture f;
    f.values = {2, 1};
    QuickSort(0, count, CompareValues, &f, SwapValues, &f, &f.values);
    EXPECT_EQ(f.compares, 0);
    EXPECT_EQ(f.swaps, 0);
  }
  // first at the last element: nothing left to sort.
  Fixture f;
  f.values = {3, 2, 1};
  QuickSort(2, 3, CompareValues, &f, SwapValues, &f, &f.values);
  EXPECT_EQ(f.compares, 0);
}

TEST(QuickSort, OnlyTheLow16BitsOfACompareCount) {
  // 65536 and -65536 look like "after"/"before" but are 0 in 16 bits, so
  // nothing moves; 65535 is -1 in 16 bits and reverses the order.
  struct Case {
    int scale;
    std::vector<int> expected;
  };
  const Case cases[] = {{65536, {3, 1, 2}}, {-65536, {3, 1, 2}}, {65535, {3, 2, 1}}};
  for (const auto& c : cases) {
    struct Scaled {
      int scale;
      std::vector<int> values;
    } s{c.scale, {3, 1, 2}};
    QuickSort(
        0, 3,
        [](void* ctx, int i, int j, void*) {
          auto* s = static_cast<Scaled*>(ctx);
          const int a = s->values[i];
          const int b = s->values[j];
          return s->scale * (a < b ? -1 : (a > b ? 1 : 0));
        },
        &s,
        [](void* ctx, int i, int j, void*) {
          auto* s = static_cast<Scaled*>(ctx);
          std::swap(s->values[i], s->values[j]);
        },
        &s, nullptr);
    EXPECT_EQ(s.values, c.expected) << c.scale;
  }
}

// An adversary that decides the values while the sort compares them, so
// that every pivot turns out to be nearly the smallest (or the largest)
// element: each partition then splits off almost nothing, and a sort that
// recurses into the larger part goes one stack frame deeper per element.
struct Adversary {
  std::vector<int> items;  // item id at each array position
  std::vector<int> value;  // decided value per item, gas while undecided
  int gas = 0;             // beyond every decided value
  int next = 0;            // the next value to decide
  int step = 1;
  int candidate = 0;
  uintptr_t stack_lowest = UINTPTR_MAX;
};

int CompareAdversary(void* context, int i, int j, void*) {
  auto* a = static_cast<Adversary*>(context);
  volatile char marker = 0;
  a->stack_lowest = std::min(a->stack_lowest, reinterpret_cast<uintptr_t>(&marker));
  const int x = a->items[i];
  const int y = a->items[j];
  if (a->value[x] == a->gas && a->value[y] == a->gas) {
    a->value[x == a->candidate ? x : y] = a->next;
    a->next += a->step;
  }
  if (a->value[x] == a->gas) {
    a->candidate = x;
  } else if (a->value[y] == a->gas) {
    a->candidate = y;
  }
  return a->value[x] < a->value[y] ? -1 : (a->value[x] > a->value[y] ? 1 : 0);
}

void SwapAdversary(void* context, int i, int j, void*) {
  auto* a = static_cast<Adversary*>(context);
  std::swap(a->items[i], a->items[j]);
}

TEST(QuickSort, StackStaysShallowOnAdversarialInput) {
  const int n = 4000;
  // Pivots nearly smallest (large right parts) and nearly largest (large
  // left parts).
  for (int step : {1, -1}) {
    SCOPED_TRACE(step);
    Adversary a;
    a.step = step;
    a.gas = step > 0 ? n : -1;
    a.next = step > 0 ? 0 : n - 1;
    a.value.assign(n, a.gas);
    for (int k = 0; k < n; ++k) a.items.push_back(k);
    volatile char base = 0;
    QuickSort(0, n, CompareAdversary, &a, SwapAdversary, &a, nullptr);

    for (int k = 1; k < n; ++k) {
      ASSERT_LE(a.value[a.items[k - 1]], a.value[a.items[k]]) << k;
    }
    // One frame per element would take a quarter of a megabyte here.
    EXPECT_LT(reinterpret_cast<uintptr_t>(&base) - a.stack_lowest, 32u * 1024u);
  }
}

int CompareIntKey(void*, const void* key, const void* element) {
  const int32_t k = *static_cast<const int32_t*>(key);
  const int32_t e = *static_cast<const int32_t*>(element);
  return k < e ? -1 : (k > e ? 1 : 0);
}

TEST(BinarySearch, FindsTheFirstEqualElementOrTheInsertionPoint) {
  const std::vector<int32_t> keys = {1, 2, 2, 2, 3};
  const std::vector<int32_t> many_equal(100, 5);
  struct Case {
    const std::vector<int32_t>* array;
    int32_t key;
    bool found;
    int index;
  };
  const Case cases[] = {
      {&keys, 2, true, 1},        {&keys, 0, false, 0},         {&keys, 1, true, 0},
      {&keys, 3, true, 4},        {&keys, 4, false, 5},         {&many_equal, 5, true, 0},
      {&many_equal, 4, false, 0}, {&many_equal, 6, false, 100},
  };
  for (const auto& c : cases) {
    int index = -1;
    EXPECT_EQ(BinarySearch(&c.key, index, c.array->data(), sizeof(int32_t),
                           static_cast<int>(c.array->size()), CompareIntKey, nullptr),
              c.found)
        << c.key;
    EXPECT_EQ(index, c.index) << c.key;
  }
}

TEST(BinarySearch, EmptyAndMissingArrays) {
  const int32_t key = 7;
  const int32_t one = 1;
  int index = -1;
  EXPECT_FALSE(BinarySearch(&key, index, &one, sizeof one, 0, CompareIntKey, nullptr));
  EXPECT_EQ(index, 0);
  index = -1;
  EXPECT_FALSE(BinarySearch(&key, index, nullptr, sizeof one, 5, CompareIntKey, nullptr));
  EXPECT_EQ(index, 0);
}

TEST(BinarySearch, OnlyTheLow16BitsOfACompareCount) {
  const std::vector<int32_t> keys = {10, 20, 30};
  const int32_t key = 99;
  int index = -1;
  // Every comparison says 65536: equal in 16 bits, so the walk back ends at 0.
  EXPECT_TRUE(BinarySearch(
      &key, index, keys.data(), sizeof(int32_t), 3,
      [](void*, const void*, const void*) { return 65536; }, nullptr));
  EXPECT_EQ(index, 0);
}

TEST(NextUniqueId, StartsNearTheClockAndCountsUp) {
  const auto before = static_cast<uint32_t>(std::time(nullptr));
  const uint32_t first = NextUniqueId();
  const uint32_t second = NextUniqueId();
  EXPECT_EQ(second, first + 1);
  // Another test may have drawn numbers already; the counter never runs
  // behind the clock of the first call.
  EXPECT_GE(first, before - 1);
}

}  // namespace
