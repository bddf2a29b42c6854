// The result of packing a record file: the image of the packed file (its
// header and its live slots), read slot by slot by the file repair to build
// the table's index again. Not copyable; main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/large_memory.h"

struct PackedFile {
  PackedFile() = default;
  PackedFile(const PackedFile&) = delete;
  PackedFile& operator=(const PackedFile&) = delete;

  // Reads the next n bytes from the position; false (and nothing read) when
  // fewer are left, so the caller can report its own end-of-file text.
  bool Read(void* buffer, size_t n);
  // Reads one slot: its status word and the record bytes.
  bool ReadSlot(uint32_t& status, std::span<uint8_t> record);

  // The whole packed file: bytes, or the image beeld points at (a pack
  // inside an edit: the table's memory image, then eigen once the table
  // handed it over).
  std::span<const uint8_t> Inhoud() const {
    return beeld ? std::span<const uint8_t>(beeld->data(), beeld->size())
                 : std::span<const uint8_t>(bytes);
  }

  using Beeld = std::vector<uint8_t, platform::GrootAllocator<uint8_t>>;
  std::vector<uint8_t> bytes;
  const Beeld* beeld = nullptr;
  Beeld eigen;
  size_t position = 0;  // 20 (after the header) when handed out
  int32_t count = 0;    // live records in the image
};
