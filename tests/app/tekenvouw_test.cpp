#include "app/tekenvouw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Rij {
  const char* naam;
  std::u16string invoer;
  const char* tekst;  // Windows-1252
  std::vector<VervangenTeken> vervangen;
};

// "U+0141 L" per replaced character, for a readable failure.
std::vector<std::string> Lijst(const std::vector<VervangenTeken>& vervangen) {
  std::vector<std::string> lijst;
  for (const VervangenTeken& v : vervangen) lijst.push_back(TekenNaam(v.teken) + " " + v.door);
  return lijst;
}

// A typed or pasted text becomes program text as a GEDCOM file does: the
// letter without its mark, a look-alike, "?" only where nothing is near; a
// character beyond the first plane (two UTF-16 units) is one character.
TEST(Tekenvouw, UnicodeTextBecomesProgramTextByTheImportsRule) {
  const Rij rijen[] = {
      {"the issue's text",
       u"\u0141\u00F3d\u017A \u0140 \u4E2D\u6587 \U0001F600",
       "L\xF3"
       "dz l\xB7 ?? ?",
       {{0x0141, "L"}, {0x017A, "z"}, {0x0140, "l\xB7"}, {0x4E2D, "?"}, {0x6587, "?"},
        {0x1F600, "?"}}},
      {"Windows-1252 stays", u"\u20AC caf\u00E9 \u0160", "\x80 caf\xE9 \x8A", {}},
      {"emoji pair is one", u"a\U0001F600b\U0001F468", "a?b?", {{0x1F600, "?"}, {0x1F468, "?"}}},
      {"lone surrogates", u"x\xD83D y\xDE00", "x? y?", {{0xFFFD, "?"}, {0xFFFD, "?"}}},
      {"mark joins its letter", u"e\u0301 C\u0327", "\xE9 \xC7", {}},
      {"mark whose letter is folded", u"z\u0301", "z", {{0x017A, "z"}}},
      {"mark without a letter", u"\u0301a\n\u0308", "a\n", {{0x0301, ""}, {0x0308, ""}}},
      {"look-alikes", u"\u2212\u2010\u0132", "--IJ", {{0x2212, "-"}, {0x2010, "-"}, {0x0132, "IJ"}}},
      {"nothing near", u"\u0416\u05D0", "??", {{0x0416, "?"}, {0x05D0, "?"}}},
  };
  for (const Rij& r : rijen) {
    SCOPED_TRACE(r.naam);
    const ProgrammaTekst p = Utf16NaarProgrammaTekst(r.invoer);
    EXPECT_EQ(p.tekst, r.tekst);
    EXPECT_EQ(Lijst(p.vervangen), Lijst(r.vervangen));
    EXPECT_EQ(p.Compleet(), r.vervangen.empty());
  }
}

// The question names each character once, with what takes its place, and
// the text as it will be stored: the dialog shows the character itself, the
// program text (a log) its code point.
TEST(Tekenvouw, TheQuestionNamesEachCharacterOnceAndTheStoredText) {
  const ProgrammaTekst p = Utf16NaarProgrammaTekst(u"\u0141\u00F3d\u017A \u0141\u0301 \u4E2D\u6587");
  EXPECT_EQ(VervangenTekensVraag(p.vervangen, p.tekst).getoond,
            u"Niet elk teken komt voor in de tekenset van de stamboom (\u0141 wordt L, \u017A wordt "
            u"z, \u0139 wordt L, \u4E2D wordt ?, \u6587 wordt ?). Opgeslagen wordt 'L\u00F3"
            u"dz L ?" u"?'. Deze tekst opslaan?");
  EXPECT_EQ(VervangenTekensVraag(p.vervangen, p.tekst).tekst,
            "Niet elk teken komt voor in de tekenset van de stamboom (U+0141 wordt L, U+017A wordt "
            "z, U+0139 wordt L, U+4E2D wordt ?, U+6587 wordt ?). Opgeslagen wordt 'L\xF3"
            "dz L ?" "?'. Deze tekst opslaan?");
  // A "%" of the text stays as typed; a mark that is left out says so.
  const ProgrammaTekst q = Utf16NaarProgrammaTekst(u"\u0308100%2 \U0001F600");
  EXPECT_EQ(VervangenTekensVraag(q.vervangen, q.tekst).tekst,
            "Niet elk teken komt voor in de tekenset van de stamboom (U+0308 weggelaten, U+1F600 "
            "wordt ?). Opgeslagen wordt '100%2 ?'. Deze tekst opslaan?");
  // A mark sits on a dotted circle, not on the text before it; a character
  // that shows nothing keeps its code point; "%1" typed stays as typed.
  const ProgrammaTekst r = Utf16NaarProgrammaTekst(u"\u0308a\u200B%1 \U0001F600");
  EXPECT_EQ(VervangenTekensVraag(r.vervangen, r.tekst).getoond,
            u"Niet elk teken komt voor in de tekenset van de stamboom (\u25CC\u0308 weggelaten, "
            u"U+200B wordt ?, \U0001F600 wordt ?). Opgeslagen wordt 'a?%1 ?'. Deze tekst opslaan?");
}

}  // namespace
