/*
 * Orders texts by walking both in step until a pair of bytes differs, with null pointers settled
 * before any byte is read. The case-blind comparisons fold through one table built at compile
 * time; CompareStrNull uses the raw bytes.
 */
#include "app/tekst_compare.h"

#include <array>

#include "app/tekst_case.h"

namespace {

// A table: sorts and the text pools' searches fold every byte they compare.
constexpr std::array<unsigned char, 256> kHoofdletter = [] {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = UpperCase1252(static_cast<unsigned char>(c));
  return t;
}();

// Without the cast, bytes from 0x80 up would index below the table where char is signed.
unsigned char Upper(char c) { return kHoofdletter[static_cast<unsigned char>(c)]; }

}  // namespace

int CompareTekstZonderSpaties(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) {
    if (a == b) return 0;
    return a == nullptr ? -1 : 1;
  }
  while (*a != '\0' && *b != '\0') {
    while (*a == ' ') ++a;
    while (*b == ' ') ++b;
    // Skipping blanks may reach an end mark: "a " against "a b" stops here and gives -1 below.
    if (*a == '\0' || *b == '\0') break;
    const unsigned char ca = Upper(*a);
    const unsigned char cb = Upper(*b);
    if (ca != cb) return ca > cb ? 1 : -1;
    ++a;
    ++b;
  }
  if (*a != '\0' && *b == '\0') return 1;
  if (*a == '\0' && *b != '\0') return -1;
  return 0;
}

int CompareStrNull(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) {
    if (a == b) return 0;
    return a == nullptr ? -1 : 1;
  }
  for (;; ++a, ++b) {
    const auto ca = static_cast<unsigned char>(*a);
    const auto cb = static_cast<unsigned char>(*b);
    if (ca != cb) return ca > cb ? 1 : -1;
    // The bytes are equal here, so one test ends both texts; a shorter text has already differed
    // by its NUL.
    if (ca == 0) return 0;
  }
}

int CompareTextNull(const char* a, const char* b) {
  // Sorts compare pool texts, where equal names are often the same text.
  if (a == b) return 0;
  if (a == nullptr || b == nullptr) return a == nullptr ? -1 : 1;
  for (;; ++a, ++b) {
    const unsigned char ca = Upper(*a);
    const unsigned char cb = Upper(*b);
    if (ca != cb) return static_cast<int>(ca) - static_cast<int>(cb);
    if (ca == 0) return 0;
  }
}

size_t CommonPathPrefix(const char* a, const char* b) {
  size_t last_separator = 0;
  if (a == nullptr || b == nullptr) return 0;
  // "/a/bc" and "/a/bd" agree up to index 3, giving 2, the last shared slash.
  for (size_t i = 0; a[i] != '\0' && b[i] != '\0' && a[i] == b[i]; ++i) {
    if (a[i] == '/') last_separator = i;
  }
  return last_separator;
}
