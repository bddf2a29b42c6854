#include "app/tekst_compare.h"

#include <gtest/gtest.h>

#include "app/tekst_case.h"

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

struct CompareCase {
  const char* a;
  const char* b;
  int zonder_spaties;  // CompareTekstZonderSpaties
  int str;             // sign of CompareStrNull
  int text;            // sign of CompareTextNull
};

TEST(TekstCompare, TheThreeOrders) {
  const CompareCase cases[] = {
      {nullptr, nullptr, 0, 0, 0},
      {nullptr, "", -1, -1, -1},
      {"", nullptr, 1, 1, 1},
      {"", "", 0, 0, 0},
      {"a", "B", -1, 1, -1},
      {"B", "a", 1, -1, 1},
      {"van Dam", "VANDAM", 0, 1, -1},
      {"ab ", "ab", 1, 1, 1},
      {"ab", "a b", 0, 1, 1},
      {" ab", "ab", 0, -1, -1},
      {"abc", "abd", -1, -1, -1},
      {"ab", "abc", -1, -1, -1},
      // Accented letters fold to their capitals and sort after Z.
      {"\xEBlla", "\xCBLLA", 0, 1, 0},
      {"\xE9", "z", 1, 1, 1},
      {"\x9A", "\x8A", 0, 1, 0},
      {"\xFF", "\x9F", 0, 1, 0},
      // Bytes above 0x7F count as unsigned.
      {"\x80", "a", 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.a ? c.a : "(none)") << " / " << (c.b ? c.b : "(none)"));
    EXPECT_EQ(CompareTekstZonderSpaties(c.a, c.b), c.zonder_spaties);
    EXPECT_EQ(CompareStrNull(c.a, c.b), c.str);
    EXPECT_EQ(Sign(CompareTextNull(c.a, c.b)), c.text);
  }
}

TEST(TekstCase, FoldsEveryLetterOfTheCodePage) {
  // Every byte's upper case folds back to its lower case when it is a letter
  // with a partner; the mapping is its own inverse on those pairs.
  int pairs = 0;
  for (int c = 0; c < 256; ++c) {
    const auto byte = static_cast<unsigned char>(c);
    const unsigned char upper = UpperCase1252(byte);
    if (upper != byte) {
      EXPECT_EQ(LowerCase1252(upper), byte) << c;
      ++pairs;
    }
  }
  EXPECT_EQ(pairs, 26 + 30 + 4);  // a-z, 0xE0-0xFE but 0xF7, and four in 0x80-0x9F
  EXPECT_EQ(UpperCaseTekst("b\xE9\xEBn \xDF \xB5 \xF7"), "B\xC9\xCBN \xDF \xB5 \xF7");
  EXPECT_EQ(LowerCaseTekst("\x8C\x9F \xD7 IJ"), "\x9C\xFF \xD7 ij");
}

TEST(CommonPathPrefix, PositionOfTheLastSharedSeparator) {
  struct Case {
    const char* a;
    const char* b;
    size_t position;
  };
  const Case cases[] = {
      {"/home/a/b/c.txt", "/home/a/b/d.txt", 9},
      {"/home/a/bc.txt", "/home/a/bd.txt", 7},
      {"/home/a/b", "/home/a/b", 7},
      {"/home/A/b", "/home/a/b", 5},  // Linux names differ in case
      {"x/y", "z/y", 0},
      {"abc", "abd", 0},
      {"", "/x", 0},
      {nullptr, "/x", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CommonPathPrefix(c.a, c.b), c.position) << (c.a ? c.a : "(none)") << " " << c.b;
  }
}

}  // namespace
