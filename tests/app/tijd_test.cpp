/*
 * Pins down the packed time of day, the date-and-time stamp that uses it, and the conversions
 * between milliseconds and text. Two representations are in play: Tijd, a 32-bit value made of bit
 * fields, and a plain uint32_t of milliseconds in which 0 means no time and 1 stands for midnight.
 * The tests first fix the bit layout and the clock, then comparison and day arithmetic, and last
 * the texts in both directions. Only the clock test depends on the moment it runs.
 */
#include "app/tijd.h"

#include <gtest/gtest.h>

#include "app/tijd_tekst.h"

namespace {

TEST(TijdBits, GoldenValuesAndFields) {
  // The hour sits in bits 0-4, minutes in 5-10, seconds in 11-14 and hundredths from bit 15: 12 +
  // (34 << 5) + (8 << 11) + (78 << 15) = 0x0027444C. Four bits for the seconds hold 0 to 15, so 56
  // seconds is kept as 56 % 16 = 8.
  EXPECT_EQ(Tijd::Maak(12, 34, 8, 78).GetWaarde(), 0x0027444Cu);
  EXPECT_EQ(Tijd::Maak(23, 59, 15, 99).GetWaarde(), 0x0031FF77u);
  // 12:34:56.789 keeps the seconds modulo 16 and the hundredths.
  const Tijd t = TijdMsToTijd(45296789);
  EXPECT_EQ(t.GetUur(), 12);
  EXPECT_EQ(t.GetMinuut(), 34);
  EXPECT_EQ(t.GetSeconde(), 8);
  EXPECT_EQ(t.GetHonderdsten(), 78);
  EXPECT_EQ(t.GetWaarde(), 0x0027444Cu);
  EXPECT_EQ(TijdMsToTijd(0).GetWaarde(), 0u);
  EXPECT_EQ(TijdMsToTijd(1).GetWaarde(), 0u);           // below a hundredth
  EXPECT_EQ(TijdMsToTijd(33u * 3600000u).GetUur(), 1);  // hours modulo 32
}

TEST(TijdBits, Now) {
  const uint32_t ms = TijdMsNu();
  EXPECT_LT(ms, 86400000u);
  EXPECT_EQ(ms % 10, 0u);
  // Bits 25-31 lie outside the fields. Starting with them set shows that SetToNow clears them
  // instead of merging the new time into the old value.
  Tijd t(0xFE000000u);
  t.SetToNow();
  EXPECT_EQ(t.GetWaarde() & 0xFE000000u, 0u);
  EXPECT_LT(t.GetUur(), 24);
  const DatumTijd nu = DatumTijdNu();
  EXPECT_TRUE(nu.datum.IsCompleet());
}

TEST(CompareTijd, FieldByField) {
  // The hour is in the lowest bits, so comparing raw values would order by hundredths first:
  // 1:59:15.99 has a larger raw value than 2:00:00.00, yet must come out as -1.
  struct Case {
    Tijd a;
    Tijd b;
    int verwacht;
  } cases[] = {
      {Tijd::Maak(1, 59, 15, 99), Tijd::Maak(2, 0, 0, 0), -1},
      {Tijd::Maak(2, 1, 0, 0), Tijd::Maak(2, 0, 15, 99), 1},
      {Tijd::Maak(2, 1, 3, 0), Tijd::Maak(2, 1, 2, 99), 1},
      {Tijd::Maak(2, 1, 3, 5), Tijd::Maak(2, 1, 3, 6), -1},
      {Tijd::Maak(2, 1, 3, 5), Tijd::Maak(2, 1, 3, 5), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CompareTijd(c.a, c.b), c.verwacht);

  const Datum dag = Datum::Maak(1900, 6, 5);
  // The date decides before the time: 23:00 on the 5th comes before 0:00 on the 6th.
  EXPECT_EQ(CompareDatumTijd(dag, Tijd::Maak(23, 0, 0, 0), Datum::Maak(1900, 6, 6), Tijd()), -1);
  EXPECT_EQ(CompareDatumTijd(dag, Tijd::Maak(10, 0, 0, 0), dag, Tijd::Maak(9, 0, 0, 0)), 1);
  EXPECT_EQ(CompareDatumTijd(dag, Tijd::Maak(10, 0, 0, 0), dag, Tijd::Maak(10, 0, 0, 0)), 0);
}

TEST(DatumTijd, SetAndAdd) {
  const Tijd tijd = Tijd::Maak(23, 30, 0, 0);
  // The third argument is a number of days: 31 December 1900 plus 1 carries into the next year,
  // and the time is left as given.
  const DatumTijd gezet = DatumTijd::Set(Datum::Maak(1900, 12, 31), tijd, 1);
  EXPECT_EQ(gezet.datum, Datum::Maak(1901, 1, 1));
  EXPECT_EQ(gezet.tijd, tijd);

  // Add takes signed 16-bit amounts and carries across midnight, month ends and years. The largest
  // hour count, 32767, is 1365 days and 7 hours, which takes 1 January 2000 to 27 September 2003.
  // In the case with 50 in the last field that 50 counts as 50 ms, so adding 1500 ms gives 1550
  // ms, written back as second 1 and 550. A start on 1 January 1900 may end in 1899; the limit
  // applies to the start.
  struct Case {
    DatumTijd van;
    int16_t uren, minuten, seconden, ms;
    DatumTijd naar;
  } cases[] = {
      {{Datum::Maak(1999, 12, 31), Tijd::Maak(23, 30, 0, 0)},
       1,
       0,
       0,
       0,
       {Datum::Maak(2000, 1, 1), Tijd::Maak(0, 30, 0, 0)}},
      {{Datum::Maak(2000, 3, 1), Tijd::Maak(0, 10, 0, 0)},
       0,
       -20,
       0,
       0,
       {Datum::Maak(2000, 2, 29), Tijd::Maak(23, 50, 0, 0)}},
      // The hundredths field travels as milliseconds and comes back so.
      {{Datum::Maak(2000, 1, 1), Tijd::Maak(0, 0, 0, 50)},
       0,
       0,
       1,
       500,
       {Datum::Maak(2000, 1, 1), Tijd::Maak(0, 0, 1, 550)}},
      {{Datum::Maak(2000, 1, 1), Tijd::Maak(0, 0, 10, 0)},
       0,
       0,
       10,
       0,
       {Datum::Maak(2000, 1, 1), Tijd::Maak(0, 0, 20 % 16, 0)}},
      {{Datum::Maak(1900, 1, 1), Tijd::Maak(0, 0, 0, 0)},
       -1,
       0,
       0,
       0,
       {Datum::Maak(1899, 12, 31), Tijd::Maak(23, 0, 0, 0)}},
      {{Datum::Maak(2000, 1, 1), Tijd()},
       32767,
       0,
       0,
       0,
       {Datum::Maak(2003, 9, 27), Tijd::Maak(7, 0, 0, 0)}},
  };
  for (const auto& c : cases) {
    const DatumTijd r = DatumTijd::Add(c.van, c.uren, c.minuten, c.seconden, c.ms);
    EXPECT_EQ(r.datum.GetWaarde(), c.naar.datum.GetWaarde()) << std::hex << r.datum.GetWaarde();
    EXPECT_EQ(r.tijd.GetWaarde(), c.naar.tijd.GetWaarde()) << std::hex << r.tijd.GetWaarde();
  }

  // Stamps before 1900, before Christ or without a whole date stay as they are.
  const DatumTijd onveranderd[] = {
      {Datum::Maak(1850, 6, 5), Tijd::Maak(12, 0, 0, 0)},
      {Datum::Maak(1950, 6, 5, DatumKwalificatie::Geen, true), Tijd::Maak(12, 0, 0, 0)},
      {Datum::Maak(1950, kMaandNietGegeven, kDagNietGegeven), Tijd::Maak(12, 0, 0, 0)},
      {Datum::Maak(1950, 2, 30), Tijd::Maak(12, 0, 0, 0)},
  };
  // The amounts are nonzero, so an unchanged stamp cannot be the result of adding nothing.
  for (const auto& s : onveranderd) EXPECT_EQ(DatumTijd::Add(s, 100, -5, 7, 9), s);
}

TEST(TijdTekst, PackedTimeTexts) {
  const Tijd t = Tijd::Maak(9, 5, 7, 42);
  // The second argument picks how many fields follow the hour, from 0 to 3. The last field is
  // padded to three digits, so 42 becomes 042.
  EXPECT_EQ(TijdToTekst(t, 0), "09");
  EXPECT_EQ(TijdToTekst(t, 1), "09:05");
  EXPECT_EQ(TijdToTekst(t, 2), "09:05:07");
  EXPECT_EQ(TijdToTekst(t, 3), "09:05:07:042");
  EXPECT_EQ(TijdToTekst(t, 4), "");
  EXPECT_EQ(TijdToTekst(t, -1), "");

  EXPECT_EQ(PadGetal(7, '0', 3), "007");
  EXPECT_EQ(PadGetal(-7, '0', 3), "-7");  // the sign counts towards the width
  EXPECT_EQ(PadGetal(-7, '0', 4), "0-7");
  EXPECT_EQ(PadGetal(-7, ' ', 2), "-7");
  EXPECT_EQ(PadGetal(12345, '0', 3), "12345");
}

TEST(TijdTekst, MillisecondTexts) {
  // Here 0 ms gives an empty text while 1 ms prints as midnight. Exactly 24 hours prints as 24:00
  // without seconds, and an hour more gives nothing. Style 3 shows tenths, so 789 ms ends in 7
  // there and in 78 in the full text.
  struct Case {
    uint32_t ms;
    const char* stijl[6];  // styles 0-4 and the full text
  } cases[] = {
      {45296789, {"12", "12:34", "12:34:56", "12:34:56:7", "1234", "12:34:56:78"}},
      {1, {"00", "00:00", "00:00:00", "00:00:00:0", "0000", "00:00:00:00"}},
      {86400000, {"24", "24:00", "24:00", "24:00", "2400", "24:00"}},
      {86400000 + 3600000, {"", "", "", "", "", ""}},
      {0, {"", "", "", "", "", ""}},
  };
  for (const auto& c : cases) {
    for (int stijl = 0; stijl <= 4; ++stijl) {
      EXPECT_EQ(TijdMsToBuffer(c.ms, stijl), c.stijl[stijl]) << c.ms << " style " << stijl;
      EXPECT_EQ(TijdMsToTekst(c.ms, stijl), c.stijl[stijl]);
    }
    // Style 9, outside the listed ones, gives the same as the full text.
    EXPECT_EQ(TijdMsToBuffer(c.ms, 9), c.stijl[5]);
    EXPECT_EQ(TijdMsToVolTekst(c.ms), c.stijl[5]);
    EXPECT_EQ(TijdMsToTekstSeconden(c.ms), c.stijl[2]);
  }
}

TEST(TijdTekst, ReadingTypedTimes) {
  // 0 is the answer for text that cannot be read, so a typed midnight has to become 1 ms. A normal
  // case: 9:30:15 is 32400000 + 1800000 + 15000 = 34215000.
  struct Case {
    const char* tekst;
    uint32_t ms;
  } cases[] = {
      {"12", 43200000},
      {"9", 32400000},
      {"24:00", 86400000},
      {"00:00", 1},  // midnight is not "no time"
      {"0", 1},
      {"9:30", 34200000},
      {"09:30", 34200000},
      {"9:30:15", 34215000},
      {"09:30:15", 34215000},
      {"12:00:00:00", 0},  // too long
      {"123", 0},
      {"123456", 0},
      {"", 0},
      {"ab", 0},  // words are no midnight
      {"ab:cd", 0},
      {"12:xx", 0},
      {"1:5x", 3900000},  // a part is read up to its first non-digit
  };
  for (const auto& c : cases) EXPECT_EQ(TekstToTijdMs(c.tekst), c.ms) << c.tekst;

  EXPECT_EQ(VolTekstToTijdMs("12:34:56:78"), 45296780u);
  EXPECT_EQ(VolTekstToTijdMs("00:00:00:00"), 1u);
  // Fields are not held to clock limits: 99 is accepted for hours, minutes and seconds alike, and
  // the last field counts 10 ms per unit, so 99 adds 990.
  EXPECT_EQ(VolTekstToTijdMs("99:99:99:99"), 99u * 3600000u + 99u * 60000u + 99u * 1000u + 990u);
  EXPECT_EQ(VolTekstToTijdMs(""), 0u);
  EXPECT_EQ(VolTekstToTijdMs("7"), 7u * 3600000u);  // short texts read what is there
  // Full texts round-trip at hundredths resolution.
  for (uint32_t ms : {10u, 45296780u, 86399990u})
    EXPECT_EQ(VolTekstToTijdMs(TijdMsToVolTekst(ms)), ms);
}

}  // namespace
