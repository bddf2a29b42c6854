// Small text helpers shared by many subsystems: integer text, the HTML form
// of one character, the interface-language code, JSON building blocks, the
// program's title and a digits-only test. Texts are Windows-1252 bytes.
// Pure functions unless noted; safe on any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class HrdVersion;

// Decimal, "-" for negative numbers, no leading zeros or blanks.
std::string IntToTekst(int32_t value);

// The HTML form of one character: LF "<br />", CR dropped, the double quote,
// apostrophe, "&", "<", ">", "~", 0xB1 and 0xA9 as entities; any other
// character itself.
std::string HtmlEscapeChar(char c);

// The two-letter code of an interface-language number ("EN" for 2, "NL"
// for 3 and for every number without a language).
std::string GetTaalCode(int taal);
// The code of the language of the loaded translation table.
std::string GetTaalCode();

// JSON pieces that the caller concatenates. Keys are the program's own and
// are not escaped.
// A backslash before every double quote and backslash; control characters
// (below 0x20) as \u00XX, since JSON strings may not hold them raw.
std::string JsonEscape(std::string_view text);
std::string JsonObjectBegin();
std::string JsonObjectEnd(bool comma);
std::string JsonArrayBegin(std::string_view key);
std::string JsonArrayEnd(bool comma);
std::string JsonPairTekst(std::string_view key, std::string_view value, bool comma);
std::string JsonPairGetal(std::string_view key, int32_t number, bool comma);

// "Helmrod beta" for a beta build of the program, else "Helmrod"; also the
// name of the program's folder in the user's documents folder.
std::string GetProgrammaTitel();
std::string GetProgrammaTitel(const HrdVersion& programma);

// True when every character is "0".."9"; the empty text counts as digits.
bool IsAlleenCijfers(std::string_view text);
