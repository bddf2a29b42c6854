// Letter case of Windows-1252 program texts: a-z and the accented letters of
// the code page (for example 0xEB e-diaeresis and 0xCB E-diaeresis, 0x9A and
// 0x8A s-caron, 0xFF and 0x9F y-diaeresis). Bytes without a partner in the
// code page (0xDF sharp s, 0xB5 micro sign) stay as they are. Pure functions.
#pragma once

#include <string>
#include <string_view>

// Inline: every case-blind comparison of pool texts folds each byte.
constexpr unsigned char UpperCase1252(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
  // 0xE0..0xFE mirror 0xC0..0xDE, except the division sign 0xF7.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
  switch (c) {
    case 0x9A:
      return 0x8A;  // s caron
    case 0x9C:
      return 0x8C;  // oe ligature
    case 0x9E:
      return 0x8E;  // z caron
    case 0xFF:
      return 0x9F;  // y diaeresis
    default:
      return c;
  }
}
unsigned char LowerCase1252(unsigned char c);
std::string UpperCaseTekst(std::string_view text);
std::string LowerCaseTekst(std::string_view text);
// Only a-z to A-Z, for the keywords of file formats: other bytes stay.
std::string AsciiHoofdletters(std::string_view text);
