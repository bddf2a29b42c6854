#include "platform/cp1252.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

namespace {

using platform::Unmappable;

std::string AllBytes() {
  std::string s;
  for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
  return s;
}

TEST(Cp1252, EveryByteSurvivesTheRoundTrips) {
  const std::string all = AllBytes();
  auto via8 = platform::Utf8ToCp1252(platform::Cp1252ToUtf8(all));
  EXPECT_TRUE(via8.Complete());
  EXPECT_EQ(via8.text, all);
  auto via16 = platform::Utf16ToCp1252(platform::Cp1252ToUtf16(all));
  EXPECT_TRUE(via16.Complete());
  EXPECT_EQ(via16.text, all);
  auto via32 = platform::CodePointsToCp1252(platform::Cp1252ToCodePoints(all));
  EXPECT_TRUE(via32.Complete());
  EXPECT_EQ(via32.text, all);
}

// glibc's converter is an independent reference for the 251 defined bytes.
TEST(Cp1252, DefinedBytesAgreeWithTheSystemConverter) {
  iconv_t cd = iconv_open("UTF-8", "CP1252");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  for (int b = 0; b < 256; ++b) {
    if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) continue;
    char in = static_cast<char>(b);
    char out[8] = {};
    char* pin = &in;
    char* pout = out;
    size_t nin = 1, nout = sizeof out;
    ASSERT_NE(iconv(cd, &pin, &nin, &pout, &nout), static_cast<size_t>(-1)) << b;
    EXPECT_EQ(platform::Cp1252ToUtf8(std::string(1, in)), std::string(out, pout)) << b;
  }
  iconv_close(cd);
}

TEST(Cp1252, UndefinedBytesAreTheirC1ControlsAndOtherC1sDoNotMap) {
  for (uint8_t b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
    EXPECT_EQ(platform::Cp1252ToCodePoint(b), static_cast<char32_t>(b));
    EXPECT_EQ(platform::CodePointToCp1252(b), b);
  }
  EXPECT_EQ(platform::Cp1252ToCodePoint(0x80), U'\u20AC');
  EXPECT_EQ(platform::Cp1252ToCodePoint(0x9F), U'\u0178');
  // U+0080 and U+009F have no byte: 0x80 and 0x9F hold other characters.
  EXPECT_FALSE(platform::CodePointToCp1252(0x80).has_value());
  EXPECT_FALSE(platform::CodePointToCp1252(0x9F).has_value());
  EXPECT_FALSE(platform::CodePointToCp1252(0x100).has_value());
}

struct Utf8Case {
  const char* name;
  std::string input;
  std::string want;  // with the default policy, '?' for each unmapped item
  std::vector<size_t> positions;
  std::vector<bool> malformed;
};

TEST(Cp1252, Utf8ConversionReportsWhatDidNotMap) {
  const Utf8Case cases[] = {
      {"plain", "Kopi\xC3\xABren", "Kopi\xEBren", {}, {}},
      {"euro and quotes", "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D", "\x80 \x93x\x94", {}, {}},
      {"polish l", "Wa\xC5\x82\xC4\x99sa", "Wa??sa", {2, 4}, {false, false}},
      {"emoji",
       "a\xF0\x9F\x98\x80"
       "b",
       "a?b",
       {1},
       {false}},
      {"overlong",
       "a\xC0\x80"
       "b",
       "a??b",
       {1, 2},
       {true, true}},
      {"surrogate", "\xED\xA0\x80", "???", {0, 1, 2}, {true, true, true}},
      {"truncated", "x\xE2\x82", "x?", {1}, {true}},
      {"truncated then ascii",
       "\xE2\x82"
       "A",
       "?A",
       {0},
       {true}},
      {"lone continuation",
       "\x80"
       "A",
       "?A",
       {0},
       {true}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "????", {0, 1, 2, 3}, {true, true, true, true}},
      {"invalid lead",
       "\xF5"
       "A",
       "?A",
       {0},
       {true}},
  };
  for (const auto& c : cases) {
    auto r = platform::Utf8ToCp1252(c.input);
    EXPECT_EQ(r.text, c.want) << c.name;
    ASSERT_EQ(r.unmapped.size(), c.positions.size()) << c.name;
    for (size_t i = 0; i < c.positions.size(); ++i) {
      EXPECT_EQ(r.unmapped[i].position, c.positions[i]) << c.name;
      EXPECT_EQ(r.unmapped[i].malformed, c.malformed[i]) << c.name;
    }
  }
  auto l = platform::Utf8ToCp1252("\xC5\x82");
  ASSERT_EQ(l.unmapped.size(), 1u);
  EXPECT_EQ(l.unmapped[0].code_point, U'\u0142');
}

TEST(Cp1252, PolicyChoosesReplacementOrOmission) {
  auto star = platform::Utf8ToCp1252(
      "a\xC5\x82"
      "b",
      Unmappable::ReplaceWith('*'));
  EXPECT_EQ(star.text, "a*b");
  auto omit = platform::Utf8ToCp1252(
      "a\xC5\x82"
      "b",
      Unmappable::OmitIt());
  EXPECT_EQ(omit.text, "ab");
  // Omitted, but still reported.
  EXPECT_EQ(omit.unmapped.size(), 1u);
}

TEST(Cp1252, Utf16AndCodePoints) {
  auto r = platform::Utf16ToCp1252(u"\u00E9\u20AC\U0001F600\xD800x\xDC00");
  EXPECT_EQ(r.text, "\xE9\x80??x?");
  ASSERT_EQ(r.unmapped.size(), 3u);
  EXPECT_EQ(r.unmapped[0].position, 2u);  // the pair counts as one character
  EXPECT_EQ(r.unmapped[0].code_point, U'\U0001F600');
  EXPECT_FALSE(r.unmapped[0].malformed);
  EXPECT_EQ(r.unmapped[1].position, 4u);
  EXPECT_TRUE(r.unmapped[1].malformed);
  EXPECT_EQ(r.unmapped[2].position, 6u);

  auto c = platform::CodePointsToCp1252(std::u32string{U'A', 0x110000, 0xD800, U'\u0153'});
  EXPECT_EQ(c.text, "A??\x9C");
  ASSERT_EQ(c.unmapped.size(), 2u);
  EXPECT_TRUE(c.unmapped[0].malformed);

  EXPECT_EQ(platform::Cp1252ToUtf16("\x80"), u"\u20AC");
}

TEST(Cp1252, PathsForMessages) {
  EXPECT_EQ(platform::PathToProgramText("/home/jos\xC3\xA9/stamboom.hrdf"),
            "/home/jos\xE9/stamboom.hrdf");
  // A file name that is not UTF-8 at all still gives a readable text.
  EXPECT_EQ(platform::PathToProgramText("/tmp/\xE9\xC5\x82.txt"), "/tmp/??.txt");
  EXPECT_EQ(platform::ProgramTextToPath("/home/jos\xE9"), "/home/jos\xC3\xA9");
}

// A message names a path as it is on disk: shown, a path with letters
// Windows-1252 lacks is that path, the text around it stays Windows-1252,
// and a text without a marked path reads as before.
TEST(Cp1252, MessagesShowThePathOnDisk) {
  struct Geval {
    std::string pad;      // UTF-8, as on disk
    std::string getoond;  // the path as the message shows it, UTF-8
  };
  for (const Geval& g : {
           Geval{"/home/jos\xC3\xA9/T.hrdf", "/home/jos\xC3\xA9/T.hrdf"},
           Geval{"/t/\xC5\x81\xC3\xB3"
                 "d\xC5\xBA \xE6\x97\xA5/Fam \xC5\x82.hrdf",
                 "/t/\xC5\x81\xC3\xB3"
                 "d\xC5\xBA \xE6\x97\xA5/Fam \xC5\x82.hrdf"},
           Geval{"/t/\xF0\x9F\x98\x80", "/t/\xF0\x9F\x98\x80"},
           // Not UTF-8: no other form than the program text's.
           Geval{"/tmp/\xE9\xC5\x82.txt", "/tmp/??.txt"},
       }) {
    SCOPED_TRACE(g.pad);
    const std::string melding =
        "Bewaard in \xE9\xE9n map \"" + platform::PathToMessageText(g.pad) + "\" (\x80 0).";
    EXPECT_EQ(platform::MessageTextToUtf8(melding),
              "Bewaard in \xC3\xA9\xC3\xA9n map \"" + g.getoond + "\" (\xE2\x82\xAC 0).");
  }
  EXPECT_EQ(platform::MessageTextToUtf16("\xE9 " +
                                         platform::PathToMessageText("/\xC5\x81\xC3\xB3"
                                                                     "d\xC5\xBA/\xF0\x9F\x98\x80")),
            u"\u00E9 /\u0141\u00F3d\u017A/\U0001F600");
  // Program text that holds the markers by chance reads as it always did.
  const std::string vreemd = std::string("a\x1E\xFF\x1F") + "b\x1E";
  EXPECT_EQ(platform::MessageTextToUtf8(vreemd), platform::Cp1252ToUtf8(vreemd));
  EXPECT_EQ(platform::MessageTextToUtf8("geen pad"), "geen pad");
}

}  // namespace
