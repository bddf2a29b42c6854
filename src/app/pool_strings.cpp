/*
 * Builds NUL-terminated texts in pool blocks; appending to a null block becomes a plain copy, so a
 * text can start from null.
 */
#include "app/pool_strings.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "app/memory_pool.h"

char* StrDupPool(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t length = std::strlen(text);
  // Keeps length + 1 within PoolAlloc's 32-bit size; a length of 4294967295 would wrap to a
  // request for 0 bytes.
  if (length >= std::numeric_limits<uint32_t>::max()) return nullptr;
  auto* block = static_cast<char*>(PoolAlloc(static_cast<uint32_t>(length + 1)));
  if (block == nullptr) return nullptr;
  std::memcpy(block, text, length + 1);
  return block;
}

char* StrAppendPool(char* block, const char* text) {
  if (block == nullptr) return StrDupPool(text);
  if (text == nullptr || *text == '\0') return block;
  const size_t old_length = std::strlen(block);
  const size_t add_length = std::strlen(text);
  const size_t new_size = old_length + add_length + 1;
  if (new_size > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return nullptr;
  void* grown = block;
  if (!PoolRealloc(&grown, static_cast<int32_t>(old_length + 1), static_cast<int32_t>(new_size))) {
    return nullptr;
  }
  char* result = static_cast<char*>(grown);
  // Overwrites the old end mark: "ab" plus "cd" copies 3 bytes to offset 2.
  std::memcpy(result + old_length, text, add_length + 1);
  return result;
}
