// The text, date and number operators of the selection language.
#include "groups/selectie_operatoren.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/datum.h"

namespace {

constexpr int16_t kGelijk = -1997, kOngelijk = -1996, kGroter = -1995, kKleiner = -1993,
                  kKleinerGelijk = -1992, kBevat = -1991, kBevatNiet = -1990, kLeeg = -1989,
                  kNietLeeg = -1988, kBegint = -1986, kBegintNiet = -1985, kEindigt = -1984,
                  kEindigtNiet = -1983, kBevat2 = -1982, kBevatGeen = -1981, kBevatAlle = -1980,
                  kBevatReeks = -1979;

constexpr std::nullopt_t kGeen = std::nullopt;

TEST(SelectieOperatorenTest, TextOperators) {
  struct Geval {
    SelectieVeldTekst tekst;
    const char* waarde;
    int16_t op;
    bool hlg;
    bool hw;
    bool uitkomst;
  };
  const Geval gevallen[] = {
      // Whole-text comparisons: an absent text sorts before every text.
      {kGeen, "", kGelijk, false, false, false},
      {kGeen, "", kOngelijk, false, false, true},
      {kGeen, "", kKleiner, false, false, true},
      {"", "", kGelijk, false, false, true},
      {"SMIT", "smit", kGelijk, false, false, true},
      {"SMIT", "smit", kGelijk, true, false, false},
      {"\xC9mile", "\xE9mile", kGelijk, false, false, true},
      {"Bakker", "Smit", kKleiner, false, false, true},
      {"Smit", "Smit", kKleinerGelijk, false, false, true},
      {"Visser", "Smit", kGroter, false, false, true},
      // Contains: a value with a blank at either end is one phrase.
      {"Jan Smit", " Smit", kBevat, false, false, true},
      {"Jan Smit", " Jan", kBevat, false, false, false},
      {"Jan Smit", "Jan ", kBevat, false, true, false},  // "S" follows: not a whole word
      {"Smit Jan", " Smit", kBevat, false, true, false},
      {" Smit", " Smit", kBevat, false, true, true},
      {"Jan Smit", "Piet Smit", kBevat, false, false, true},
      {"Jan Smit", "Piet Smit", kBevat2, false, false, true},
      {"Jan Smit", "", kBevat, false, false, false},
      {kGeen, "Smit", kBevat, false, false, false},
      {"", "Smit", kBevat, false, false, false},
      {"Sm", "Smit", kBevat, false, false, false},
      // Whole words: letters and digits make words, anything else parts them.
      {"janssen", "jan", kBevat, false, true, false},
      {"jan-peter", "jan", kBevat, false, true, true},
      {"piet (jan)", "jan", kBevat, false, true, true},
      {"janssen", "jan", kBevat, false, false, true},
      {"marjan", "jan", kBevat, false, true, false},
      {"janssen jan", "jan", kBevat, false, true, true},
      {"Jos\xE9", "Jos", kBevat, false, true, true},
      // Case folding of the program's code page, accented capitals included.
      {"\xC9MILE", "\xE9mile", kBevat, false, false, true},
      {"\xC9MILE", "\xE9mile", kBevat, true, false, false},
      {"\xC9mile", "\xE9mile", kBegint, false, false, false},
      {"Emile", "emile", kBegint, false, false, true},
      // Does not contain is the negation: an absent text passes.
      {kGeen, "Smit", kBevatGeen, false, false, true},
      {"Jan Smit", "Piet Smit", kBevatGeen, false, false, false},
      {"Jan Smit", "Piet", kBevatNiet, false, false, true},
      // Empty and not empty.
      {kGeen, "", kLeeg, false, false, true},
      {"", "", kLeeg, false, false, true},
      {"x", "", kLeeg, false, false, false},
      {"x", "", kNietLeeg, false, false, true},
      {kGeen, "", kNietLeeg, false, false, false},
      // Begins and ends: an empty value begins every text, absent included.
      {kGeen, "", kBegint, false, false, true},
      {"Smit", "", kEindigt, false, false, true},
      {"Smit", "SM", kBegint, false, false, true},
      {"Smit", "SM", kBegint, true, false, false},
      {"Smit", "SM", kBegintNiet, true, false, true},
      {"Smit", "IT", kEindigt, false, false, true},
      {"Smit", "xSmit", kEindigt, false, false, false},
      {"Smit", "mit", kEindigtNiet, false, false, false},
      // All words; an empty value passes every present text.
      {"Jan Smit", "Smit Jan", kBevatAlle, false, false, true},
      {"Jan Smit", "Smit Piet", kBevatAlle, false, false, false},
      {"Jan Smit", "", kBevatAlle, false, false, true},
      {kGeen, "", kBevatAlle, false, false, false},
      {"Jan  Smit", "Jan  Smit", kBevatAlle, false, false, false},
      // The phrase.
      {"Jan Smit", "Jan Smit", kBevatReeks, false, false, true},
      {"Smit Jan", "Jan Smit", kBevatReeks, false, false, false},
      {"Jan Smit", "", kBevatReeks, false, false, false},
      // Tokens the text test does not know.
      {"Smit", "Smit", -1987, false, false, false},
      {"Smit", "Smit", -2000, false, false, false},
      {"Smit", "Smit", -1978, false, false, false},
  };
  for (const Geval& g : gevallen) {
    EXPECT_EQ(MatchTekst(g.tekst, g.waarde, g.op, g.hlg, g.hw), g.uitkomst)
        << (g.tekst ? std::string(*g.tekst) : "<geen>") << " | " << g.waarde << " | " << g.op
        << " hlg " << g.hlg << " hw " << g.hw;
  }
}

TEST(SelectieOperatorenTest, APreparedRuleGivesTheSameAnswerForManyTexts) {
  const SelectieTekstTest regel("jan smit", kBevat, false, true);
  EXPECT_TRUE(regel.Match("Piet Smit"));
  EXPECT_TRUE(regel.Match("JAN"));
  EXPECT_FALSE(regel.Match("Smitsen"));
  EXPECT_TRUE(regel.Match("Piet Smit"));
  // The string form the model calls with the old and new text of a change.
  EXPECT_TRUE(MatchTekst(std::string("Jan"), std::string("jan"), kBevat, false, false));
}

TEST(SelectieOperatorenTest, DateOperators) {
  const Datum d1850 = Datum::Maak(1850, 3, 1);
  const Datum d1900 = Datum::Maak(1900, 1, 1);
  struct Geval {
    Datum persoon;
    Datum vergelijk;
    const char* waarde;
    int16_t op;
    bool uitkomst;
  };
  const Geval gevallen[] = {
      {d1850, d1900, "", kKleiner, true},
      {d1900, d1900, "", kGelijk, true},
      {d1900, d1850, "", kGroter, true},
      {d1900, d1850, "", kOngelijk, true},
      // Without the date every comparison fails and "is leeg" passes.
      {Datum(), d1900, "", kKleiner, false},
      {Datum(), d1900, "", kOngelijk, false},
      {Datum(), d1900, "", kLeeg, true},
      {d1850, d1900, "", kLeeg, false},
      {d1850, d1900, "", kNietLeeg, true},
      // The text operators test the date written as digits, never by case or word.
      {d1850, Datum(), "1850", kBevat, true},
      {d1850, Datum(), "1851", kBevat, false},
      {d1850, Datum(), "1851", kBevatGeen, true},
      {d1850, Datum(), "1850", kEindigt, true},
      {Datum(), Datum(), "1850", kBevat, false},
      // Tokens the date test does not know.
      {d1850, d1850, "", kBevatNiet, false},
      {d1850, d1850, "", kBevat2, false},
      {d1850, d1850, "", -2000, false},
  };
  for (const Geval& g : gevallen) {
    EXPECT_EQ(SelectieDatumTest(g.vergelijk, g.waarde, g.op).Match(g.persoon), g.uitkomst)
        << g.op << " " << g.waarde;
  }
}

TEST(SelectieOperatorenTest, NumberOperators) {
  struct Geval {
    int32_t persoon, regel;
    int16_t op;
    bool uitkomst;
  };
  const Geval gevallen[] = {
      {0, -1, kGroter, true},  {2, 2, -1994, true},          {1, 2, -1994, false},
      {-5, 3, kKleiner, true}, {3, 3, kKleinerGelijk, true}, {3, 3, kOngelijk, false},
      {3, 3, kGelijk, true},   {3, 3, kBevat, false},        {0, 0, kLeeg, false},
  };
  for (const Geval& g : gevallen)
    EXPECT_EQ(MatchGetal(g.persoon, g.regel, g.op), g.uitkomst) << g.persoon << " " << g.op;
}

}  // namespace
