#include "gedcom/format/tekenset.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

#include "app/tekst_case.h"
#include "app/translate.h"
#include "gedcom/format/tekst_vul.h"
#include "platform/cp1252.h"
#include "platform/large_memory_touch.h"

namespace gedcom {
namespace {

// ANSEL from 0xA0: the special characters (with the additions of the GEDCOM
// form of ANSEL: BE, BF, CD, CE, CF, and C7/C8 as later ANSEL tables give
// them) and the combining marks E0-FE. 0 is not defined.
constexpr std::array<char32_t, 96> kAnsel = [] {
  std::array<char32_t, 96> t{};
  auto z = [&t](int b, char32_t c) { t[static_cast<size_t>(b - 0xA0)] = c; };
  z(0xA1, 0x0141), z(0xA2, 0x00D8), z(0xA3, 0x0110), z(0xA4, 0x00DE), z(0xA5, 0x00C6);
  z(0xA6, 0x0152), z(0xA7, 0x02B9), z(0xA8, 0x00B7), z(0xA9, 0x266D), z(0xAA, 0x00AE);
  z(0xAB, 0x00B1), z(0xAC, 0x01A0), z(0xAD, 0x01AF), z(0xAE, 0x02BC), z(0xB0, 0x02BB);
  z(0xB1, 0x0142), z(0xB2, 0x00F8), z(0xB3, 0x0111), z(0xB4, 0x00FE), z(0xB5, 0x00E6);
  z(0xB6, 0x0153), z(0xB7, 0x02BA), z(0xB8, 0x0131), z(0xB9, 0x00A3), z(0xBA, 0x00F0);
  z(0xBC, 0x01A1), z(0xBD, 0x01B0), z(0xBE, 0x25A1), z(0xBF, 0x25A0), z(0xC0, 0x00B0);
  z(0xC1, 0x2113), z(0xC2, 0x2117), z(0xC3, 0x00A9), z(0xC4, 0x266F), z(0xC5, 0x00BF);
  z(0xC6, 0x00A1), z(0xC7, 0x00DF), z(0xC8, 0x20AC), z(0xCD, 'e'), z(0xCE, 'o');
  z(0xCF, 0x00DF);
  // Combining marks, written before their letter.
  z(0xE0, 0x0309), z(0xE1, 0x0300), z(0xE2, 0x0301), z(0xE3, 0x0302), z(0xE4, 0x0303);
  z(0xE5, 0x0304), z(0xE6, 0x0306), z(0xE7, 0x0307), z(0xE8, 0x0308), z(0xE9, 0x030C);
  z(0xEA, 0x030A), z(0xEB, 0xFE20), z(0xEC, 0xFE21), z(0xED, 0x0315), z(0xEE, 0x030B);
  z(0xEF, 0x0310), z(0xF0, 0x0327), z(0xF1, 0x0328), z(0xF2, 0x0323), z(0xF3, 0x0324);
  z(0xF4, 0x0325), z(0xF5, 0x0333), z(0xF6, 0x0332), z(0xF7, 0x0326), z(0xF8, 0x031C);
  z(0xF9, 0x032E), z(0xFA, 0xFE22), z(0xFB, 0xFE23), z(0xFE, 0x0313);
  return t;
}();

// Letter + combining mark -> the precomposed character, sorted.
struct Samenstelling {
  char32_t basis, accent, samen;
};
constexpr Samenstelling kSamen[] = {
    {0x0041, 0x0300, 0x00C0}, {0x0041, 0x0301, 0x00C1}, {0x0041, 0x0302, 0x00C2},
    {0x0041, 0x0303, 0x00C3}, {0x0041, 0x0304, 0x0100}, {0x0041, 0x0306, 0x0102},
    {0x0041, 0x0307, 0x0226}, {0x0041, 0x0308, 0x00C4}, {0x0041, 0x0309, 0x1EA2},
    {0x0041, 0x030A, 0x00C5}, {0x0041, 0x030C, 0x01CD}, {0x0041, 0x0323, 0x1EA0},
    {0x0041, 0x0325, 0x1E00}, {0x0041, 0x0328, 0x0104}, {0x0042, 0x0307, 0x1E02},
    {0x0042, 0x0323, 0x1E04}, {0x0043, 0x0301, 0x0106}, {0x0043, 0x0302, 0x0108},
    {0x0043, 0x0307, 0x010A}, {0x0043, 0x030C, 0x010C}, {0x0043, 0x0327, 0x00C7},
    {0x0044, 0x0307, 0x1E0A}, {0x0044, 0x030C, 0x010E}, {0x0044, 0x0323, 0x1E0C},
    {0x0044, 0x0327, 0x1E10}, {0x0045, 0x0300, 0x00C8}, {0x0045, 0x0301, 0x00C9},
    {0x0045, 0x0302, 0x00CA}, {0x0045, 0x0303, 0x1EBC}, {0x0045, 0x0304, 0x0112},
    {0x0045, 0x0306, 0x0114}, {0x0045, 0x0307, 0x0116}, {0x0045, 0x0308, 0x00CB},
    {0x0045, 0x0309, 0x1EBA}, {0x0045, 0x030C, 0x011A}, {0x0045, 0x0323, 0x1EB8},
    {0x0045, 0x0327, 0x0228}, {0x0045, 0x0328, 0x0118}, {0x0046, 0x0307, 0x1E1E},
    {0x0047, 0x0301, 0x01F4}, {0x0047, 0x0302, 0x011C}, {0x0047, 0x0304, 0x1E20},
    {0x0047, 0x0306, 0x011E}, {0x0047, 0x0307, 0x0120}, {0x0047, 0x030C, 0x01E6},
    {0x0047, 0x0327, 0x0122}, {0x0048, 0x0302, 0x0124}, {0x0048, 0x0307, 0x1E22},
    {0x0048, 0x0308, 0x1E26}, {0x0048, 0x030C, 0x021E}, {0x0048, 0x0323, 0x1E24},
    {0x0048, 0x0327, 0x1E28}, {0x0048, 0x032E, 0x1E2A}, {0x0049, 0x0300, 0x00CC},
    {0x0049, 0x0301, 0x00CD}, {0x0049, 0x0302, 0x00CE}, {0x0049, 0x0303, 0x0128},
    {0x0049, 0x0304, 0x012A}, {0x0049, 0x0306, 0x012C}, {0x0049, 0x0307, 0x0130},
    {0x0049, 0x0308, 0x00CF}, {0x0049, 0x0309, 0x1EC8}, {0x0049, 0x030C, 0x01CF},
    {0x0049, 0x0323, 0x1ECA}, {0x0049, 0x0328, 0x012E}, {0x004A, 0x0302, 0x0134},
    {0x004B, 0x0301, 0x1E30}, {0x004B, 0x030C, 0x01E8}, {0x004B, 0x0323, 0x1E32},
    {0x004B, 0x0327, 0x0136}, {0x004C, 0x0301, 0x0139}, {0x004C, 0x030C, 0x013D},
    {0x004C, 0x0323, 0x1E36}, {0x004C, 0x0327, 0x013B}, {0x004D, 0x0301, 0x1E3E},
    {0x004D, 0x0307, 0x1E40}, {0x004D, 0x0323, 0x1E42}, {0x004E, 0x0300, 0x01F8},
    {0x004E, 0x0301, 0x0143}, {0x004E, 0x0303, 0x00D1}, {0x004E, 0x0307, 0x1E44},
    {0x004E, 0x030C, 0x0147}, {0x004E, 0x0323, 0x1E46}, {0x004E, 0x0327, 0x0145},
    {0x004F, 0x0300, 0x00D2}, {0x004F, 0x0301, 0x00D3}, {0x004F, 0x0302, 0x00D4},
    {0x004F, 0x0303, 0x00D5}, {0x004F, 0x0304, 0x014C}, {0x004F, 0x0306, 0x014E},
    {0x004F, 0x0307, 0x022E}, {0x004F, 0x0308, 0x00D6}, {0x004F, 0x0309, 0x1ECE},
    {0x004F, 0x030B, 0x0150}, {0x004F, 0x030C, 0x01D1}, {0x004F, 0x0323, 0x1ECC},
    {0x004F, 0x0328, 0x01EA}, {0x0050, 0x0301, 0x1E54}, {0x0050, 0x0307, 0x1E56},
    {0x0052, 0x0301, 0x0154}, {0x0052, 0x0307, 0x1E58}, {0x0052, 0x030C, 0x0158},
    {0x0052, 0x0323, 0x1E5A}, {0x0052, 0x0327, 0x0156}, {0x0053, 0x0301, 0x015A},
    {0x0053, 0x0302, 0x015C}, {0x0053, 0x0307, 0x1E60}, {0x0053, 0x030C, 0x0160},
    {0x0053, 0x0323, 0x1E62}, {0x0053, 0x0326, 0x0218}, {0x0053, 0x0327, 0x015E},
    {0x0054, 0x0307, 0x1E6A}, {0x0054, 0x030C, 0x0164}, {0x0054, 0x0323, 0x1E6C},
    {0x0054, 0x0326, 0x021A}, {0x0054, 0x0327, 0x0162}, {0x0055, 0x0300, 0x00D9},
    {0x0055, 0x0301, 0x00DA}, {0x0055, 0x0302, 0x00DB}, {0x0055, 0x0303, 0x0168},
    {0x0055, 0x0304, 0x016A}, {0x0055, 0x0306, 0x016C}, {0x0055, 0x0308, 0x00DC},
    {0x0055, 0x0309, 0x1EE6}, {0x0055, 0x030A, 0x016E}, {0x0055, 0x030B, 0x0170},
    {0x0055, 0x030C, 0x01D3}, {0x0055, 0x0323, 0x1EE4}, {0x0055, 0x0324, 0x1E72},
    {0x0055, 0x0328, 0x0172}, {0x0056, 0x0303, 0x1E7C}, {0x0056, 0x0323, 0x1E7E},
    {0x0057, 0x0300, 0x1E80}, {0x0057, 0x0301, 0x1E82}, {0x0057, 0x0302, 0x0174},
    {0x0057, 0x0307, 0x1E86}, {0x0057, 0x0308, 0x1E84}, {0x0057, 0x0323, 0x1E88},
    {0x0058, 0x0307, 0x1E8A}, {0x0058, 0x0308, 0x1E8C}, {0x0059, 0x0300, 0x1EF2},
    {0x0059, 0x0301, 0x00DD}, {0x0059, 0x0302, 0x0176}, {0x0059, 0x0303, 0x1EF8},
    {0x0059, 0x0304, 0x0232}, {0x0059, 0x0307, 0x1E8E}, {0x0059, 0x0308, 0x0178},
    {0x0059, 0x0309, 0x1EF6}, {0x0059, 0x0323, 0x1EF4}, {0x005A, 0x0301, 0x0179},
    {0x005A, 0x0302, 0x1E90}, {0x005A, 0x0307, 0x017B}, {0x005A, 0x030C, 0x017D},
    {0x005A, 0x0323, 0x1E92}, {0x0061, 0x0300, 0x00E0}, {0x0061, 0x0301, 0x00E1},
    {0x0061, 0x0302, 0x00E2}, {0x0061, 0x0303, 0x00E3}, {0x0061, 0x0304, 0x0101},
    {0x0061, 0x0306, 0x0103}, {0x0061, 0x0307, 0x0227}, {0x0061, 0x0308, 0x00E4},
    {0x0061, 0x0309, 0x1EA3}, {0x0061, 0x030A, 0x00E5}, {0x0061, 0x030C, 0x01CE},
    {0x0061, 0x0323, 0x1EA1}, {0x0061, 0x0325, 0x1E01}, {0x0061, 0x0328, 0x0105},
    {0x0062, 0x0307, 0x1E03}, {0x0062, 0x0323, 0x1E05}, {0x0063, 0x0301, 0x0107},
    {0x0063, 0x0302, 0x0109}, {0x0063, 0x0307, 0x010B}, {0x0063, 0x030C, 0x010D},
    {0x0063, 0x0327, 0x00E7}, {0x0064, 0x0307, 0x1E0B}, {0x0064, 0x030C, 0x010F},
    {0x0064, 0x0323, 0x1E0D}, {0x0064, 0x0327, 0x1E11}, {0x0065, 0x0300, 0x00E8},
    {0x0065, 0x0301, 0x00E9}, {0x0065, 0x0302, 0x00EA}, {0x0065, 0x0303, 0x1EBD},
    {0x0065, 0x0304, 0x0113}, {0x0065, 0x0306, 0x0115}, {0x0065, 0x0307, 0x0117},
    {0x0065, 0x0308, 0x00EB}, {0x0065, 0x0309, 0x1EBB}, {0x0065, 0x030C, 0x011B},
    {0x0065, 0x0323, 0x1EB9}, {0x0065, 0x0327, 0x0229}, {0x0065, 0x0328, 0x0119},
    {0x0066, 0x0307, 0x1E1F}, {0x0067, 0x0301, 0x01F5}, {0x0067, 0x0302, 0x011D},
    {0x0067, 0x0304, 0x1E21}, {0x0067, 0x0306, 0x011F}, {0x0067, 0x0307, 0x0121},
    {0x0067, 0x030C, 0x01E7}, {0x0067, 0x0327, 0x0123}, {0x0068, 0x0302, 0x0125},
    {0x0068, 0x0307, 0x1E23}, {0x0068, 0x0308, 0x1E27}, {0x0068, 0x030C, 0x021F},
    {0x0068, 0x0323, 0x1E25}, {0x0068, 0x0327, 0x1E29}, {0x0068, 0x032E, 0x1E2B},
    {0x0069, 0x0300, 0x00EC}, {0x0069, 0x0301, 0x00ED}, {0x0069, 0x0302, 0x00EE},
    {0x0069, 0x0303, 0x0129}, {0x0069, 0x0304, 0x012B}, {0x0069, 0x0306, 0x012D},
    {0x0069, 0x0308, 0x00EF}, {0x0069, 0x0309, 0x1EC9}, {0x0069, 0x030C, 0x01D0},
    {0x0069, 0x0323, 0x1ECB}, {0x0069, 0x0328, 0x012F}, {0x006A, 0x0302, 0x0135},
    {0x006A, 0x030C, 0x01F0}, {0x006B, 0x0301, 0x1E31}, {0x006B, 0x030C, 0x01E9},
    {0x006B, 0x0323, 0x1E33}, {0x006B, 0x0327, 0x0137}, {0x006C, 0x0301, 0x013A},
    {0x006C, 0x030C, 0x013E}, {0x006C, 0x0323, 0x1E37}, {0x006C, 0x0327, 0x013C},
    {0x006D, 0x0301, 0x1E3F}, {0x006D, 0x0307, 0x1E41}, {0x006D, 0x0323, 0x1E43},
    {0x006E, 0x0300, 0x01F9}, {0x006E, 0x0301, 0x0144}, {0x006E, 0x0303, 0x00F1},
    {0x006E, 0x0307, 0x1E45}, {0x006E, 0x030C, 0x0148}, {0x006E, 0x0323, 0x1E47},
    {0x006E, 0x0327, 0x0146}, {0x006F, 0x0300, 0x00F2}, {0x006F, 0x0301, 0x00F3},
    {0x006F, 0x0302, 0x00F4}, {0x006F, 0x0303, 0x00F5}, {0x006F, 0x0304, 0x014D},
    {0x006F, 0x0306, 0x014F}, {0x006F, 0x0307, 0x022F}, {0x006F, 0x0308, 0x00F6},
    {0x006F, 0x0309, 0x1ECF}, {0x006F, 0x030B, 0x0151}, {0x006F, 0x030C, 0x01D2},
    {0x006F, 0x0323, 0x1ECD}, {0x006F, 0x0328, 0x01EB}, {0x0070, 0x0301, 0x1E55},
    {0x0070, 0x0307, 0x1E57}, {0x0072, 0x0301, 0x0155}, {0x0072, 0x0307, 0x1E59},
    {0x0072, 0x030C, 0x0159}, {0x0072, 0x0323, 0x1E5B}, {0x0072, 0x0327, 0x0157},
    {0x0073, 0x0301, 0x015B}, {0x0073, 0x0302, 0x015D}, {0x0073, 0x0307, 0x1E61},
    {0x0073, 0x030C, 0x0161}, {0x0073, 0x0323, 0x1E63}, {0x0073, 0x0326, 0x0219},
    {0x0073, 0x0327, 0x015F}, {0x0074, 0x0307, 0x1E6B}, {0x0074, 0x0308, 0x1E97},
    {0x0074, 0x030C, 0x0165}, {0x0074, 0x0323, 0x1E6D}, {0x0074, 0x0326, 0x021B},
    {0x0074, 0x0327, 0x0163}, {0x0075, 0x0300, 0x00F9}, {0x0075, 0x0301, 0x00FA},
    {0x0075, 0x0302, 0x00FB}, {0x0075, 0x0303, 0x0169}, {0x0075, 0x0304, 0x016B},
    {0x0075, 0x0306, 0x016D}, {0x0075, 0x0308, 0x00FC}, {0x0075, 0x0309, 0x1EE7},
    {0x0075, 0x030A, 0x016F}, {0x0075, 0x030B, 0x0171}, {0x0075, 0x030C, 0x01D4},
    {0x0075, 0x0323, 0x1EE5}, {0x0075, 0x0324, 0x1E73}, {0x0075, 0x0328, 0x0173},
    {0x0076, 0x0303, 0x1E7D}, {0x0076, 0x0323, 0x1E7F}, {0x0077, 0x0300, 0x1E81},
    {0x0077, 0x0301, 0x1E83}, {0x0077, 0x0302, 0x0175}, {0x0077, 0x0307, 0x1E87},
    {0x0077, 0x0308, 0x1E85}, {0x0077, 0x030A, 0x1E98}, {0x0077, 0x0323, 0x1E89},
    {0x0078, 0x0307, 0x1E8B}, {0x0078, 0x0308, 0x1E8D}, {0x0079, 0x0300, 0x1EF3},
    {0x0079, 0x0301, 0x00FD}, {0x0079, 0x0302, 0x0177}, {0x0079, 0x0303, 0x1EF9},
    {0x0079, 0x0304, 0x0233}, {0x0079, 0x0307, 0x1E8F}, {0x0079, 0x0308, 0x00FF},
    {0x0079, 0x0309, 0x1EF7}, {0x0079, 0x030A, 0x1E99}, {0x0079, 0x0323, 0x1EF5},
    {0x007A, 0x0301, 0x017A}, {0x007A, 0x0302, 0x1E91}, {0x007A, 0x0307, 0x017C},
    {0x007A, 0x030C, 0x017E}, {0x007A, 0x0323, 0x1E93}, {0x00C2, 0x0300, 0x1EA6},
    {0x00C2, 0x0301, 0x1EA4}, {0x00C2, 0x0303, 0x1EAA}, {0x00C2, 0x0309, 0x1EA8},
    {0x00C2, 0x0323, 0x1EAC}, {0x00C4, 0x0304, 0x01DE}, {0x00C5, 0x0301, 0x01FA},
    {0x00C7, 0x0301, 0x1E08}, {0x00CA, 0x0300, 0x1EC0}, {0x00CA, 0x0301, 0x1EBE},
    {0x00CA, 0x0303, 0x1EC4}, {0x00CA, 0x0309, 0x1EC2}, {0x00CA, 0x0323, 0x1EC6},
    {0x00CF, 0x0301, 0x1E2E}, {0x00D4, 0x0300, 0x1ED2}, {0x00D4, 0x0301, 0x1ED0},
    {0x00D4, 0x0303, 0x1ED6}, {0x00D4, 0x0309, 0x1ED4}, {0x00D4, 0x0323, 0x1ED8},
    {0x00D5, 0x0301, 0x1E4C}, {0x00D5, 0x0304, 0x022C}, {0x00D5, 0x0308, 0x1E4E},
    {0x00D6, 0x0304, 0x022A}, {0x00DC, 0x0300, 0x01DB}, {0x00DC, 0x0301, 0x01D7},
    {0x00DC, 0x0304, 0x01D5}, {0x00DC, 0x030C, 0x01D9}, {0x00E2, 0x0300, 0x1EA7},
    {0x00E2, 0x0301, 0x1EA5}, {0x00E2, 0x0303, 0x1EAB}, {0x00E2, 0x0309, 0x1EA9},
    {0x00E2, 0x0323, 0x1EAD}, {0x00E4, 0x0304, 0x01DF}, {0x00E5, 0x0301, 0x01FB},
    {0x00E7, 0x0301, 0x1E09}, {0x00EA, 0x0300, 0x1EC1}, {0x00EA, 0x0301, 0x1EBF},
    {0x00EA, 0x0303, 0x1EC5}, {0x00EA, 0x0309, 0x1EC3}, {0x00EA, 0x0323, 0x1EC7},
    {0x00EF, 0x0301, 0x1E2F}, {0x00F4, 0x0300, 0x1ED3}, {0x00F4, 0x0301, 0x1ED1},
    {0x00F4, 0x0303, 0x1ED7}, {0x00F4, 0x0309, 0x1ED5}, {0x00F4, 0x0323, 0x1ED9},
    {0x00F5, 0x0301, 0x1E4D}, {0x00F5, 0x0304, 0x022D}, {0x00F5, 0x0308, 0x1E4F},
    {0x00F6, 0x0304, 0x022B}, {0x00FC, 0x0300, 0x01DC}, {0x00FC, 0x0301, 0x01D8},
    {0x00FC, 0x0304, 0x01D6}, {0x00FC, 0x030C, 0x01DA}, {0x0102, 0x0300, 0x1EB0},
    {0x0102, 0x0301, 0x1EAE}, {0x0102, 0x0303, 0x1EB4}, {0x0102, 0x0309, 0x1EB2},
    {0x0102, 0x0323, 0x1EB6}, {0x0103, 0x0300, 0x1EB1}, {0x0103, 0x0301, 0x1EAF},
    {0x0103, 0x0303, 0x1EB5}, {0x0103, 0x0309, 0x1EB3}, {0x0103, 0x0323, 0x1EB7},
    {0x0106, 0x0327, 0x1E08}, {0x0107, 0x0327, 0x1E09}, {0x0112, 0x0300, 0x1E14},
    {0x0112, 0x0301, 0x1E16}, {0x0113, 0x0300, 0x1E15}, {0x0113, 0x0301, 0x1E17},
    {0x0114, 0x0327, 0x1E1C}, {0x0115, 0x0327, 0x1E1D}, {0x014C, 0x0300, 0x1E50},
    {0x014C, 0x0301, 0x1E52}, {0x014C, 0x0328, 0x01EC}, {0x014D, 0x0300, 0x1E51},
    {0x014D, 0x0301, 0x1E53}, {0x014D, 0x0328, 0x01ED}, {0x015A, 0x0307, 0x1E64},
    {0x015B, 0x0307, 0x1E65}, {0x0160, 0x0307, 0x1E66}, {0x0161, 0x0307, 0x1E67},
    {0x0168, 0x0301, 0x1E78}, {0x0169, 0x0301, 0x1E79}, {0x016A, 0x0308, 0x1E7A},
    {0x016B, 0x0308, 0x1E7B}, {0x01EA, 0x0304, 0x01EC}, {0x01EB, 0x0304, 0x01ED},
    {0x0226, 0x0304, 0x01E0}, {0x0227, 0x0304, 0x01E1}, {0x0228, 0x0306, 0x1E1C},
    {0x0229, 0x0306, 0x1E1D}, {0x022E, 0x0304, 0x0230}, {0x022F, 0x0304, 0x0231},
    {0x1E36, 0x0304, 0x1E38}, {0x1E37, 0x0304, 0x1E39}, {0x1E5A, 0x0304, 0x1E5C},
    {0x1E5B, 0x0304, 0x1E5D}, {0x1E60, 0x0323, 0x1E68}, {0x1E61, 0x0323, 0x1E69},
    {0x1E62, 0x0307, 0x1E68}, {0x1E63, 0x0307, 0x1E69}, {0x1EA0, 0x0302, 0x1EAC},
    {0x1EA0, 0x0306, 0x1EB6}, {0x1EA1, 0x0302, 0x1EAD}, {0x1EA1, 0x0306, 0x1EB7},
    {0x1EB8, 0x0302, 0x1EC6}, {0x1EB9, 0x0302, 0x1EC7}, {0x1ECC, 0x0302, 0x1ED8},
    {0x1ECD, 0x0302, 0x1ED9},
};

// Fold of a code point that Windows-1252 lacks (Windows-1252 text), sorted.
struct Vouw {
  char32_t teken;
  const char* tekst;
};
constexpr Vouw kVouw[] = {
    {0x0100, "A"},    {0x0101, "a"},    {0x0102, "A"},    {0x0103, "a"},     {0x0104, "A"},
    {0x0105, "a"},    {0x0106, "C"},    {0x0107, "c"},    {0x0108, "C"},     {0x0109, "c"},
    {0x010A, "C"},    {0x010B, "c"},    {0x010C, "C"},    {0x010D, "c"},     {0x010E, "D"},
    {0x010F, "d"},    {0x0110, "\xD0"}, {0x0111, "d"},    {0x0112, "E"},     {0x0113, "e"},
    {0x0114, "E"},    {0x0115, "e"},    {0x0116, "E"},    {0x0117, "e"},     {0x0118, "E"},
    {0x0119, "e"},    {0x011A, "E"},    {0x011B, "e"},    {0x011C, "G"},     {0x011D, "g"},
    {0x011E, "G"},    {0x011F, "g"},    {0x0120, "G"},    {0x0121, "g"},     {0x0122, "G"},
    {0x0123, "g"},    {0x0124, "H"},    {0x0125, "h"},    {0x0126, "H"},     {0x0127, "h"},
    {0x0128, "I"},    {0x0129, "i"},    {0x012A, "I"},    {0x012B, "i"},     {0x012C, "I"},
    {0x012D, "i"},    {0x012E, "I"},    {0x012F, "i"},    {0x0130, "I"},     {0x0131, "i"},
    {0x0132, "IJ"},   {0x0133, "ij"},   {0x0134, "J"},    {0x0135, "j"},     {0x0136, "K"},
    {0x0137, "k"},    {0x0138, "q"},    {0x0139, "L"},    {0x013A, "l"},     {0x013B, "L"},
    {0x013C, "l"},    {0x013D, "L"},    {0x013E, "l"},    {0x013F, "L\xB7"}, {0x0140, "l\xB7"},
    {0x0141, "L"},    {0x0142, "l"},    {0x0143, "N"},    {0x0144, "n"},     {0x0145, "N"},
    {0x0146, "n"},    {0x0147, "N"},    {0x0148, "n"},    {0x014A, "N"},     {0x014B, "n"},
    {0x014C, "O"},    {0x014D, "o"},    {0x014E, "O"},    {0x014F, "o"},     {0x0150, "O"},
    {0x0151, "o"},    {0x0154, "R"},    {0x0155, "r"},    {0x0156, "R"},     {0x0157, "r"},
    {0x0158, "R"},    {0x0159, "r"},    {0x015A, "S"},    {0x015B, "s"},     {0x015C, "S"},
    {0x015D, "s"},    {0x015E, "S"},    {0x015F, "s"},    {0x0162, "T"},     {0x0163, "t"},
    {0x0164, "T"},    {0x0165, "t"},    {0x0166, "T"},    {0x0167, "t"},     {0x0168, "U"},
    {0x0169, "u"},    {0x016A, "U"},    {0x016B, "u"},    {0x016C, "U"},     {0x016D, "u"},
    {0x016E, "U"},    {0x016F, "u"},    {0x0170, "U"},    {0x0171, "u"},     {0x0172, "U"},
    {0x0173, "u"},    {0x0174, "W"},    {0x0175, "w"},    {0x0176, "Y"},     {0x0177, "y"},
    {0x0179, "Z"},    {0x017A, "z"},    {0x017B, "Z"},    {0x017C, "z"},     {0x017F, "s"},
    {0x0180, "b"},    {0x0186, "O"},    {0x0189, "\xD0"}, {0x018F, "E"},     {0x0190, "E"},
    {0x0197, "I"},    {0x01A0, "O"},    {0x01A1, "o"},    {0x01AF, "U"},     {0x01B0, "u"},
    {0x01B5, "Z"},    {0x01B6, "z"},    {0x01C4, "DZ"},   {0x01C5, "Dz"},    {0x01C6, "dz"},
    {0x01C7, "LJ"},   {0x01C8, "Lj"},   {0x01C9, "lj"},   {0x01CA, "NJ"},    {0x01CB, "Nj"},
    {0x01CC, "nj"},   {0x01CD, "A"},    {0x01CE, "a"},    {0x01CF, "I"},     {0x01D0, "i"},
    {0x01D1, "O"},    {0x01D2, "o"},    {0x01D3, "U"},    {0x01D4, "u"},     {0x01D5, "\xDC"},
    {0x01D6, "\xFC"}, {0x01D7, "\xDC"}, {0x01D8, "\xFC"}, {0x01D9, "\xDC"},  {0x01DA, "\xFC"},
    {0x01DB, "\xDC"}, {0x01DC, "\xFC"}, {0x01DE, "\xC4"}, {0x01DF, "\xE4"},  {0x01E0, "A"},
    {0x01E1, "a"},    {0x01E2, "\xC6"}, {0x01E3, "\xE6"}, {0x01E4, "G"},     {0x01E5, "g"},
    {0x01E6, "G"},    {0x01E7, "g"},    {0x01E8, "K"},    {0x01E9, "k"},     {0x01EA, "O"},
    {0x01EB, "o"},    {0x01EC, "O"},    {0x01ED, "o"},    {0x01F0, "j"},     {0x01F1, "DZ"},
    {0x01F2, "Dz"},   {0x01F3, "dz"},   {0x01F4, "G"},    {0x01F5, "g"},     {0x01F8, "N"},
    {0x01F9, "n"},    {0x01FA, "\xC5"}, {0x01FB, "\xE5"}, {0x01FC, "\xC6"},  {0x01FD, "\xE6"},
    {0x01FE, "\xD8"}, {0x01FF, "\xF8"}, {0x0200, "A"},    {0x0201, "a"},     {0x0202, "A"},
    {0x0203, "a"},    {0x0204, "E"},    {0x0205, "e"},    {0x0206, "E"},     {0x0207, "e"},
    {0x0208, "I"},    {0x0209, "i"},    {0x020A, "I"},    {0x020B, "i"},     {0x020C, "O"},
    {0x020D, "o"},    {0x020E, "O"},    {0x020F, "o"},    {0x0210, "R"},     {0x0211, "r"},
    {0x0212, "R"},    {0x0213, "r"},    {0x0214, "U"},    {0x0215, "u"},     {0x0216, "U"},
    {0x0217, "u"},    {0x0218, "S"},    {0x0219, "s"},    {0x021A, "T"},     {0x021B, "t"},
    {0x021E, "H"},    {0x021F, "h"},    {0x0226, "A"},    {0x0227, "a"},     {0x0228, "E"},
    {0x0229, "e"},    {0x022A, "\xD6"}, {0x022B, "\xF6"}, {0x022C, "\xD5"},  {0x022D, "\xF5"},
    {0x022E, "O"},    {0x022F, "o"},    {0x0230, "O"},    {0x0231, "o"},     {0x0232, "Y"},
    {0x0233, "y"},    {0x02B9, "'"},    {0x02BA, "\x22"}, {0x02BB, "'"},     {0x02BC, "'"},
    {0x1E00, "A"},    {0x1E01, "a"},    {0x1E02, "B"},    {0x1E03, "b"},     {0x1E04, "B"},
    {0x1E05, "b"},    {0x1E06, "B"},    {0x1E07, "b"},    {0x1E08, "\xC7"},  {0x1E09, "\xE7"},
    {0x1E0A, "D"},    {0x1E0B, "d"},    {0x1E0C, "D"},    {0x1E0D, "d"},     {0x1E0E, "D"},
    {0x1E0F, "d"},    {0x1E10, "D"},    {0x1E11, "d"},    {0x1E12, "D"},     {0x1E13, "d"},
    {0x1E14, "E"},    {0x1E15, "e"},    {0x1E16, "E"},    {0x1E17, "e"},     {0x1E18, "E"},
    {0x1E19, "e"},    {0x1E1A, "E"},    {0x1E1B, "e"},    {0x1E1C, "E"},     {0x1E1D, "e"},
    {0x1E1E, "F"},    {0x1E1F, "f"},    {0x1E20, "G"},    {0x1E21, "g"},     {0x1E22, "H"},
    {0x1E23, "h"},    {0x1E24, "H"},    {0x1E25, "h"},    {0x1E26, "H"},     {0x1E27, "h"},
    {0x1E28, "H"},    {0x1E29, "h"},    {0x1E2A, "H"},    {0x1E2B, "h"},     {0x1E2C, "I"},
    {0x1E2D, "i"},    {0x1E2E, "\xCF"}, {0x1E2F, "\xEF"}, {0x1E30, "K"},     {0x1E31, "k"},
    {0x1E32, "K"},    {0x1E33, "k"},    {0x1E34, "K"},    {0x1E35, "k"},     {0x1E36, "L"},
    {0x1E37, "l"},    {0x1E38, "L"},    {0x1E39, "l"},    {0x1E3A, "L"},     {0x1E3B, "l"},
    {0x1E3C, "L"},    {0x1E3D, "l"},    {0x1E3E, "M"},    {0x1E3F, "m"},     {0x1E40, "M"},
    {0x1E41, "m"},    {0x1E42, "M"},    {0x1E43, "m"},    {0x1E44, "N"},     {0x1E45, "n"},
    {0x1E46, "N"},    {0x1E47, "n"},    {0x1E48, "N"},    {0x1E49, "n"},     {0x1E4A, "N"},
    {0x1E4B, "n"},    {0x1E4C, "\xD5"}, {0x1E4D, "\xF5"}, {0x1E4E, "\xD5"},  {0x1E4F, "\xF5"},
    {0x1E50, "O"},    {0x1E51, "o"},    {0x1E52, "O"},    {0x1E53, "o"},     {0x1E54, "P"},
    {0x1E55, "p"},    {0x1E56, "P"},    {0x1E57, "p"},    {0x1E58, "R"},     {0x1E59, "r"},
    {0x1E5A, "R"},    {0x1E5B, "r"},    {0x1E5C, "R"},    {0x1E5D, "r"},     {0x1E5E, "R"},
    {0x1E5F, "r"},    {0x1E60, "S"},    {0x1E61, "s"},    {0x1E62, "S"},     {0x1E63, "s"},
    {0x1E64, "S"},    {0x1E65, "s"},    {0x1E66, "\x8A"}, {0x1E67, "\x9A"},  {0x1E68, "S"},
    {0x1E69, "s"},    {0x1E6A, "T"},    {0x1E6B, "t"},    {0x1E6C, "T"},     {0x1E6D, "t"},
    {0x1E6E, "T"},    {0x1E6F, "t"},    {0x1E70, "T"},    {0x1E71, "t"},     {0x1E72, "U"},
    {0x1E73, "u"},    {0x1E74, "U"},    {0x1E75, "u"},    {0x1E76, "U"},     {0x1E77, "u"},
    {0x1E78, "U"},    {0x1E79, "u"},    {0x1E7A, "U"},    {0x1E7B, "u"},     {0x1E7C, "V"},
    {0x1E7D, "v"},    {0x1E7E, "V"},    {0x1E7F, "v"},    {0x1E80, "W"},     {0x1E81, "w"},
    {0x1E82, "W"},    {0x1E83, "w"},    {0x1E84, "W"},    {0x1E85, "w"},     {0x1E86, "W"},
    {0x1E87, "w"},    {0x1E88, "W"},    {0x1E89, "w"},    {0x1E8A, "X"},     {0x1E8B, "x"},
    {0x1E8C, "X"},    {0x1E8D, "x"},    {0x1E8E, "Y"},    {0x1E8F, "y"},     {0x1E90, "Z"},
    {0x1E91, "z"},    {0x1E92, "Z"},    {0x1E93, "z"},    {0x1E94, "Z"},     {0x1E95, "z"},
    {0x1E96, "h"},    {0x1E97, "t"},    {0x1E98, "w"},    {0x1E99, "y"},     {0x1E9B, "s"},
    {0x1EA0, "A"},    {0x1EA1, "a"},    {0x1EA2, "A"},    {0x1EA3, "a"},     {0x1EA4, "\xC2"},
    {0x1EA5, "\xE2"}, {0x1EA6, "\xC2"}, {0x1EA7, "\xE2"}, {0x1EA8, "\xC2"},  {0x1EA9, "\xE2"},
    {0x1EAA, "\xC2"}, {0x1EAB, "\xE2"}, {0x1EAC, "A"},    {0x1EAD, "a"},     {0x1EAE, "A"},
    {0x1EAF, "a"},    {0x1EB0, "A"},    {0x1EB1, "a"},    {0x1EB2, "A"},     {0x1EB3, "a"},
    {0x1EB4, "A"},    {0x1EB5, "a"},    {0x1EB6, "A"},    {0x1EB7, "a"},     {0x1EB8, "E"},
    {0x1EB9, "e"},    {0x1EBA, "E"},    {0x1EBB, "e"},    {0x1EBC, "E"},     {0x1EBD, "e"},
    {0x1EBE, "\xCA"}, {0x1EBF, "\xEA"}, {0x1EC0, "\xCA"}, {0x1EC1, "\xEA"},  {0x1EC2, "\xCA"},
    {0x1EC3, "\xEA"}, {0x1EC4, "\xCA"}, {0x1EC5, "\xEA"}, {0x1EC6, "E"},     {0x1EC7, "e"},
    {0x1EC8, "I"},    {0x1EC9, "i"},    {0x1ECA, "I"},    {0x1ECB, "i"},     {0x1ECC, "O"},
    {0x1ECD, "o"},    {0x1ECE, "O"},    {0x1ECF, "o"},    {0x1ED0, "\xD4"},  {0x1ED1, "\xF4"},
    {0x1ED2, "\xD4"}, {0x1ED3, "\xF4"}, {0x1ED4, "\xD4"}, {0x1ED5, "\xF4"},  {0x1ED6, "\xD4"},
    {0x1ED7, "\xF4"}, {0x1ED8, "O"},    {0x1ED9, "o"},    {0x1EDA, "O"},     {0x1EDB, "o"},
    {0x1EDC, "O"},    {0x1EDD, "o"},    {0x1EDE, "O"},    {0x1EDF, "o"},     {0x1EE0, "O"},
    {0x1EE1, "o"},    {0x1EE2, "O"},    {0x1EE3, "o"},    {0x1EE4, "U"},     {0x1EE5, "u"},
    {0x1EE6, "U"},    {0x1EE7, "u"},    {0x1EE8, "U"},    {0x1EE9, "u"},     {0x1EEA, "U"},
    {0x1EEB, "u"},    {0x1EEC, "U"},    {0x1EED, "u"},    {0x1EEE, "U"},     {0x1EEF, "u"},
    {0x1EF0, "U"},    {0x1EF1, "u"},    {0x1EF2, "Y"},    {0x1EF3, "y"},     {0x1EF4, "Y"},
    {0x1EF5, "y"},    {0x1EF6, "Y"},    {0x1EF7, "y"},    {0x1EF8, "Y"},     {0x1EF9, "y"},
    {0x2010, "-"},    {0x2011, "-"},    {0x2012, "-"},    {0x2015, "-"},     {0x2024, "."},
    {0x2025, ".."},   {0x2032, "'"},    {0x2033, "\x22"}, {0x203C, "!!"},    {0x2047, "??"},
    {0x2048, "?!"},   {0x2049, "!?"},   {0x2113, "l"},    {0x2212, "-"},     {0x25A0, "#"},
    {0x25A1, "#"},
};

char32_t Samen(char32_t basis, char32_t accent) {
  const Samenstelling* eind = std::end(kSamen);
  const Samenstelling* p = std::lower_bound(
      std::begin(kSamen), eind, Samenstelling{basis, accent, 0}, [](const auto& a, const auto& b) {
        return a.basis != b.basis ? a.basis < b.basis : a.accent < b.accent;
      });
  return p != eind && p->basis == basis && p->accent == accent ? p->samen : 0;
}

// The ASCII folding of Windows-1252 0x80-0xFF, our own transliteration.
constexpr const char* kAscii[128] = {
    "EUR", "?",   ",",   "f", "\"", "...", "+",  "+", "^", "%", "S",  "<",   "OE", "?",  "Z",
    "?",   "?",   "'",   "'", "\"", "\"",  "*",  "-", "-", "~", "TM", "s",   ">",  "oe", "?",
    "z",   "Y",   " ",   "!", "c",  "L",   "*",  "Y", "|", "S", "\"", "(c)", "a",  "<<", "-",
    "-",   "(R)", "-",   "o", "+-", "2",   "3",  "'", "u", "P", ".",  ",",   "1",  "o",  ">>",
    "1/4", "1/2", "3/4", "?", "A",  "A",   "A",  "A", "A", "A", "AE", "C",   "E",  "E",  "E",
    "E",   "I",   "I",   "I", "I",  "D",   "N",  "O", "O", "O", "O",  "O",   "x",  "O",  "U",
    "U",   "U",   "U",   "Y", "Th", "ss",  "a",  "a", "a", "a", "a",  "a",   "ae", "c",  "e",
    "e",   "e",   "e",   "i", "i",  "i",   "i",  "d", "n", "o", "o",  "o",   "o",  "o",  "/",
    "o",   "u",   "u",   "u", "u",  "y",   "th", "y"};

// Windows-1252 -> ANSEL, built once from the tables above.
struct AnselUit {
  std::array<std::string, 256> bytes;
  std::array<bool, 256> exact{};
};

const AnselUit& AnselTabel() {
  static const AnselUit tabel = [] {
    AnselUit t;
    for (int b = 0; b < 0x80; ++b) {
      t.bytes[static_cast<size_t>(b)] = std::string(1, static_cast<char>(b));
      t.exact[static_cast<size_t>(b)] = true;
    }
    for (int a = 0xA0; a < 0xE0; ++a) {
      const char32_t cp = kAnsel[static_cast<size_t>(a - 0xA0)];
      if (cp < 0x80) continue;  // the midline letters are not written
      const std::optional<uint8_t> c = platform::CodePointToCp1252(cp);
      if (c && t.bytes[*c].empty()) {
        t.bytes[*c] = std::string(1, static_cast<char>(a));
        t.exact[*c] = true;
      }
    }
    // D-stroke stands in for the capital eth, which ANSEL lacks.
    t.bytes[0xD0].assign(1, '\xA3');
    t.exact[0xD0] = true;
    for (const Samenstelling& s : kSamen) {
      if (s.basis >= 0x80) continue;
      const std::optional<uint8_t> c = platform::CodePointToCp1252(s.samen);
      if (!c || !t.bytes[*c].empty()) continue;
      for (int a = 0xE0; a <= 0xFE; ++a) {
        if (kAnsel[static_cast<size_t>(a - 0xA0)] == s.accent) {
          t.bytes[*c] = std::string{static_cast<char>(a), static_cast<char>(s.basis)};
          t.exact[*c] = true;
        }
      }
    }
    for (int b = 0x80; b < 0x100; ++b) {
      if (t.bytes[static_cast<size_t>(b)].empty())
        t.bytes[static_cast<size_t>(b)] = kAscii[b - 0x80];
    }
    return t;
  }();
  return tabel;
}

// Code points of the bytes of an OEM code page, read once from iconv.
struct OemTabel {
  std::array<char32_t, 256> cp{};
};

OemTabel MaakOemTabel(const char* naam) {
  OemTabel t;
  for (int b = 0; b < 0x80; ++b) t.cp[static_cast<size_t>(b)] = static_cast<char32_t>(b);
  iconv_t cd = iconv_open("UTF-32LE", naam);
  for (int b = 0x80; b < 0x100; ++b) {
    t.cp[static_cast<size_t>(b)] = 0xFFFD;
    if (cd == reinterpret_cast<iconv_t>(-1)) continue;
    char in = static_cast<char>(b);
    unsigned char uit[8] = {};
    char* ip = &in;
    size_t il = 1;
    char* op = reinterpret_cast<char*>(uit);
    size_t ol = sizeof uit;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && ol == 4) {
      t.cp[static_cast<size_t>(b)] =
          static_cast<char32_t>(uit[0] | (uit[1] << 8) | (uit[2] << 16) | (uit[3] << 24));
    }
  }
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  return t;
}

const OemTabel& Oem(Tekenset set) {
  static const OemTabel cp437 = MaakOemTabel("CP437");
  static const OemTabel cp850 = MaakOemTabel("CP850");
  return set == Tekenset::Ibmpc ? cp437 : cp850;
}

std::string Hex4(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(c));
  return buf;
}

// Collects the decoded lines and the reports. The text is written over the
// file's own bytes: no character takes more room than it had in the file
// (the tests hold every table to that), and the writer never passes the
// reader, so a large file needs one buffer, not two.
class Uitvoer {
 public:
  explicit Uitvoer(GedcomTekst& doel) : t_(doel), buf_(doel.tekst.data()) {}
  size_t size() const { return w_; }
  void BeginRegel() {
    ++regel_;
    t_.begin.push_back(static_cast<uint32_t>(w_));
  }
  void Sluit() { t_.begin.push_back(static_cast<uint32_t>(w_)); }
  // A byte or a run of the file that stays as it is (read, not yet passed).
  void Byte(char c) { buf_[w_++] = c; }
  void Bytes(std::string_view r) {
    char* doel = buf_ + w_;
    const char* van = r.data();
    const size_t n = r.size();
    w_ += n;
    // Eight bytes at a time, front to back: once the text lags the file by
    // eight bytes, no word is written over one still to be read.
    if (van - doel >= 8 && n >= 8) {
      size_t k = 0;
      for (; k + 8 <= n; k += 8) std::memcpy(doel + k, van + k, 8);
      if (k < n) std::memcpy(doel + n - 8, van + n - 8, 8);
      return;
    }
    std::memmove(doel, van, n);
  }
  void Melding(char32_t teken, std::string vervanging, TekenMelding::Soort soort) {
    t_.tekens.push_back({regel_, teken, std::move(vervanging), soort});
  }
  // One character of the file as program text; gelezen is the end of its
  // bytes in the file. Returns what was written.
  std::string CodePunt(char32_t cp, const char* gelezen) {
    grens_ = static_cast<size_t>(gelezen - buf_);
    if (cp == 0) return Vervang(0, "?", TekenMelding::Soort::Nul);
    if (cp == 0xFFFD) return Vervang(cp, "?", TekenMelding::Soort::Ongeldig);
    if ((cp >= 0x0300 && cp <= 0x036F) || (cp >= 0xFE20 && cp <= 0xFE2F)) return Accent(cp), "";
    if (const std::optional<uint8_t> c = platform::CodePointToCp1252(cp)) {
      return Schrijf(std::string(1, static_cast<char>(*c)));
    }
    const std::string door = Schrijf(VouwCodePunt(cp));
    Melding(cp, door, TekenMelding::Soort::NietInSet);
    return door;
  }

 private:
  std::string Vervang(char32_t teken, const char* door, TekenMelding::Soort soort) {
    std::string geschreven = Schrijf(door);
    Melding(teken, geschreven, soort);
    return geschreven;
  }
  // Never past the bytes already read: a fold that would not fit is cut.
  std::string Schrijf(std::string tekst) {
    if (w_ + tekst.size() > grens_) tekst.resize(grens_ > w_ ? grens_ - w_ : 0);
    std::memcpy(buf_ + w_, tekst.data(), tekst.size());
    w_ += tekst.size();
    return tekst;
  }
  // A combining mark of Unicode text joins the letter before it.
  void Accent(char32_t accent) {
    const bool letter = w_ > 0 && w_ > t_.begin.back();
    const char32_t basis =
        letter ? platform::Cp1252ToCodePoint(static_cast<uint8_t>(buf_[w_ - 1])) : 0;
    const char32_t samen = letter ? Samen(basis, accent) : 0;
    if (samen != 0) {
      if (const std::optional<uint8_t> c = platform::CodePointToCp1252(samen)) {
        buf_[w_ - 1] = static_cast<char>(*c);
        return;
      }
      return Melding(samen, std::string(1, buf_[w_ - 1]), TekenMelding::Soort::NietInSet);
    }
    Melding(accent, "", TekenMelding::Soort::NietInSet);
  }

  GedcomTekst& t_;
  char* buf_;
  size_t w_ = 0;
  size_t grens_ = 0;
  int64_t regel_ = 0;
};

// Calls regel(a, b) for the unit range of every physical line of n units.
template <class Eenheid, class Regel>
void SplitsRegels(size_t n, Eenheid eenheid, Regel regel) {
  size_t a = 0;
  size_t i = 0;
  while (i < n) {
    const char32_t u = eenheid(i);
    if (u != 0x0D && u != 0x0A) {
      ++i;
      continue;
    }
    regel(a, i);
    ++i;
    if (i < n) {
      const char32_t v = eenheid(i);
      if ((v == 0x0D || v == 0x0A) && v != u) ++i;
    }
    a = i;
  }
  if (a < n) regel(a, n);
}

// Length of a valid UTF-8 sequence at p (at most n bytes), 0 when invalid.
size_t Utf8Reeks(const unsigned char* p, size_t n, char32_t& cp) {
  const unsigned char b = p[0];
  size_t len;
  char32_t min;
  if (b < 0x80) {
    cp = b;
    return 1;
  } else if (b >= 0xC2 && b <= 0xDF) {
    len = 2, min = 0x80, cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3, min = 0x800, cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4, min = 0x10000, cp = b & 0x07;
  } else {
    return 0;
  }
  if (n < len) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((p[k] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[k] & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Eight bytes at a time: a word's bytes that equal zero get their high bit
// set; only the lowest such bit is sure, and only that one is used.
constexpr uint64_t kEen = 0x0101010101010101ull, kHoog = 0x8080808080808080ull;
inline uint64_t NulBytes(uint64_t x) { return (x - kEen) & ~x & kHoog; }
inline uint64_t LeesWoord(const char* p) {
  uint64_t x;
  std::memcpy(&x, p, 8);
  if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);
  return x;
}

// The first '\r' or '\n' from a on, or e.
const char* RegelEinde(const char* a, const char* e) {
  for (; e - a >= 8; a += 8) {
    const uint64_t x = LeesWoord(a);
    const uint64_t m = NulBytes(x ^ (kEen * '\n')) | NulBytes(x ^ (kEen * '\r'));
    if (m != 0) return a + (std::countr_zero(m) >> 3);
  }
  while (a < e && *a != '\n' && *a != '\r') ++a;
  return a;
}

// The first line end or NUL from a on, or e; with hoog also the first byte
// from 0x80 on.
const char* EersteBijzondere(const char* a, const char* e, bool hoog) {
  const uint64_t h = hoog ? kHoog : 0;
  for (; e - a >= 8; a += 8) {
    const uint64_t x = LeesWoord(a);
    const uint64_t m =
        (x & h) | NulBytes(x) | NulBytes(x ^ (kEen * '\n')) | NulBytes(x ^ (kEen * '\r'));
    if (m != 0) return a + (std::countr_zero(m) >> 3);
  }
  while (a < e && *a != 0 && *a != '\n' && *a != '\r' &&
         (!hoog || static_cast<unsigned char>(*a) < 0x80))
    ++a;
  return a;
}

// The first byte of an invalid UTF-8 sequence, or npos.
size_t EersteFoutUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    const size_t len = Utf8Reeks(p + i, s.size() - i, cp);
    if (len == 0) return i;
    i += len;
  }
  return std::string_view::npos;
}

int64_t RegelVanPositie(std::string_view s, size_t pos) {
  int64_t regel = 1;
  for (size_t i = 0; i < pos && i < s.size(); ++i) {
    if (s[i] != '\r' && s[i] != '\n') continue;
    ++regel;
    if (i + 1 < pos && (s[i + 1] == '\r' || s[i + 1] == '\n') && s[i + 1] != s[i]) ++i;
  }
  return regel;
}

void DecodeerAnselRegel(std::string_view r, Uitvoer& uit) {
  const auto* p = reinterpret_cast<const unsigned char*>(r.data());
  size_t i = 0;
  while (i < r.size()) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      if (b == 0) {
        uit.CodePunt(0, r.data() + i + 1);
      } else {
        uit.Byte(static_cast<char>(b));
      }
      ++i;
      continue;
    }
    if (!IsAnselAccent(b)) {
      const char32_t cp = b >= 0xA0 ? kAnsel[b - 0xA0] : 0;
      uit.CodePunt(cp == 0 ? 0xFFFD : cp, r.data() + i + 1);
      ++i;
      continue;
    }
    const size_t eerste = i;
    while (i < r.size() && IsAnselAccent(p[i])) ++i;
    if (i == r.size()) {
      for (size_t k = eerste; k < i; ++k)
        uit.Melding(kAnsel[p[k] - 0xA0], "", TekenMelding::Soort::AccentZonderLetter);
      break;
    }
    const unsigned char basis = p[i++];
    char32_t c = basis < 0x80 ? basis : (basis >= 0xA0 ? kAnsel[basis - 0xA0] : 0);
    if (c == 0) c = 0xFFFD;
    std::vector<char32_t> los;
    for (size_t k = eerste; k < i - 1; ++k) {
      const char32_t accent = kAnsel[p[k] - 0xA0];
      const char32_t s = Samen(c, accent);
      if (s != 0) {
        c = s;
      } else {
        los.push_back(accent);
      }
    }
    if (los.empty()) {
      uit.CodePunt(c, r.data() + i);
      continue;
    }
    // The mark has no letter of its own with this base: the letter stays.
    const std::string letter = uit.CodePunt(c, r.data() + i);
    for (const char32_t accent : los) uit.Melding(accent, letter, TekenMelding::Soort::NietInSet);
  }
}

}  // namespace

bool IsAnselAccent(uint8_t byte) { return byte >= 0xE0 && kAnsel[byte - 0xA0] != 0; }

char32_t AnselNaarCodePunt(uint8_t byte) {
  if (byte < 0x80) return byte;
  return byte >= 0xA0 ? kAnsel[byte - 0xA0] : 0;
}

std::string VouwCodePunt(char32_t teken) {
  const Vouw* eind = std::end(kVouw);
  const Vouw* p = std::lower_bound(std::begin(kVouw), eind, teken,
                                   [](const Vouw& v, char32_t t) { return v.teken < t; });
  if (p != eind && p->teken == teken) return p->tekst;
  return "?";
}

std::string_view AsciiVouw(uint8_t teken) {
  static const std::array<char, 128> laag = [] {
    std::array<char, 128> a{};
    for (int i = 0; i < 128; ++i) a[static_cast<size_t>(i)] = static_cast<char>(i);
    return a;
  }();
  if (teken < 0x80) return std::string_view(&laag[teken], 1);
  return kAscii[teken - 0x80];
}

bool EncodeerTeken(UitvoerSet set, uint8_t teken, std::string& uit) {
  switch (set) {
    case UitvoerSet::Ansi:
      uit.push_back(static_cast<char>(teken));
      return true;
    case UitvoerSet::Utf8:
      platform::AppendUtf8(uit, platform::Cp1252ToCodePoint(teken));
      return true;
    case UitvoerSet::Ansel: {
      const AnselUit& t = AnselTabel();
      uit += t.bytes[teken];
      return t.exact[teken];
    }
    case UitvoerSet::Ascii:
      uit += AsciiVouw(teken);
      return teken < 0x80;
  }
  return false;
}

const char* UitvoerSetChar(UitvoerSet set) {
  switch (set) {
    case UitvoerSet::Ansi:
      return "ANSI";
    case UitvoerSet::Ansel:
      return "ANSEL";
    case UitvoerSet::Ascii:
      return "ASCII";
    case UitvoerSet::Utf8:
      return "UTF-8";
  }
  return "ANSI";
}

std::string TekensetNaam(Tekenset set) {
  switch (set) {
    case Tekenset::Automatisch:
      return "";
    case Tekenset::Ansi:
      return "ANSI";
    case Tekenset::Ansel:
      return "ANSEL";
    case Tekenset::Utf8:
      return "UTF-8";
    case Tekenset::Oem:
      return "OEM";
    case Tekenset::Utf16BE:
      return "UTF-16 Big Endian";
    case Tekenset::Utf16LE:
      return "UTF-16 Little Endian";
    case Tekenset::Utf32BE:
      return "UTF-32 Big Endian";
    case Tekenset::Utf32LE:
      return "UTF-32 Little Endian";
    case Tekenset::Ibmpc:
      return "IBMPC";
  }
  return "";
}

Tekenset TekensetVanChar(std::string_view waarde) {
  while (!waarde.empty() && (waarde.front() == ' ' || waarde.front() == '\t'))
    waarde.remove_prefix(1);
  while (!waarde.empty() && (waarde.back() == ' ' || waarde.back() == '\t'))
    waarde.remove_suffix(1);
  const std::string w = AsciiHoofdletters(waarde);
  if (w == "ANSEL") return Tekenset::Ansel;
  if (w == "UTF8" || w == "UTF-8" || w == "UNICODE") return Tekenset::Utf8;
  if (w == "ANSI" || w == "ASCII" || w == "IBM WINDOWS" || w == "WINDOWS" || w == "CP1252" ||
      w == "WINDOWS-1252")
    return Tekenset::Ansi;
  if (w == "IBMPC" || w == "IBM PC" || w == "CP437" || w == "IBM DOS") return Tekenset::Ibmpc;
  return Tekenset::Oem;
}

Tekenset BepaalTekenset(std::string_view bytes, Tekenset keuze, int64_t& bom_lengte,
                        bool* utf8Herkend) {
  bom_lengte = 0;
  if (utf8Herkend) *utf8Herkend = false;
  auto begint = [&](std::string_view m) { return bytes.substr(0, m.size()) == m; };
  using namespace std::string_view_literals;
  if (begint("\xEF\xBB\xBF"sv)) return bom_lengte = 3, Tekenset::Utf8;
  if (begint("\xFF\xFE\0\0"sv)) return bom_lengte = 4, Tekenset::Utf32LE;
  if (begint("\xFF\xFE"sv)) return bom_lengte = 2, Tekenset::Utf16LE;
  if (begint("\xFE\xFF"sv)) return bom_lengte = 2, Tekenset::Utf16BE;
  if (begint("\0\0\xFE\xFF"sv)) return bom_lengte = 4, Tekenset::Utf32BE;
  // Without a mark, the zero bytes around the leading "0" give the width away.
  if (bytes.size() >= 4) {
    const bool z0 = bytes[0] == 0, z1 = bytes[1] == 0, z2 = bytes[2] == 0, z3 = bytes[3] == 0;
    if (!z0 && z1 && z2 && z3) return Tekenset::Utf32LE;
    if (z0 && z1 && z2 && !z3) return Tekenset::Utf32BE;
    if (!z0 && z1 && !z2 && z3) return Tekenset::Utf16LE;
    if (z0 && !z1 && z2 && !z3) return Tekenset::Utf16BE;
  }
  if (keuze != Tekenset::Automatisch) return keuze;
  // The CHAR line of the header: up to the second record, read no further.
  Tekenset gevonden = Tekenset::Ansi;
  bool charGezien = false;
  int records = 0;
  for (size_t a = 0; a < bytes.size();) {
    size_t b = a;
    while (b < bytes.size() && bytes[b] != '\r' && bytes[b] != '\n') ++b;
    std::string_view r = bytes.substr(a, b - a);
    while (!r.empty() && (r.front() == ' ' || r.front() == '\t')) r.remove_prefix(1);
    if (!r.empty() && r.front() == '0' && ++records > 1) break;
    if (r.size() >= 6 && AsciiHoofdletters(r.substr(0, 6)) == "1 CHAR" &&
        (r.size() == 6 || r[6] == ' ' || r[6] == '\t')) {
      gevonden = TekensetVanChar(r.substr(6));
      charGezien = true;
      break;
    }
    a = b + 1;
  }
  if (!charGezien) {
    // No CHAR line: UTF-8 when every byte fits it and one is above ASCII
    // (text in Windows-1252 almost never does).
    const bool hoog = std::any_of(bytes.begin(), bytes.end(),
                                  [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (hoog && EersteFoutUtf8(bytes) == std::string_view::npos) {
      if (utf8Herkend) *utf8Herkend = true;
      return Tekenset::Utf8;
    }
  }
  return gevonden;
}

GedcomTekst DecodeerGedcom(std::string_view bytes, Tekenset keuze) {
  return DecodeerGedcomBytes(GedcomBuffer(bytes), keuze);
}

GedcomTekst DecodeerGedcomBytes(GedcomBuffer buffer, Tekenset keuze) {
  GedcomTekst t;
  t.tekst = std::move(buffer);
  // The text is written over these bytes; the buffer never grows from here.
  const std::string_view bytes(t.tekst);
  bool utf8Herkend = false;
  t.set = BepaalTekenset(bytes, keuze, t.bom_lengte, &utf8Herkend);
  if (utf8Herkend) {
    t.opmerkingen.push_back(TranslateTekst(
        "Het bestand noemt geen karakterset; de tekst is geldige UTF-8 en wordt als UTF-8 "
        "gelezen"));
  }
  std::string_view s = bytes.substr(static_cast<size_t>(t.bom_lengte));
  if (t.set == Tekenset::Utf8 && t.bom_lengte == 0) {
    const size_t fout = EersteFoutUtf8(s);
    if (fout != std::string_view::npos) {
      t.set = Tekenset::Ansi;
      t.berichten.push_back(
          Vul(TranslateTekst("Regel %s: geen geldige UTF-8; het bestand wordt als "
                             "ANSI (Windows-1252) gelezen"),
              {std::to_string(RegelVanPositie(s, fout))}));
    }
  }
  Uitvoer uit(t);
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  switch (t.set) {
    case Tekenset::Utf16LE:
    case Tekenset::Utf16BE:
    case Tekenset::Utf32LE:
    case Tekenset::Utf32BE: {
      const bool breed = t.set == Tekenset::Utf32LE || t.set == Tekenset::Utf32BE;
      const bool be = t.set == Tekenset::Utf16BE || t.set == Tekenset::Utf32BE;
      const size_t w = breed ? 4 : 2;
      const size_t n = s.size() / w;
      auto eenheid = [&](size_t i) -> char32_t {
        const unsigned char* q = p + i * w;
        char32_t v = 0;
        for (size_t k = 0; k < w; ++k) {
          const unsigned char byte = be ? q[k] : q[w - 1 - k];
          v = (v << 8) | byte;
        }
        return v;
      };
      // Read before the text is written over the last unit.
      const bool open = n > 0 && eenheid(n - 1) != 0x0D && eenheid(n - 1) != 0x0A;
      SplitsRegels(n, eenheid, [&](size_t a, size_t b) {
        uit.BeginRegel();
        for (size_t i = a; i < b; ++i) {
          char32_t u = eenheid(i);
          if (!breed && u >= 0xD800 && u <= 0xDBFF && i + 1 < b) {
            const char32_t v = eenheid(i + 1);
            if (v >= 0xDC00 && v <= 0xDFFF) {
              u = 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00);
              ++i;
            }
          }
          if ((u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF) u = 0xFFFD;
          uit.CodePunt(u, s.data() + (i + 1) * w);
        }
      });
      if (s.size() % w != 0) {
        // Bytes of an incomplete last unit: a line of their own when the
        // text before them ended its line.
        if (!open) uit.BeginRegel();
        uit.CodePunt(0xFFFD, s.data() + s.size());
      }
      break;
    }
    default: {
      // Only a 0x1A at the very end of an 8-bit file is an end-of-file mark.
      if (!s.empty() && s.back() == '\x1A') s.remove_suffix(1);
      // Every line end counted once, so that the line starts never move.
      // Both counted in one pass over the file.
      size_t einden = 0;
      for (const char c : s) einden += static_cast<size_t>((c == '\n') | (c == '\r'));
      t.begin.reserve(einden + 2);
      const Tekenset set = t.set;
      const char* a = s.data();
      const char* const eind = a + s.size();
      // Each kind of line end ends one line, as in SplitsRegels.
      const auto naEinde = [&](const char* b) {
        const char c = *b++;
        if (b < eind && (*b == '\r' || *b == '\n') && *b != c) ++b;
        return b;
      };
      if (set == Tekenset::Ansel) {
        while (a < eind) {
          const char* b = RegelEinde(a, eind);
          uit.BeginRegel();
          DecodeerAnselRegel(std::string_view(a, static_cast<size_t>(b - a)), uit);
          if (b == eind) break;
          a = naEinde(b);
        }
        break;
      }
      // Plain bytes go over in runs, found eight at a time: most lines are
      // nothing else.
      const bool hoog = set != Tekenset::Ansi;
      const auto* q = reinterpret_cast<const unsigned char*>(a);
      while (a < eind) {
        uit.BeginRegel();
        while (a < eind) {
          const char* b = EersteBijzondere(a, eind, hoog);
          if (b > a) {
            uit.Bytes(std::string_view(a, static_cast<size_t>(b - a)));
            a = b;
            if (a == eind) break;
          }
          const size_t i = static_cast<size_t>(a - s.data());
          const unsigned char b0 = q[i];
          if (b0 == '\r' || b0 == '\n') {
            a = naEinde(a);
            break;
          }
          if (b0 == 0) {
            uit.CodePunt(0, a + 1);
            ++a;
          } else if (set == Tekenset::Utf8) {
            char32_t cp = 0;
            const size_t len = Utf8Reeks(q + i, static_cast<size_t>(eind - a), cp);
            a += len == 0 ? 1 : len;
            uit.CodePunt(len == 0 ? 0xFFFD : cp, a);
          } else {
            uit.CodePunt(Oem(set).cp[b0], a + 1);
            ++a;
          }
        }
      }
    }
  }
  uit.Sluit();
  t.tekst.resize(uit.size());
  if (t.begin.size() == 1) t.begin.clear();
  return t;
}

std::string TekenMelding::Tekst() const {
  const std::string r = std::to_string(regel);
  const std::string u = "U+" + Hex4(teken);
  switch (soort) {
    case Soort::NietInSet:
      if (vervanging.empty())
        return Vul(TranslateTekst("Regel %s: het teken %s komt niet voor in de tekenset van de "
                                  "stamboom; weggelaten"),
                   {r, u});
      return Vul(TranslateTekst("Regel %s: het teken %s komt niet voor in de tekenset van de "
                                "stamboom; vervangen door %s"),
                 {r, u, vervanging});
    case Soort::Ongeldig:
      return Vul(TranslateTekst("Regel %s: ongeldige tekencode; vervangen door %s"),
                 {r, vervanging});
    case Soort::Nul:
      return Vul(TranslateTekst("Regel %s: een nul-byte in de tekst; vervangen door %s"),
                 {r, vervanging});
    case Soort::AccentZonderLetter:
      return Vul(TranslateTekst("Regel %s: accentteken %s zonder letter; weggelaten"), {r, u});
  }
  return "";
}

bool LeesGedcomBytes(const std::string& pad, GedcomBuffer& bytes, std::string& fout) {
  bytes.clear();
  fout.clear();
  std::ifstream in(pad, std::ios::binary | std::ios::ate);
  if (!in) {
    fout = TranslateTekst("Openen GEDCOM bestand mislukt");
    return false;
  }
  const std::streamoff grootte = in.tellg();
  if (grootte < 0 || std::filesystem::is_directory(pad)) {
    fout = TranslateTekst("Openen GEDCOM bestand mislukt");
    return false;
  }
  if (static_cast<int64_t>(grootte) > kMaxGedcomBytes) {
    fout = Vul(TranslateTekst("Het GEDCOM bestand is groter dan %s bytes en wordt niet gelezen"),
               {std::to_string(kMaxGedcomBytes)});
    return false;
  }
  // The fresh pages are cleared by the system on their first touch: on a
  // few threads at once rather than one by one under the read.
  bytes.reserve(static_cast<size_t>(grootte));
  platform::TouchLarge(bytes.data(), static_cast<size_t>(grootte));
  bytes.resize(static_cast<size_t>(grootte));
  in.seekg(0);
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    bytes.clear();
    fout = TranslateTekst("Openen GEDCOM bestand mislukt");
    return false;
  }
  return true;
}

}  // namespace gedcom
