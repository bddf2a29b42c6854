// Letter case of Windows-1252 program texts: a-z and the accented letters of
// the code page (for example 0xEB e-diaeresis and 0xCB E-diaeresis, 0x9A and
// 0x8A s-caron, 0xFF and 0x9F y-diaeresis). Bytes without a partner in the
// code page (0xDF sharp s, 0xB5 micro sign) stay as they are. Pure functions.
#pragma once

#include <string>
#include <string_view>

unsigned char UpperCase1252(unsigned char c);
unsigned char LowerCase1252(unsigned char c);
std::string UpperCaseTekst(std::string_view text);
std::string LowerCaseTekst(std::string_view text);
// Only a-z to A-Z, for the keywords of file formats: other bytes stay.
std::string AsciiHoofdletters(std::string_view text);
