// Little-endian reads and writes of fixed record fields. Every byte that goes
// to or from a table file passes through these, never through a cast.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>

namespace platform {

inline uint16_t GetLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t GetLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t GetLe64(const uint8_t* p) {
  return static_cast<uint64_t>(GetLe32(p)) | (static_cast<uint64_t>(GetLe32(p + 4)) << 32);
}
inline void PutLe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void PutLe64(uint8_t* p, uint64_t v) {
  PutLe32(p, static_cast<uint32_t>(v));
  PutLe32(p + 4, static_cast<uint32_t>(v >> 32));
}

// A bounded view of bytes read from disk. Reads past the end throw
// std::out_of_range, so a short record can never be read beyond its buffer.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  size_t size() const { return bytes_.size(); }
  uint8_t U8(size_t off) const { return *At(off, 1); }
  uint16_t U16(size_t off) const { return GetLe16(At(off, 2)); }
  uint32_t U32(size_t off) const { return GetLe32(At(off, 4)); }
  uint64_t U64(size_t off) const { return GetLe64(At(off, 8)); }
  int16_t I16(size_t off) const { return static_cast<int16_t>(U16(off)); }
  int32_t I32(size_t off) const { return static_cast<int32_t>(U32(off)); }
  void Bytes(size_t off, void* dst, size_t n) const { std::memcpy(dst, At(off, n), n); }

 private:
  const uint8_t* At(size_t off, size_t n) const {
    if (off > bytes_.size() || n > bytes_.size() - off) throw std::out_of_range("short record");
    return bytes_.data() + off;
  }
  std::span<const uint8_t> bytes_;
};

// The writing counterpart over a caller's buffer.
class ByteWriter {
 public:
  explicit ByteWriter(std::span<uint8_t> bytes) : bytes_(bytes) {}
  void U8(size_t off, uint8_t v) { *At(off, 1) = v; }
  void U16(size_t off, uint16_t v) { PutLe16(At(off, 2), v); }
  void U32(size_t off, uint32_t v) { PutLe32(At(off, 4), v); }
  void U64(size_t off, uint64_t v) { PutLe64(At(off, 8), v); }
  void I16(size_t off, int16_t v) { U16(off, static_cast<uint16_t>(v)); }
  void I32(size_t off, int32_t v) { U32(off, static_cast<uint32_t>(v)); }
  void Bytes(size_t off, const void* src, size_t n) { std::memcpy(At(off, n), src, n); }

 private:
  uint8_t* At(size_t off, size_t n) {
    if (off > bytes_.size() || n > bytes_.size() - off) throw std::out_of_range("short record");
    return bytes_.data() + off;
  }
  std::span<uint8_t> bytes_;
};

}  // namespace platform
