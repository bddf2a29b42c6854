// The program's small-block pool and the operations on dynamic arrays of
// fixed-size elements that live in its blocks.
//
// Blocks are powers of two of 16 bytes and up, an 8-byte header included;
// freed blocks of up to 512 bytes are kept in free lists and handed out again,
// larger ones go back to the heap. The rounding leaves room at the end of most
// blocks, which the array operations use to grow in place. A block is only
// ever freed with PoolFree.
//
// Thread use: the main thread and one report thread take and return blocks at
// the same time; the free lists are guarded by a lock. A block itself belongs
// to one thread at a time.
#pragma once

#include <atomic>
#include <cstdint>

// Bytes held in the free lists, shown by the memory monitor. Kept only in
// memory-log mode (GeheugenModus) while the monitor exists.
extern std::atomic<int32_t> PoolVrijBytes;
// Set by the memory monitor window while it exists.
extern std::atomic<bool> PoolMonitorBestaat;

// Size of the header in front of the caller's bytes.
inline constexpr uint32_t kPoolHeaderSize = 8;
// Blocks of up to this size are kept in free lists.
inline constexpr uint32_t kPoolMaxListed = 512;

// A block of at least size bytes, or null for size 0 or when the heap is out.
void* PoolAlloc(uint32_t size);
// As PoolAlloc; the first size bytes (not the rest of the block) hold fill.
void* PoolAllocFill(uint32_t size, uint8_t fill);
// Returns the block to its free list or the heap. Null is allowed. Always null.
void* PoolFree(void* block);
// Makes *block hold at least new_size bytes, keeping its content; a moved
// block is zero from the old content up to new_size. False for new_size < 1 or when memory runs
// out, the block unchanged.
bool PoolRealloc(void** block, int32_t old_size, int32_t new_size);

// The block's size, header included, and the caller's capacity in it.
uint32_t PoolBlockSize(const void* block);
uint32_t PoolCapacity(const void* block);

// Overlap-safe move of length bytes. Returns destination when bytes were
// moved, else source (length < 1 or a null pointer).
void* MemMove(const void* source, void* destination, int32_t length);
void MemFill(void* buffer, uint32_t count, uint8_t byte);

// The array operations change the array pointer but never the caller's count:
// the caller raises or lowers its count after a successful insert or delete.

// Opens a gap of one element at index; a gap in place keeps its old bytes, a
// gap in a new block is zero. False, with nothing changed, for an index outside
// 0..count, an element size < 1, a negative count, a null array with elements
// counted, or when memory runs out.
bool DynArrayInsert(void** array, int32_t index, int32_t count, int32_t element_size);
// Removes the element at index; always moves the rest into a new block (or
// frees the block when it held one element).
bool DynArrayDelete(void** array, int32_t index, int32_t count, int32_t element_size);
// Makes room for count + 1 elements.
bool DynArrayReserve(void** array, int32_t count, int32_t element_size);

// Run once after the message loop has ended: in memory-log mode with the
// monitor present, returns every listed block to the heap. No block may be
// used afterwards.
void PoolCleanup();

// Test use: makes the next count heap allocations of the pool fail.
void PoolFailHeapAllocations(int count);
