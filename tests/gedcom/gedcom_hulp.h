// Helpers of the GEDCOM format tests: files beside the repository, a line
// counter of our own, and conversions through iconv that do not go through
// the code under test.
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace gedcom_hulp {

// The shared GEDCOM files from outside, read in place; a checkout that does
// not lie beside them names them in HELMROD_GEDCOM_FIXTURES.
inline std::filesystem::path FixtureMap() {
  if (const char* map = std::getenv("HELMROD_GEDCOM_FIXTURES"); map != nullptr && *map != '\0')
    return map;
  return std::filesystem::path(HELMROD_SOURCE_DIR) / ".." / "shared" / "fixtures" / "gedcom";
}

inline std::string LeesBestand(const std::filesystem::path& pad) {
  std::ifstream in(pad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts physical lines by its own reading: code units of the given width
// and byte order; a CR directly followed by LF, or LF by CR, is one end.
inline size_t TelRegels(std::string_view bytes, int breedte, bool big_endian) {
  const size_t w = static_cast<size_t>(breedte);
  const size_t n = bytes.size() / w;
  auto unit = [&](size_t i) {
    uint32_t v = 0;
    for (size_t k = 0; k < w; ++k) {
      const auto b = static_cast<uint8_t>(bytes[i * w + (big_endian ? k : w - 1 - k)]);
      v = (v << 8) | b;
    }
    return v;
  };
  size_t regels = 0;
  bool open = false;  // text since the last end
  uint32_t vorige_eind = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t u = unit(i);
    const bool eind = u == 13 || u == 10;
    if (eind && vorige_eind != 0 && u != vorige_eind) {
      vorige_eind = 0;  // second half of a pair
      continue;
    }
    if (eind) {
      ++regels;
      open = false;
      vorige_eind = u;
    } else {
      open = true;
      vorige_eind = 0;
    }
  }
  if (bytes.size() % w != 0 && !open) open = true;
  return regels + (open ? 1 : 0);
}

// Text converted by iconv; fails the test when it cannot.
inline std::string Iconv(std::string_view tekst, const char* van, const char* naar) {
  iconv_t cd = iconv_open(naar, van);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv kent " << van << " of " << naar << " niet";
    return {};
  }
  std::string in(tekst), uit(tekst.size() * 4 + 16, '\0');
  char* ip = in.data();
  size_t il = in.size();
  char* op = uit.data();
  size_t ol = uit.size();
  if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1))
    uit = "<iconv-fout>";
  else
    uit.resize(uit.size() - ol);
  iconv_close(cd);
  return uit;
}

// ASCII text as UTF-16 or UTF-32 bytes.
inline std::string Breed(std::string_view ascii, int breedte, bool big_endian) {
  std::string uit;
  for (const char c : ascii) {
    std::string unit(static_cast<size_t>(breedte), '\0');
    unit[big_endian ? unit.size() - 1 : 0] = c;
    uit += unit;
  }
  return uit;
}

}  // namespace gedcom_hulp
