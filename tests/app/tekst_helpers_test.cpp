/*
 * Tests small text helpers, mostly with tables of input and expected output: numbers to text,
 * escaping for HTML and JSON, language codes, the program title and a digit check. The JSON
 * helpers return separate pieces that the caller joins in order, so one test builds a whole nested
 * object from them.
 */
#include "app/tekst_helpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "app/hrd_version.h"

namespace {

// The minimum is listed because it has no positive counterpart in 32 bits: negating it first and
// then writing the digits would overflow.
TEST(IntToTekst, DecimalWithoutPadding) {
  const std::pair<int32_t, std::string> cases[] = {
      {0, "0"},
      {7, "7"},
      {-7, "-7"},
      {1820, "1820"},
      {std::numeric_limits<int32_t>::max(), "2147483647"},
      {std::numeric_limits<int32_t>::min(), "-2147483648"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(IntToTekst(value), text);
}

// A carriage return yields nothing and a line feed yields the break, so "\r\n" handled one
// character at a time gives one break, not two.
TEST(HtmlEscapeChar, EntitiesAndPlainCharacters) {
  const std::pair<char, std::string> cases[] = {
      {'\n', "<br />"}, {'\r', ""},       {'"', "&quot;"},      {'\'', "&rsquo;"},  {'<', "&lt;"},
      {'>', "&gt;"},    {'~', "&#126;"},  {'\xB1', "&plusmn;"}, {'\xA9', "&copy;"}, {'&', "&amp;"},
      {'a', "a"},       {'\xEB', "\xEB"}, {' ', " "},
  };
  for (const auto& [c, html] : cases) {
    // Going through unsigned char prints \xEB as 235, also where char is signed.
    EXPECT_EQ(HtmlEscapeChar(c), html) << static_cast<int>(static_cast<unsigned char>(c));
  }
  // Each result is a value of its own: a second call does not change the first.
  const std::string a = HtmlEscapeChar('a');
  const std::string b = HtmlEscapeChar('b');
  EXPECT_EQ(a + b, "ab");
}

// Numbers outside 2 to 10 fall back to "NL", on both sides of the range.
TEST(GetTaalCode, LanguageNumbers) {
  const std::pair<int, std::string> cases[] = {
      {2, "EN"}, {3, "NL"},  {4, "FR"}, {5, "DE"}, {6, "DA"},  {7, "NO"},  {8, "ES"},
      {9, "PT"}, {10, "IT"}, {0, "NL"}, {1, "NL"}, {11, "NL"}, {-1, "NL"},
  };
  for (const auto& [taal, code] : cases) EXPECT_EQ(GetTaalCode(taal), code) << taal;
}

TEST(JsonEscape, QuotesBackslashesAndControlCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"Jan \"de Ruyter\"", "Jan \\\"de Ruyter\\\""},
      {"C:\\map", "C:\\\\map"},
      // Line ends and tabs may not stand raw inside a JSON string.
      {"regel 1\r\nregel 2", "regel 1\\u000D\\u000Aregel 2"},
      {std::string("a\tb\x01", 4) + std::string(1, '\0') + "c", "a\\u0009b\\u0001\\u0000c"},
      {"\x1F \x7F", "\\u001F \x7F"},
      // Windows-1252 letters are converted at the edge, not here.
      {"Kopi\xEBren", "Kopi\xEBren"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(JsonEscape(in), out) << in;
}

TEST(Json, PiecesMakeAnObject) {
  // The bool says whether a comma follows the piece. The caller must pass false for the last
  // member at each level, as the pieces do not know what comes after them.
  const std::string json = JsonObjectBegin() + JsonPairTekst("naam", "Jan \"J\"", true) +
                           JsonPairGetal("jaar", -1820, true) + JsonArrayBegin("kinderen") +
                           JsonObjectBegin() + JsonPairGetal("id", 7, false) +
                           JsonObjectEnd(false) + JsonArrayEnd(false) + JsonObjectEnd(false);
  EXPECT_EQ(json, "{\"naam\" : \"Jan \\\"J\\\"\",\"jaar\" : -1820,\"kinderen\" : [{\"id\" : 7}]}");
  EXPECT_EQ(JsonObjectEnd(true), "},");
  EXPECT_EQ(JsonArrayEnd(true), "],");
}

TEST(GetProgrammaTitel, BetaBuildsUseTheirOwnFolders) {
  struct Case {
    HrdVersion versie;
    std::string titel;
  };
  // A last version number other than zero marks a beta, except in versions as old as 2.5.
  const Case cases[] = {
      {HrdVersion(4, 2, 0, 0), "Helmrod"},
      {HrdVersion(4, 2, 0, 5), "Helmrod beta"},
      {HrdVersion(2, 5, 0, 3), "Helmrod"},  // before beta builds existed
  };
  for (const auto& c : cases) EXPECT_EQ(GetProgrammaTitel(c.versie), c.titel) << c.versie.ToTekst();
}

TEST(IsAlleenCijfers, DigitsOnly) {
  // Empty text counts as digits only, so a caller that needs a number must test for emptiness
  // itself. The literal with the zero byte is split because "\02" would be one octal escape, and
  // its length is given because the text would otherwise end at that byte.
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {"0", true},
      {"1234567890", true},
      {"12a", false},
      {" 12", false},
      {"12 ", false},
      {"-1", false},
      {"\xB2", false},
      {std::string("1\0"
                   "2",
                   3),
       false},
  };
  for (const auto& [text, digits] : cases) EXPECT_EQ(IsAlleenCijfers(text), digits) << text;
}

}  // namespace
