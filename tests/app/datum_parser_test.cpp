/*
 * Checks how TekstToDatum turns free text into a packed Datum, and tests the month lookup and the
 * accent folding by themselves. Expected dates come from the helpers in datum_maak and are mostly
 * compared by packed value, so that the qualifier, the before-Christ mark and the codes for
 * unknown parts count too. Tables pin the outcomes for known texts, a round trip goes through the
 * text writer, and seeded random input checks that the parser stays within its bit layout.
 */
#include "app/datum_parser.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "app/datum_maak.h"
#include "app/datum_tekst.h"

namespace {

using namespace datum_maak;

// Not given is a code of its own, apart from 0 and from a typed question mark: "juni 1900" has the
// day kD, "?-6-1900" has kDagVraag.
constexpr int kM = kMaandNietGegeven;
constexpr int kD = kDagNietGegeven;

TEST(TekstToDatum, TypedTexts) {
  struct Case {
    // Numbers are read day first. With the year in front the next number is still the day, so
    // 1900-6-5 is 6 May and 1900 13 5 is 13 May; a month name settles the order by itself, as in
    // 1900 mei 5. A run of digits is cut as two for the day, two for the month and the rest for
    // the year: 05061900 is 5 June 1900.
    const char* tekst;
    // A day past the end of its month is lowered to the last day, so 31-2-1900 gives 28 and
    // 31-2-1904 gives 29. In 5-20-1900 the 20 cannot be a month and ends up as the day, with no
    // month given. A month name on its own gives its number as the year: mei is year 5.
    Datum datum;
  } cases[] = {
      {"5-6-1900", D(1900, 6, 5)},
      {"5 juni 1900", D(1900, 6, 5)},
      {"05061900", D(1900, 6, 5)},
      {"1900-6-5", D(1900, 5, 6)},
      {"juni 1900", D(1900, 6, kD)},
      {"?-6-1900", D(1900, 6, kDagVraag)},
      {"< 1820", D(1820, kM, kD, K::Voor)},
      {"voor 1820", D(1820, kM, kD, K::Voor)},
      {"ca. 1790", D(1790, kM, kD, K::Omstreeks)},
      {"~1790", D(1790, kM, kD, K::Omstreeks)},
      {"\xB1"
       "1790",
       D(1790, kM, kD, K::Omstreeks)},
      {"> 1820", D(1820, kM, kD, K::Na)},
      {"1820 na", D(1820, kM, kD, K::Na)},
      {"-500", D(500, kM, kD, K::Geen, true)},
      {"< -500", D(500, kM, kD, K::Voor, true)},
      {"31-2-1900", D(1900, 2, 28)},
      {"31-2-1904", D(1904, 2, 29)},
      {"31-2", D(kJaarNietGegeven, 2, 29)},  // no year: February may have 29 days
      {"-31-2", D(kJaarNietGegeven, 2, 28, K::Geen, true)},
      {"31-4-1900", D(1900, 4, 30)},
      {"5-20-1900", D(1900, kM, 20)},
      {"januari", D(1, kM, kD)},
      {"mei", D(5, kM, kD)},
      {"voor", D(1, kM, kD)},
      {"?", D(0, kM, kD)},
      {"5 xyz 1900", D(1900, kM, 5)},
      {"voor 5 mei 1900", D(1900, 5, 5, K::Voor)},
      {"< 5 mei 1900 extra", D(1900, 5, 5, K::Voor)},
      {"1-2-3-4-5", D(3, 2, 1)},
      {"12345", D(5, 13, 12)},
      {"05061900 voor", D(1900, 6, 5)},
      {"mei 1900 na", D(1900, 5, kD, K::Na)},
      {"1900 mei 5", D(1900, 5, 5)},
      {"5 MEI 1900", D(1900, 5, 5)},
      {"5 m\xE9i 1900", D(1900, 5, 5)},  // accents fold away
      {"5 june 1900", D(1900, 6, 5)},
      {"5 okt 1900", D(1900, 10, 5)},
      {"5 mrt 1900", D(1900, 3, 5)},
      {"5 ? 1900", D(1900, kMaandVraag, 5)},
      {"? ? 1900", D(1900, kMaandVraag, kDagVraag)},
      {"5/6/1900", D(1900, 6, 5)},
      {"5.6.1900", D(1900, 6, 5)},
      {"13-5-1900", D(1900, 5, 13)},
      {"1900 13 5", D(1900, 5, 13)},
      {"20000", D(0, 0, 20)},  // compact: day 20, month 00, year 0
      {"00001900", D(1900, 0, 0)},
      {"5 6 20000", D(0, 0, 20)},                     // the sure parts of a compact date win
      {"99999999", D(9999, kMaandVraag, kDagVraag)},  // day and month 99 become "?"
      {"70011900", D(1900, 1, kDagVraag)},            // not the 6th (70 modulo 64)
      {"0101400000", D(kJaarVraag, 1, 1)},            // not the year 7232
      {"010116380", D(16380, 1, 1)},
      {"010116382", D(kJaarVraag, 1, 1)},
      {"33011900", D(1900, 1, kDagVraag)},
  };
  for (const auto& c : cases) {
    // The packed value covers all fields in one comparison, and in hex the fields of a failing
    // date can be read off.
    EXPECT_EQ(TekstToDatum(c.tekst).GetWaarde(), c.datum.GetWaarde())
        << c.tekst << " -> " << std::hex << TekstToDatum(c.tekst).GetWaarde();
  }
}

TEST(TekstToDatum, NothingUsable) {
  // A qualifier or a minus without a date leaves 0, so neither is kept on its own. A lone question
  // mark is different: the table above reads it as year 0, which is not an empty date.
  for (const char* tekst : {"", " ", "   ", "<", "-", "< -", ">   ", "xyz", "\xC9\xE9n", "? xyz"})
    EXPECT_EQ(TekstToDatum(tekst).GetWaarde(), 0u) << '"' << tekst << '"';
}

TEST(TekstToDatum, ShowsAsTyped) {
  // The separator is process-wide state, so it is fixed to the dash that the expected texts hold
  // and reset at the end.
  SetDatumScheidingsteken("-");
  EXPECT_EQ(TekstToDatum("voor 5 mei 1900").ToTekst(0, false), "<05-05-1900");
  EXPECT_EQ(TekstToDatum("?").ToTekst(0, false), "0");
  EXPECT_EQ(TekstToDatum("ca. 1790").ToTekst(1, false), "omstreeks 1790");
  EXPECT_EQ(TekstToDatum("juni 1900").ToTekst(0, false), "?-06-1900");
  // What style 0 writes reads back as the same date.
  for (Datum d : {D(1900, 6, 5), D(1820, kM, kD, K::Voor), D(500, kM, kD, K::Geen, true),
                  D(1900, 6, kDagVraag), D(1790, 3, 31, K::Omstreeks)})
    EXPECT_EQ(TekstToDatum(d.ToTekst(0, false)), d) << d.ToTekst(0, false);
  SetDatumScheidingsteken("");
}

TEST(TekstToDatum, LongRunsAreCut) {
  // A word of 500 letters that names no month is skipped, and the day and year around it survive.
  const std::string woord(500, 'm');
  EXPECT_EQ(TekstToDatum("5 " + woord + " 1900"), D(1900, kM, 5));
  const std::string cijfers = "0506" + std::string(300, '9');
  // The year is not compared; only the day and month from the first four digits are fixed here.
  const Datum lang = TekstToDatum(cijfers);
  EXPECT_EQ(lang.DagVeld(), 5);
  EXPECT_EQ(lang.MaandVeld(), 6);
}

// Random bytes, printable noise and cut-off real dates: the parser must
// finish every one of them and never give a value with the spare bits or
// the doubt mark set.
TEST(TekstToDatum, SurvivesArbitraryInput) {
  // The fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 rng(20261213);
  // Pieces that mean something to the parser, which purely random bytes would seldom form.
  const std::string stukjes[] = {"5",  "12",    "1900", "-",    "?",    "<",   ">", "\xB1",
                                 "~",  " ",     "mei",  "voor", "na",   "ca.", "/", ".",
                                 "31", "99999", "\xE9", "\xBF", "juni", "x"};
  const std::string voorbeelden[] = {"voor 5 mei 1900", "< -500", "05061900 voor", "?-6-1900",
                                     "1900 mei 5"};
  for (int ronde = 0; ronde < 20000; ++ronde) {
    std::string tekst;
    // The rounds take turns: 0, 3, 6 and so on get raw bytes, the next ones loose pieces, the
    // third kind a cut-off example.
    switch (ronde % 3) {
      case 0: {
        const int n = static_cast<int>(rng() % 24);
        for (int i = 0; i < n; ++i) tekst += static_cast<char>(rng() % 256);
        break;
      }
      case 1: {
        const int n = static_cast<int>(rng() % 8);
        for (int i = 0; i < n; ++i) tekst += stukjes[rng() % std::size(stukjes)];
        break;
      }
      default: {
        const std::string& v = voorbeelden[rng() % std::size(voorbeelden)];
        // The + 1 lets the cut fall at the full length too, so the whole example also comes up;
        // substr accepts a count of 0.
        tekst = v.substr(0, rng() % (v.size() + 1));
        break;
      }
    }
    const Datum d = TekstToDatum(tekst);
    // The date and its qualifier fill the low 28 bits; the doubt mark and the spare bits are the
    // four above them.
    EXPECT_EQ(d.GetWaarde() & 0xF0000000u, 0u) << tekst;
    // Whatever came out must also be printable in every style.
    for (int stijl = 0; stijl < 4; ++stijl) (void)DatumToTekst(d, stijl, true);
  }
}

TEST(MaandNummer, NamesPrefixesAndNumbers) {
  struct Case {
    // A shortened name goes to the first month that fits: "ma" is March and not May, "ju" June and
    // not July, "a" April and not August. Extra letters after a full name do no harm, as in
    // "decembers", but "maandag" only shares its start with a month and gives -1. A leading
    // question mark gives 13, the number that MaandNaam shows as "?".
    const char* woord;
    int maand;
  } cases[] = {
      {"januari", 1}, {"JANUARY", 1},   {"feb", 2},        {"ma", 3},       {"mrt", 3},
      {"march", 3},   {"a", 4},         {"mei", 5},        {"may", 5},      {"ju", 6},
      {"jul", 7},     {"aug", 8},       {"sep", 9},        {"okt", 10},     {"oct", 10},
      {"nov", 11},    {"december", 12}, {"decembers", 12}, {"?x", 13},      {"7", 7},
      {"12abc", 12},  {"xyz", -1},      {"", -1},          {"maandag", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(MaandNummer(c.woord), c.maand) << c.woord;
}

TEST(VouwAccent, Table) {
  struct Case {
    // Single bytes, not UTF-8. Letters come out in lower case without their accent, and 0xBF
    // becomes a plain question mark. Bytes without a counterpart stay as they are, among them
    // 0xB1, which TekstToDatum takes for omstreeks.
    unsigned char van;
    unsigned char naar;
  } cases[] = {
      {'A', 'a'},  {'z', 'z'},  {'5', '5'},   {'?', '?'},   {0xC0, 'a'},  {0xE6, 'a'},
      {0xA9, 'c'}, {0xE7, 'c'}, {0xF0, 'd'},  {0x80, 'e'},  {0xEB, 'e'},  {0xA1, 'i'},
      {0xCF, 'i'}, {0xA3, 'l'}, {0xF1, 'n'},  {0x8C, 'o'},  {0xB0, 'o'},  {0xD8, 'o'},
      {0xF8, 'o'}, {0xDE, 'p'}, {0xAE, 'r'},  {0xDF, 's'},  {0xDC, 'u'},  {0x9F, 'y'},
      {0xFF, 'y'}, {0xBF, '?'}, {0xB1, 0xB1}, {0xD7, 0xD7}, {0xF7, 0xF7}, {0x81, 0x81},
  };
  // The int makes the stream print a number; an unsigned char would be written as a character.
  for (const auto& c : cases) EXPECT_EQ(VouwAccent(c.van), c.naar) << std::hex << int{c.van};
}

}  // namespace
