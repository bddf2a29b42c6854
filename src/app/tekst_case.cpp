/*
 * Folds letter case byte by byte, so a text keeps its length. LowerCase1252 reverses the pairs of
 * UpperCase1252, and the whole-text functions apply these to a copy.
 */
#include "app/tekst_case.h"

unsigned char LowerCase1252(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
  // 0xC9 becomes 0xE9; the multiplication sign 0xD7 sits among the capitals but has no lower case.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
  switch (c) {
    case 0x8A:
      return 0x9A;
    case 0x8C:
      return 0x9C;
    case 0x8E:
      return 0x9E;
    case 0x9F:
      return 0xFF;
    default:
      return c;
  }
}

std::string UpperCaseTekst(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(UpperCase1252(static_cast<unsigned char>(c)));
  return out;
}

std::string LowerCaseTekst(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(LowerCase1252(static_cast<unsigned char>(c)));
  return out;
}

std::string AsciiHoofdletters(std::string_view text) {
  std::string h(text);
  for (char& c : h) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return h;
}
