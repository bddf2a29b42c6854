#include "app/memory_pool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "app/globals.h"

std::atomic<int32_t> PoolVrijBytes{0};
std::atomic<bool> PoolMonitorBestaat{false};

namespace {

// Header: the block size (header included) in 4 bytes, then 4 unused bytes
// that keep the caller's bytes 8-aligned. While a block lies in a free list,
// the link to the next one is kept in the first bytes of its payload, which
// always has room for it since the smallest block is 16 bytes.
constexpr int kListCount = 10;         // lists 0..9 hold blocks of 2^k bytes
constexpr int kMaxPowerFromHeap = 20;  // above it, a block gets 1 MiB of room
constexpr uint64_t kLargeRoom = 1048576;
static_assert(sizeof(void*) <= 16 - kPoolHeaderSize,
              "a free-list link must fit in the smallest block");

std::mutex g_lists_mutex;
void* g_free_lists[kListCount] = {};
std::atomic<int> g_fail_heap{0};

uint8_t* Base(const void* block) {
  return static_cast<uint8_t*>(const_cast<void*>(block)) - kPoolHeaderSize;
}
void* Payload(uint8_t* base) { return base + kPoolHeaderSize; }

uint32_t SizeOf(const uint8_t* base) {
  uint32_t size;
  std::memcpy(&size, base, sizeof size);
  return size;
}

void* NextOf(const uint8_t* base) {
  void* next;
  std::memcpy(&next, base + kPoolHeaderSize, sizeof next);
  return next;
}

void SetNext(uint8_t* base, void* next) { std::memcpy(base + kPoolHeaderSize, &next, sizeof next); }

bool MonitorCounts() { return GeheugenModus && PoolMonitorBestaat.load(); }

// The smallest k with needed < 2^k.
int BitLength(uint64_t needed) {
  int k = 0;
  while (k < 64 && (needed >> k) != 0) ++k;
  return k;
}

uint8_t* HeapBlock(uint64_t block_size) {
  if (g_fail_heap.load() > 0 && g_fail_heap.fetch_sub(1) > 0) return nullptr;
  // The header holds the size in 32 bits; a block that cannot be described
  // there is refused like an exhausted heap.
  if (block_size > UINT32_MAX) return nullptr;
  auto* base = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(block_size)));
  if (base == nullptr) return nullptr;
  const uint32_t size = static_cast<uint32_t>(block_size);
  std::memcpy(base, &size, sizeof size);
  std::memset(base + sizeof size, 0, kPoolHeaderSize - sizeof size);
  SetNext(base, nullptr);
  return base;
}

// Element counts and sizes are 32-bit; a product beyond the pool's range
// cannot be allocated.
bool ArrayBytes(int64_t elements, int32_t element_size, uint32_t& out) {
  const int64_t bytes = elements * element_size;
  if (bytes < 0 || bytes > static_cast<int64_t>(UINT32_MAX)) return false;
  out = static_cast<uint32_t>(bytes);
  return true;
}

}  // namespace

void* PoolAlloc(uint32_t size) {
  if (size == 0) return nullptr;
  const uint64_t needed = static_cast<uint64_t>(size) + kPoolHeaderSize;
  const int k = BitLength(needed);
  if (k < kListCount) {
    std::lock_guard lock(g_lists_mutex);
    if (void* head = g_free_lists[k]) {
      uint8_t* base = Base(head);
      g_free_lists[k] = NextOf(base);
      SetNext(base, nullptr);
      if (MonitorCounts()) PoolVrijBytes -= static_cast<int32_t>(1u << k);
      return head;
    }
  }
  const uint64_t block_size = k <= kMaxPowerFromHeap ? (uint64_t{1} << k) : needed + kLargeRoom;
  uint8_t* base = HeapBlock(block_size);
  return base ? Payload(base) : nullptr;
}

void* PoolAllocFill(uint32_t size, uint8_t fill) {
  void* p = PoolAlloc(size);
  if (p != nullptr) std::memset(p, fill, size);
  return p;
}

void* PoolFree(void* block) {
  if (block == nullptr) return nullptr;
  uint8_t* base = Base(block);
  const uint32_t size = SizeOf(base);
  if (size <= kPoolMaxListed) {
    const int k = BitLength(size) - 1;
    std::lock_guard lock(g_lists_mutex);
    SetNext(base, g_free_lists[k]);
    g_free_lists[k] = block;
    if (MonitorCounts()) PoolVrijBytes += static_cast<int32_t>(size);
  } else {
    std::free(base);
  }
  return nullptr;
}

uint32_t PoolBlockSize(const void* block) { return block ? SizeOf(Base(block)) : 0; }
uint32_t PoolCapacity(const void* block) {
  return block ? SizeOf(Base(block)) - kPoolHeaderSize : 0;
}

bool PoolRealloc(void** block, int32_t /*old_size*/, int32_t new_size) {
  if (new_size < 1) return false;
  const auto wanted = static_cast<uint32_t>(new_size);
  if (*block == nullptr) {
    // A failed allocation is reported, not passed off as success.
    *block = PoolAllocFill(wanted, 0);
    return *block != nullptr;
  }
  const uint32_t capacity = PoolCapacity(*block);
  if (capacity >= wanted) return true;
  void* fresh = PoolAllocFill(wanted, 0);
  if (fresh == nullptr) return false;
  std::memcpy(fresh, *block, capacity);
  PoolFree(*block);
  *block = fresh;
  return true;
}

void* MemMove(const void* source, void* destination, int32_t length) {
  if (length < 1 || source == nullptr || destination == nullptr) return const_cast<void*>(source);
  std::memmove(destination, source, static_cast<size_t>(length));
  return destination;
}

void MemFill(void* buffer, uint32_t count, uint8_t byte) {
  if (buffer != nullptr && count > 0) std::memset(buffer, byte, count);
}

bool DynArrayInsert(void** array, int32_t index, int32_t count, int32_t element_size) {
  if (index < 0 || index > count || element_size < 1 || count < 0) return false;
  if (*array == nullptr) {
    // Elements counted in a missing array would be read past its end.
    if (count != 0) return false;
    *array = PoolAllocFill(static_cast<uint32_t>(element_size), 0);
    return *array != nullptr;
  }
  uint32_t grown, before, after;
  if (!ArrayBytes(int64_t{count} + 1, element_size, grown) ||
      !ArrayBytes(index, element_size, before) ||
      !ArrayBytes(int64_t{count} - index, element_size, after))
    return false;
  auto* old = static_cast<uint8_t*>(*array);
  if (PoolCapacity(old) >= grown) {
    std::memmove(old + before + element_size, old + before, after);
    return true;
  }
  auto* fresh = static_cast<uint8_t*>(PoolAllocFill(grown, 0));
  if (fresh == nullptr) return false;
  std::memcpy(fresh, old, before);
  std::memcpy(fresh + before + element_size, old + before, after);
  PoolFree(old);
  *array = fresh;
  return true;
}

bool DynArrayDelete(void** array, int32_t index, int32_t count, int32_t element_size) {
  if (*array == nullptr || index < 0 || index >= count || element_size <= 0 || count < 0)
    return false;
  if (count == 1) {
    *array = PoolFree(*array);
    return true;
  }
  uint32_t shrunk, before, after;
  if (!ArrayBytes(int64_t{count} - 1, element_size, shrunk) ||
      !ArrayBytes(index, element_size, before) ||
      !ArrayBytes(int64_t{count} - index - 1, element_size, after))
    return false;
  auto* old = static_cast<uint8_t*>(*array);
  auto* fresh = static_cast<uint8_t*>(PoolAlloc(shrunk));
  if (fresh == nullptr) return false;
  std::memcpy(fresh, old, before);
  std::memcpy(fresh + before, old + before + element_size, after);
  PoolFree(old);
  *array = fresh;
  return true;
}

bool DynArrayReserve(void** array, int32_t count, int32_t element_size) {
  if (element_size < 1 || count < 0) return false;
  uint32_t needed;
  if (!ArrayBytes(int64_t{count} + 1, element_size, needed)) return false;
  if (*array == nullptr) {
    // Room for count + 1 elements, as the caller asked, not for one.
    *array = PoolAllocFill(needed, 0);
    return *array != nullptr;
  }
  if (PoolCapacity(*array) >= needed) return true;
  void* fresh = PoolAllocFill(needed, 0);
  if (fresh == nullptr) return false;
  uint32_t kept;
  ArrayBytes(count, element_size, kept);
  // The old block may be shorter than count elements claim; copy what it has.
  std::memcpy(fresh, *array, std::min(kept, PoolCapacity(*array)));
  PoolFree(*array);
  *array = fresh;
  return true;
}

void PoolCleanup() {
  if (!MonitorCounts()) return;
  std::lock_guard lock(g_lists_mutex);
  for (auto& head : g_free_lists) {
    while (head != nullptr) {
      uint8_t* base = Base(head);
      head = NextOf(base);
      PoolVrijBytes -= static_cast<int32_t>(SizeOf(base));
      std::free(base);
    }
  }
}

void PoolFailHeapAllocations(int count) { g_fail_heap.store(count); }
