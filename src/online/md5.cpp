/*
 * Computes an MD5 digest in one call, keeping no state between calls. Md5Hex feeds the full
 * 64-byte blocks to Blok straight from the input, builds the padded tail in a local buffer for one
 * or two more, and writes the four state words out as hexadecimal text. The block order matters,
 * as each one starts from the state the previous one left.
 */
#include "online/md5.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::array<uint32_t, 64> kSinus = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// All amounts lie between 4 and 23, which keeps both shifts in Links below 32; a shift by 32 would
// be undefined.
constexpr std::array<int, 64> kDraai = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                        5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                        4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                        6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

uint32_t Links(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// One 64-byte block into the four state words; words are little-endian.
void Blok(std::array<uint32_t, 4>& staat, const unsigned char* blok) {
  std::array<uint32_t, 16> m{};
  for (int i = 0; i < 16; ++i) {
    // Put together byte by byte, so the result does not depend on the byte order of the machine.
    m[i] = uint32_t{blok[i * 4]} | uint32_t{blok[i * 4 + 1]} << 8 |
           uint32_t{blok[i * 4 + 2]} << 16 | uint32_t{blok[i * 4 + 3]} << 24;
  }
  uint32_t a = staat[0], b = staat[1], c = staat[2], d = staat[3];
  for (int i = 0; i < 64; ++i) {
    uint32_t f = 0;
    int g = 0;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      // Each round reads the 16 words in a different order: here i = 16 takes word 1 and i = 17
      // word 6.
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    // The old d is saved because the shift overwrites it before it becomes a; b is computed while
    // a still has its old value.
    const uint32_t tijdelijk = d;
    d = c;
    c = b;
    b = b + Links(a + f + kSinus[i] + m[g], kDraai[i]);
    a = tijdelijk;
  }
  staat[0] += a;
  staat[1] += b;
  staat[2] += c;
  staat[3] += d;
}

}  // namespace

std::string Md5Hex(std::string_view bytes) {
  std::array<uint32_t, 4> staat = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t rest = bytes.size();
  while (rest >= 64) {
    Blok(staat, p);
    p += 64;
    rest -= 64;
  }
  // The tail, the 0x80 mark and the bit count; from 56 tail bytes on the
  // count no longer fits and a second block follows.
  std::array<unsigned char, 128> staart{};
  if (rest > 0) std::memcpy(staart.data(), p, rest);
  staart[rest] = 0x80;
  // With 55 tail bytes, 55 + 1 + 8 = 64 just fits one block; 56 need 65 bytes and so 128.
  const size_t lengte = rest < 56 ? 64 : 128;
  const uint64_t bits = static_cast<uint64_t>(bytes.size()) * 8u;
  for (int i = 0; i < 8; ++i) staart[lengte - 8 + i] = static_cast<unsigned char>(bits >> (8 * i));
  Blok(staat, staart.data());
  if (lengte == 128) Blok(staat, staart.data() + 64);

  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(32);
  for (const uint32_t woord : staat) {
    for (int i = 0; i < 4; ++i) {
      // Low byte first: the word 0x67452301 is written as "01234567".
      const auto byte = static_cast<unsigned char>(woord >> (8 * i));
      hex += kHex[byte >> 4];
      hex += kHex[byte & 0xF];
    }
  }
  return hex;
}
