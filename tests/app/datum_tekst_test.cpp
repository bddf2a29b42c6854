/*
 * Checks the texts written for a date: four styles, weekdays and feast days, the year alone,
 * GEDCOM and a time stamp, and the month and weekday names behind them. The separator between day,
 * month and year is process-wide, so the fixture sets a dash before each of its tests and clears
 * it afterwards. The tables compare whole texts, so blanks, leading zeros and the single byte \xB1
 * for omstreeks count as well.
 */
#include "app/datum_tekst.h"

#include <gtest/gtest.h>

#include "app/datum_maak.h"

namespace {

using namespace datum_maak;

// D has no parameter for the doubt mark, so it is set on a copy; the date passed in stays as it
// was.
Datum MetTwijfel(Datum d) {
  d.SetTwijfel(1);
  return d;
}

class DatumTekstTest : public ::testing::Test {
 protected:
  void SetUp() override { SetDatumScheidingsteken("-"); }
  void TearDown() override { SetDatumScheidingsteken(""); }
};

TEST_F(DatumTekstTest, FourStyles) {
  struct Case {
    Datum datum;
    // The index is the style: 0 with separators, 1 in words, 2 as day-month-year digits, 3 as
    // year-month-day digits. In words a complete date gets "op" and an incomplete one "in", and a
    // qualifier word takes their place. The doubt mark shows in styles 0 and 1 only.
    const char* stijl[4];
  } cases[] = {
      {D(1900, 6, 5), {"05-06-1900", "op 5 juni 1900", "05061900", "19000605"}},
      {D(1900, 6, kDagNietGegeven), {"?-06-1900", "in juni 1900", "?061900", "190006?"}},
      {J(1900), {"1900", "in 1900", "1900", "1900"}},
      {J(1820, K::Voor), {"<1820", "voor 1820", "<1820", "<1820"}},
      {D(1900, 6, 5, K::Omstreeks),
       {"\xB1"
        "05-06-1900",
        "omstreeks 5 juni 1900",
        "\xB1"
        "05061900",
        "\xB1"
        "19000605"}},
      {J(500, K::Geen, true), {"-500", "in 500 VC", "-500", "-500"}},
      {MetTwijfel(D(1900, 6, 5)), {"? 05-06-1900", "op 5 juni 1900?", "05061900", "19000605"}},
      {J(1820, K::Na), {">1820", "na 1820", ">1820", ">1820"}},
      {D(1900, kMaandVraag, kDagNietGegeven), {"1900", "in ? 1900", "1900", "1900"}},
      {D(1900, kMaandVraag, 5), {"05-?-1900", "in 5 ? 1900", "05?1900", "1900?05"}},
      {D(kJaarVraag, 6, 5), {"05-06-?", "in 5 juni ?", "0506?", "?0605"}},
      {D(kJaarNietGegeven, 6, 5), {"05-06-?", "in 5 juni", "0506?", "?0605"}},
      {D(0, kMaandNietGegeven, kDagNietGegeven), {"0", "in 0", "0", "0"}},
      {D(1900, 0, 0), {"00-00-1900", "in 0 0 1900", "00001900", "19000000"}},
      // Style 1 names the "?" codes; the others show "?" only beside a known part.
      {D(kJaarVraag, kMaandVraag, kDagVraag), {"", "in ? ? ?", "", ""}},
      {D(kJaarNietGegeven, kMaandNietGegeven, 5), {"05-?-?", "in 5", "05??", "??05"}},
      {Datum(), {"", "", "", ""}},
      {D(0, 0, 0, K::Voor), {"", "", "", ""}},
  };
  for (const auto& c : cases)
    for (int stijl = 0; stijl < 4; ++stijl)
      EXPECT_EQ(DatumToTekst(c.datum, stijl, false), c.stijl[stijl])
          << "style " << stijl << " of " << std::hex << c.datum.GetWaarde();
}

TEST_F(DatumTekstTest, WeekdaysAndFeastDays) {
  struct Case {
    // The movable feasts hang on Easter, 15 April in 1900: Good Friday is 2 days earlier,
    // Ascension 39 days later on 24 May, Whit Sunday 49 days later on 3 June. A feast takes the
    // place of "op" in style 1.
    Datum datum;
    int stijl;
    // Names that already hold the day, such as paaszondag and Goede vrijdag, go without a weekday;
    // Hemelvaart and the Christmas days keep it. The doubtful Christmas row has no leading "? ",
    // unlike style 0 without a weekday.
    const char* tekst;
  } cases[] = {
      {D(1900, 6, 5), 1, "op dinsdag 5 juni 1900"},
      {D(1900, 6, 5), 0, "dinsdag 05-06-1900"},
      {D(1900, 12, 25), 1, "Eerste Kerstdag dinsdag 25 december 1900"},
      {D(1900, 12, 26), 0, "Tweede Kerstdag woensdag 26-12-1900"},
      {D(1900, 1, 1), 1, "nieuwjaarsdag maandag 1 januari 1900"},
      {D(1900, 12, 31), 1, "op maandag 31 december 1900"},
      {D(1900, 4, 15), 1, "paaszondag 15 april 1900"},
      {D(1900, 4, 16), 1, "paasmaandag 16 april 1900"},
      {D(1900, 4, 13), 1, "Goede vrijdag 13 april 1900"},
      {D(1900, 5, 24), 1, "Hemelvaart donderdag 24 mei 1900"},
      {D(1900, 6, 3), 1, "pinksterzondag 3 juni 1900"},
      {D(1900, 6, 4), 1, "pinkstermaandag 4 juni 1900"},
      {MetTwijfel(D(1900, 12, 25)), 0, "Eerste Kerstdag dinsdag 25-12-1900"},
      {D(1582, 12, 25), 1, "op zaterdag 25 december 1582"},  // no feasts before 1583
      {D(300, 6, 5), 1, "op 5 juni 300"},                    // no weekday before 326
      {D(500, 6, 5, K::Geen, true), 1, "op 5 juni 500 VC"},  // nor before Christ
      {D(1900, 6, 5, K::Voor), 1, "voor 5 juni 1900"},       // only complete dates
      {D(1900, 6, kDagNietGegeven), 1, "in juni 1900"},
  };
  for (const auto& c : cases) EXPECT_EQ(DatumToTekst(c.datum, c.stijl, true), c.tekst) << c.tekst;
  // The member must give the same text as the free function.
  EXPECT_EQ(D(1900, 6, 5).ToTekst(1, true), "op dinsdag 5 juni 1900");
}

TEST_F(DatumTekstTest, SeparatorOfUpToTwoCharacters) {
  SetDatumScheidingsteken(". ");
  EXPECT_EQ(DatumToTekst(D(1900, 6, 5), 0, false), "05. 06. 1900");
  // Only the first two characters are kept, so this acts as "/x".
  SetDatumScheidingsteken("/xyz");
  EXPECT_EQ(DatumToTekst(D(1900, 6, 5), 0, false), "05/x06/x1900");
  SetDatumScheidingsteken("");
  // The exact text is not pinned, only that it has one or two characters.
  const std::string regionaal = DatumScheidingsteken();
  EXPECT_GE(regionaal.size(), 1u);
  EXPECT_LE(regionaal.size(), 2u);
}

TEST_F(DatumTekstTest, YearGedcomAndStampTexts) {
  struct JaarCase {
    Datum datum;
    // The qualifier comes before the minus of a year before Christ, hence ">-1820". An unknown
    // year still shows as "?", but an empty date gives no text at all.
    const char* tekst;
  } jaren[] = {
      {D(1900, 6, 5), "1900"},
      {J(1820, K::Voor), "<1820"},
      {J(1790, K::Omstreeks),
       "\xB1"
       "1790"},
      {J(1820, K::Na, true), ">-1820"},
      {J(kJaarVraag), "?"},
      {J(kJaarNietGegeven), "?"},
      {Datum(), ""},
  };
  for (const auto& c : jaren) EXPECT_EQ(DatumJaarTekst(c.datum), c.tekst);

  struct GedcomCase {
    Datum datum;
    // Without a usable year nothing is written, even if day and month are known: year 0 and an
    // unknown year both give an empty text. Here "BC" follows the year, where the other texts put
    // a minus in front.
    const char* tekst;
  } gedcom[] = {
      {D(1900, 5, 5), "5 MAY 1900"},       {D(1900, 5, kDagNietGegeven), "MAY 1900"},
      {D(1900, 2, 30), "FEB 1900"},  // a day beyond the month is left out
      {J(1790, K::Omstreeks), "ABT 1790"}, {D(1820, 3, kDagNietGegeven, K::Voor), "BEF MAR 1820"},
      {J(1820, K::Na), "AFT 1820"},        {J(500, K::Geen, true), "500 BC"},
      {D(kJaarVraag, 5, 5), ""},           {D(0, 5, 5), ""},
      {D(0, 5, 5, K::Geen, true), ""},     {Datum(), ""},
  };
  for (const auto& c : gedcom) EXPECT_EQ(DatumToGedcom(c.datum), c.tekst);

  // The time parts are padded to a fixed width, the last one to three digits: 9, 5, 7 and 42
  // become 09:05:07:042.
  const DatumTijd stamp{D(1900, 6, 5), Tijd::Maak(9, 5, 7, 42)};
  EXPECT_EQ(DatumTijdToTekst(stamp), "05-06-1900 09:05:07:042");
}

TEST(DatumNamen, MonthsAndWeekdays) {
  const char* maanden[] = {"0",       "januari",  "februari", "maart",    "april",
                           "mei",     "juni",     "juli",     "augustus", "september",
                           "oktober", "november", "december", "?",        "0"};
  // 13 and 14 lie past the real months: 13 shows as "?" and 14 as "0", the same as month 0.
  for (int m = 0; m <= 14; ++m) EXPECT_EQ(MaandNaam(m), maanden[m]);
  EXPECT_EQ(MaandNaam(-1), "0");
  // Weekdays count from 1 for Sunday, in line with GetWeekdag, which gives 3 for a Tuesday.
  // Outside 1 to 7 the name is empty, while a month out of range gives "0".
  EXPECT_EQ(WeekdagNaam(1), "zondag");
  EXPECT_EQ(WeekdagNaam(7), "zaterdag");
  EXPECT_EQ(WeekdagNaam(0), "");
  EXPECT_EQ(WeekdagNaam(8), "");
  // This array starts at 0 and MaandNaam at 1, so month m is found at m - 1.
  EXPECT_STREQ(GedcomMaanden[0], "JAN");
  EXPECT_STREQ(GedcomMaanden[11], "DEC");
}

}  // namespace
