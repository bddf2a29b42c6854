// The result of packing a record file: the image of the packed file (its
// header and its live slots), read slot by slot by the file repair to build
// the table's index again. Not copyable; main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct PackedFile {
  PackedFile() = default;
  PackedFile(const PackedFile&) = delete;
  PackedFile& operator=(const PackedFile&) = delete;

  // Reads the next n bytes from the position; false (and nothing read) when
  // fewer are left, so the caller can report its own end-of-file text.
  bool Read(void* buffer, size_t n);
  // Reads one slot: its status word and the record bytes.
  bool ReadSlot(uint32_t& status, std::span<uint8_t> record);

  std::vector<uint8_t> bytes;  // the whole packed file
  size_t position = 0;         // 20 (after the header) when handed out
  int32_t count = 0;           // live records in the image
};
