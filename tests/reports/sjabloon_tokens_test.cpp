// The token reader: what becomes a tag, what stays plain text, and how
// blanks, comments and line ends reach the output.
#include <gtest/gtest.h>

#include <string>

#include "reports/engine/tag_tokens.h"

namespace {

// The text as the reader cuts it: plain text as copied, each tag as {NAME}.
std::string Tokens(const std::string& tekst) {
  TagTokens tags;
  // The reader takes a pointer to a string it may change, so it gets a copy that lives as long as
  // the reader.
  std::string bron = tekst;
  extendedFile in(&bron);
  in.Open("r");
  std::string uit_tekst;
  extendedFile uit(&uit_tekst);
  // The bound ends the test with a wrong text, instead of letting it hang, if the reader stops
  // moving forward.
  for (int i = 0; i < 1000; ++i) {
    int32_t index = -1;
    const int16_t tag = tags.NextToken(in, uit, index, false, 0);
    // Only tag 0 together with index 0 means the end of the text. The index starts at -1, so the 0
    // must have been set by the reader.
    if (tag == 0 && index == 0) break;
    // The reader copies plain text to the same output itself, so the marks land between the pieces
    // in template order.
    uit.Write("{" + std::string(tags.GetItem(index).naam) + "}");
  }
  return uit_tekst;
}

// A tag is recognised only as a whole word, so _NAME_SURN stays text. After 100 characters a word
// is cut, and the _SURN behind the 100 y's then counts as a word of its own. An empty line
// disappears under LF, but under CR LF it leaves a bare LF.
TEST(SjabloonTokens, GoldenCutsOfTemplateTexts) {
  const std::string honderd(100, 'y');
  const struct {
    const char* naam;
    std::string sjabloon;
    std::string verwacht;
  } kGevallen[] = {
      {"empty template", "", ""},
      {"two tags written together", "_NAME_SURN", "_NAME_SURN"},
      {"two tags apart", "_NAME _SURN", "{_NAME} {_SURN}"},
      {"lower case", "_name _Surn", "_name _Surn"},
      {"? and [ without a pair", "a ?b [x ?] [&", "a ?b [x {?]} {[&}"},
      {"whole-line comment", "Kop\n:. weg ermee\n   Regel", "Kop\nRegel"},
      {"comment after text", "abc :. weg\n    def", "abc def"},
      {"indentation dropped, end blanks kept", "x\n   y  \n\tz", "x\ny  \nz"},
      {"empty line under LF", "a\n\nb", "a\nb"},
      {"empty line under CR LF", "a\r\n\r\nb", "a\r\n\nb"},
      {"101-character word", honderd + "_SURN", honderd + "{_SURN}"},
      {"accented letters belong to a word", "_NAME\xE9 _NAME", "_NAME\xE9 {_NAME}"},
      {"0xFF ends the text", "_NAME\xFF _SURN", "{_NAME}"},
      {"comment at the very end", "a :. b", "a "},
  };
  for (const auto& g : kGevallen) EXPECT_EQ(Tokens(g.sjabloon), g.verwacht) << g.naam;
}

TEST(SjabloonTokens, PeekOverPlainTextConsumesNothingAndFindsATag) {
  TagTokens tags;
  std::string bron = "abc _NAME";
  extendedFile in(&bron);
  in.Open("r");
  std::string uit_tekst;
  extendedFile uit(&uit_tekst);
  int32_t index = -1;
  EXPECT_EQ(tags.PeekToken(in, uit, index), 0);
  EXPECT_EQ(index, 0);
  // The reader has gone back to the start, so the next real read can still copy "abc ".
  EXPECT_EQ(in.positie(), 0);
  EXPECT_EQ(uit_tekst, "");

  std::string bron2 = "_NAME(";
  extendedFile in2(&bron2);
  in2.Open("r");
  EXPECT_EQ(tags.PeekToken(in2, uit, index), Tag("_NAME"));
  // Unlike plain text, a tag found by the peek is consumed: the five characters of _NAME are gone
  // and the ( is next. A caller that does not want the tag has to push its index back.
  EXPECT_EQ(in2.positie(), 5);
  // A put-back index comes back first, without reading.
  tags.PushBack(index);
  EXPECT_EQ(tags.NextToken(in2, uit, index, false, 0), Tag("_NAME"));
  EXPECT_EQ(in2.positie(), 5);
  EXPECT_EQ(tags.LastTag(), Tag("_NAME"));
}

TEST(SjabloonTokens, ComparisonModeMarksOperators) {
  TagTokens tags;
  std::string bron = "1<=2 3!4 a==b";
  extendedFile in(&bron);
  in.Open("r");
  std::string uit_tekst;
  extendedFile uit(&uit_tekst);
  int32_t index = 0;
  // One call is enough, as the text holds no tag to stop at. Operators of two characters are
  // marked as one: <= does not become < and =.
  tags.NextToken(in, uit, index, false, kLeesVergelijking);
  EXPECT_EQ(uit_tekst, "1[&<=&]2 3[&!&]4 a[&==&]b");
}

TEST(SjabloonTokens, UserFunctionsAreTagsOfTheirOwnAndDefinedOncePerPlace) {
  TagTokens tags;
  std::string bron = "body";
  extendedFile in(&bron);
  in.Open("r");
  EXPECT_TRUE(tags.DefineFunction(in, "Kop"));
  EXPECT_TRUE(tags.DefineFunction(in, "Kop"));  // the same definition again
  // One character further, the same name counts as a second definition at another place and is
  // refused.
  in.GetChar();
  EXPECT_FALSE(tags.DefineFunction(in, "Kop"));  // elsewhere: refused
  EXPECT_FALSE(tags.DefineFunction(in, "_NAME"));
  const int32_t index = tags.Find("Kop");
  // Stops the test here when Kop is not found, since a negative index must not go into GetItem.
  ASSERT_GE(index, 0);
  EXPECT_EQ(tags.GetItem(index).nummer, kTagGebruikersFunctie);
  // Still the place of the first definition; the refused one has not moved it.
  EXPECT_EQ(tags.FunctiePositie(index), (HrdMark{0, 1}));
  EXPECT_EQ(tags.NaamVan(Tag("_FACTNOTE")), "_FACTNOTE");  // the first of a shared number
  EXPECT_EQ(tags.NaamVan(0), "");
}

}  // namespace
