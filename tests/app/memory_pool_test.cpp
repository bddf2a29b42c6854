#include "app/memory_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "app/globals.h"

namespace {

// Puts the memory-log flags back after a test that turned them on.
class MonitorOn {
 public:
  MonitorOn() {
    GeheugenModus = true;
    PoolMonitorBestaat = true;
  }
  ~MonitorOn() {
    GeheugenModus = false;
    PoolMonitorBestaat = false;
  }
};

TEST(MemoryPool, BlockSizesFollowThePowerOfTwoRule) {
  struct Case {
    uint32_t request;
    uint32_t block;
  } cases[] = {
      {1, 16},
      {7, 16},
      {8, 32},
      {23, 32},
      {24, 64},
      {503, 512},
      {504, 1024},
      {1015, 1024},
      {1016, 2048},
      {1048568 - 1, 1048576},
      {1048568, 1048568 + 8 + 1048576},
  };
  for (const auto& c : cases) {
    void* p = PoolAlloc(c.request);
    ASSERT_NE(p, nullptr) << c.request;
    EXPECT_EQ(PoolBlockSize(p), c.block) << c.request;
    EXPECT_EQ(PoolCapacity(p), c.block - kPoolHeaderSize) << c.request;
    // The caller's bytes are all usable.
    std::memset(p, 0xAB, c.request);
    EXPECT_EQ(PoolFree(p), nullptr);
  }
  EXPECT_EQ(PoolAlloc(0), nullptr);
  EXPECT_EQ(PoolFree(nullptr), nullptr);
}

TEST(MemoryPool, FreedSmallBlockIsReusedAndCounted) {
  MonitorOn on;
  void* p = PoolAlloc(40);
  ASSERT_EQ(PoolBlockSize(p), 64u);
  const int32_t before = PoolVrijBytes;
  PoolFree(p);
  EXPECT_EQ(PoolVrijBytes, before + 64);
  void* q = PoolAlloc(24);  // 24..55 bytes share the 64-byte list
  EXPECT_EQ(q, p);
  EXPECT_EQ(PoolVrijBytes, before);
  PoolFree(q);
  void* r = PoolAlloc(55);
  EXPECT_EQ(r, p);
  PoolFree(r);
}

TEST(MemoryPool, LargeBlockGoesBackToHeapAndIsNotCounted) {
  MonitorOn on;
  const int32_t before = PoolVrijBytes;
  void* p = PoolAlloc(504);
  ASSERT_EQ(PoolBlockSize(p), 1024u);
  PoolFree(p);
  EXPECT_EQ(PoolVrijBytes, before);
}

TEST(MemoryPool, CounterStaysStillOutsideMemoryLogMode) {
  const int32_t before = PoolVrijBytes;
  PoolMonitorBestaat = true;  // monitor present, but no memory-log mode
  PoolFree(PoolAlloc(10));
  PoolMonitorBestaat = false;
  GeheugenModus = true;  // memory-log mode, but no monitor
  PoolFree(PoolAlloc(10));
  GeheugenModus = false;
  EXPECT_EQ(PoolVrijBytes, before);
}

TEST(MemoryPool, AllocFillFillsOnlyTheRequestedBytes) {
  // Reuse a dirty block so that the unfilled tail is visibly untouched.
  auto* dirty = static_cast<uint8_t*>(PoolAlloc(20));
  std::memset(dirty, 0x55, PoolCapacity(dirty));
  PoolFree(dirty);
  auto* p = static_cast<uint8_t*>(PoolAllocFill(20, 0x7E));
  ASSERT_EQ(p, dirty);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(p[i], 0x7E);
  for (int i = 20; i < 24; ++i) EXPECT_EQ(p[i], 0x55);
  PoolFree(p);
}

TEST(MemoryPool, ReallocKeepsContentAndRefusesBadSizes) {
  void* p = PoolAllocFill(7, 0x11);  // capacity 8
  static_cast<uint8_t*>(p)[7] = 0x11;
  void* kept = p;
  EXPECT_FALSE(PoolRealloc(&p, 8, 0));
  EXPECT_FALSE(PoolRealloc(&p, 8, -5));
  EXPECT_EQ(p, kept);
  EXPECT_TRUE(PoolRealloc(&p, 8, 8));  // fits: unchanged
  EXPECT_EQ(p, kept);
  EXPECT_TRUE(PoolRealloc(&p, 8, 9));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(PoolBlockSize(p), 32u);
  auto* b = static_cast<uint8_t*>(p);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(b[i], 0x11);
  EXPECT_EQ(b[8], 0);  // zero up to the new size; the rest of the block is not filled
  PoolFree(p);

  void* none = nullptr;
  EXPECT_TRUE(PoolRealloc(&none, 0, 5));
  EXPECT_EQ(PoolBlockSize(none), 16u);
  PoolFree(none);
}

TEST(MemoryPool, HeapFailureLeavesTheOldBlockAndIsReported) {
  // A large old block, so that the failing request cannot come from a list.
  void* p = PoolAllocFill(600, 0x22);
  void* kept = p;
  PoolFailHeapAllocations(1);
  EXPECT_FALSE(PoolRealloc(&p, 600, 5000));
  EXPECT_EQ(p, kept);
  EXPECT_EQ(static_cast<uint8_t*>(p)[599], 0x22);
  PoolFree(p);

  // A null block whose first allocation fails is a failure, not a success.
  void* none = nullptr;
  PoolFailHeapAllocations(1);
  EXPECT_FALSE(PoolRealloc(&none, 0, 100000));
  EXPECT_EQ(none, nullptr);

  void* arr = PoolAllocFill(1000, 0);  // a 1024-byte block, capacity 1016
  void* arr_kept = arr;
  PoolFailHeapAllocations(1);
  EXPECT_FALSE(DynArrayInsert(&arr, 0, 1016, 1));  // needs a new 2048-byte block
  EXPECT_EQ(arr, arr_kept);
  PoolFailHeapAllocations(1);
  EXPECT_FALSE(DynArrayReserve(&arr, 1500, 1));
  EXPECT_EQ(arr, arr_kept);
  PoolFailHeapAllocations(1);
  EXPECT_FALSE(DynArrayDelete(&arr, 0, 1016, 1));  // 1015 bytes: a 1024-byte heap block
  EXPECT_EQ(arr, arr_kept);
  PoolFailHeapAllocations(0);
  PoolFree(arr);
}

TEST(MemoryPool, HugeRequestsAreRefusedNotWrapped) {
  // size + 8 + 1 MiB does not fit the 32-bit block size.
  EXPECT_EQ(PoolAlloc(0xFFFFFFFFu), nullptr);
  EXPECT_EQ(PoolAlloc(0xFFFFFFF8u), nullptr);
  void* arr = nullptr;
  EXPECT_FALSE(DynArrayReserve(&arr, INT32_MAX, 4));
  EXPECT_EQ(arr, nullptr);
}

TEST(MemoryPool, MemMoveAndMemFill) {
  char buf[] = "abcdefgh";
  EXPECT_EQ(MemMove(buf, buf + 2, 4), buf + 2);  // overlapping, upwards
  EXPECT_STREQ(buf, "ababcdgh");
  EXPECT_EQ(MemMove(buf + 2, buf, 4), buf);  // overlapping, downwards
  EXPECT_STREQ(buf, "abcdcdgh");
  EXPECT_EQ(MemMove(buf, buf + 1, 0), buf);
  EXPECT_EQ(MemMove(buf, nullptr, 3), buf);
  EXPECT_EQ(MemMove(nullptr, buf, 3), nullptr);
  EXPECT_STREQ(buf, "abcdcdgh");
  MemFill(buf + 1, 3, 'x');
  EXPECT_STREQ(buf, "axxxcdgh");
}

TEST(DynArray, GrowsInPlaceUntilTheBlockIsFull) {
  // 4-byte elements grown one insert at a time move on inserts 1, 3, 7, 15, 31.
  void* arr = nullptr;
  std::vector<int> moves;
  for (int32_t count = 0; count < 40; ++count) {
    void* before = arr;
    ASSERT_TRUE(DynArrayInsert(&arr, count, count, 4));
    if (arr != before) moves.push_back(count + 1);
    int32_t value = count * 10;
    std::memcpy(static_cast<uint8_t*>(arr) + count * 4, &value, 4);
  }
  EXPECT_EQ(moves, (std::vector<int>{1, 3, 7, 15, 31}));
  for (int32_t i = 0; i < 40; ++i) {
    int32_t v;
    std::memcpy(&v, static_cast<uint8_t*>(arr) + i * 4, 4);
    EXPECT_EQ(v, i * 10);
  }
  PoolFree(arr);
}

TEST(DynArray, InsertOpensTheGapAtTheIndex) {
  // In place the gap keeps its old bytes; in a new block it is zero.
  auto* arr = static_cast<uint8_t*>(PoolAllocFill(4, 0));
  std::memcpy(arr, "ABCD", 4);  // 4 one-byte elements, capacity 8
  void* a = arr;
  ASSERT_TRUE(DynArrayInsert(&a, 1, 4, 1));
  ASSERT_EQ(a, arr);
  EXPECT_EQ(std::memcmp(a, "ABBCD", 5), 0);

  void* b = PoolAlloc(1);
  std::memcpy(b, "ABCDEFGH", 8);  // capacity 8, full: the insert moves it
  void* old = b;
  ASSERT_TRUE(DynArrayInsert(&b, 2, 8, 1));
  EXPECT_NE(b, old);
  EXPECT_EQ(std::memcmp(b, "AB\0CDEFGH", 9), 0);
  PoolFree(a);
  PoolFree(b);
}

TEST(DynArray, RefusedArgumentsChangeNothing) {
  void* arr = PoolAllocFill(8, 1);
  void* kept = arr;
  struct Case {
    int32_t index, count, element_size;
  } bad_inserts[] = {{-1, 2, 4}, {3, 2, 4}, {0, 2, 0}, {0, -1, 4}};
  for (const auto& c : bad_inserts) {
    EXPECT_FALSE(DynArrayInsert(&arr, c.index, c.count, c.element_size));
    EXPECT_EQ(arr, kept);
  }
  Case bad_deletes[] = {{2, 2, 4}, {-1, 2, 4}, {0, 2, 0}, {0, -1, 4}};
  for (const auto& c : bad_deletes) {
    EXPECT_FALSE(DynArrayDelete(&arr, c.index, c.count, c.element_size));
    EXPECT_EQ(arr, kept);
  }
  EXPECT_FALSE(DynArrayReserve(&arr, 1, 0));
  EXPECT_FALSE(DynArrayReserve(&arr, -1, 4));
  EXPECT_EQ(arr, kept);
  PoolFree(arr);

  void* none = nullptr;
  EXPECT_FALSE(DynArrayDelete(&none, 0, 1, 4));
  // A missing array cannot hold the elements the caller counts.
  EXPECT_FALSE(DynArrayInsert(&none, 0, 3, 4));
  EXPECT_EQ(none, nullptr);
}

TEST(DynArray, DeleteMovesTheRestWithoutAGap) {
  void* arr = PoolAllocFill(6, 0);
  std::memcpy(arr, "ABCDEF", 6);  // 3 two-byte elements
  void* old = arr;
  ASSERT_TRUE(DynArrayDelete(&arr, 1, 3, 2));
  EXPECT_NE(arr, old);
  EXPECT_EQ(std::memcmp(arr, "ABEF", 4), 0);
  ASSERT_TRUE(DynArrayDelete(&arr, 1, 2, 2));
  EXPECT_EQ(std::memcmp(arr, "AB", 2), 0);
  ASSERT_TRUE(DynArrayDelete(&arr, 0, 1, 2));
  EXPECT_EQ(arr, nullptr);
}

TEST(DynArray, ReserveMakesRoomForOneMore) {
  void* arr = nullptr;
  ASSERT_TRUE(DynArrayReserve(&arr, 0, 4));
  EXPECT_GE(PoolCapacity(arr), 4u);
  PoolFree(arr);

  // A missing array gets room for all count + 1 elements.
  arr = nullptr;
  ASSERT_TRUE(DynArrayReserve(&arr, 10, 4));
  EXPECT_GE(PoolCapacity(arr), 44u);
  PoolFree(arr);

  arr = PoolAlloc(1);
  std::memcpy(arr, "12345678", 8);  // capacity 8
  void* old = arr;
  ASSERT_TRUE(DynArrayReserve(&arr, 1, 8));  // 16 bytes: a new zeroed block
  EXPECT_NE(arr, old);
  EXPECT_EQ(std::memcmp(arr, "12345678\0\0\0\0\0\0\0\0", 16), 0);
  old = arr;
  ASSERT_TRUE(DynArrayReserve(&arr, 1, 8));  // fits now
  EXPECT_EQ(arr, old);
  PoolFree(arr);
}

TEST(MemoryPool, CleanupEmptiesTheListsOnlyInMemoryLogMode) {
  void* listed = PoolAlloc(100);
  PoolFree(listed);
  PoolCleanup();  // not in memory-log mode: the lists stay
  EXPECT_EQ(PoolAlloc(100), listed);
  void* q = PoolAlloc(100);
  MonitorOn on;
  PoolCleanup();  // blocks other tests listed, counted or not
  const int32_t before = PoolVrijBytes;
  PoolFree(listed);
  PoolFree(q);
  EXPECT_EQ(PoolVrijBytes, before + 256);
  PoolCleanup();
  EXPECT_EQ(PoolVrijBytes, before);
}

TEST(MemoryPool, MainAndReportThreadShareTheLists) {
  // Each thread fills its blocks with its own byte; a block handed to both
  // threads at once would show the other's fill.
  auto churn = [](uint8_t mark) {
    std::vector<uint8_t*> held;
    for (int round = 0; round < 2000; ++round) {
      for (uint32_t size : {1u, 20u, 60u, 200u, 500u})
        held.push_back(static_cast<uint8_t*>(PoolAllocFill(size, mark)));
      for (uint8_t* p : held) {
        ASSERT_EQ(p[0], mark);
        PoolFree(p);
      }
      held.clear();
    }
  };
  std::thread report(churn, uint8_t{0xAA});
  churn(0x55);
  report.join();
}

}  // namespace
