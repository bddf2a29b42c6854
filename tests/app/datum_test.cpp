/*
 * Checks the date value itself: its bit layout, its accessors, two ways of comparing, and sums and
 * differences. A Datum packs year, month, day, qualifier, before-Christ mark and doubt mark into
 * 32 bits; the golden values fix that layout, and other tests here compare the packed numbers.
 * CompareDatum and CompareDatumBekend treat unknown parts and dates before Christ differently, so
 * they are not interchangeable. DatumVerschil and DatumAdd also use a Datum as a span, in which 0
 * months or 0 days is a real count.
 */
#include "app/datum.h"

#include <gtest/gtest.h>

#include <ctime>

#include "app/datum_maak.h"
#include "app/kalender.h"

namespace {

using namespace datum_maak;

TEST(DatumBits, GoldenValues) {
  struct Case {
    // From the low end up: 1 bit for before Christ, 15 for the year, 4 for the month, 6 for the
    // day, 2 for the qualifier. In 0x04560ED8 the low half 0x0ED8 is 1900 times 2, the next digit
    // 6 is the month, the day 5 sits above it, and 0x04000000 is Voor.
    Datum datum;
    // The row for 500 BC shows the codes for parts not given: 0x03E9 is 500 times 2 plus 1 for the
    // mark, and 0x021E holds month 14 and day 33.
    uint32_t bits;
  } cases[] = {
      {D(1900, 6, 5), 0x00560ED8u},          {D(1900, 6, 5, K::Voor), 0x04560ED8u},
      {D(1820, 12, 31, K::Na), 0x0DFC0E38u}, {J(500, K::Geen, true), 0x021E03E9u},
      {D(kJaarVraag, 6, 5), 0x00567FFAu},    {D(1, 1, 1, K::Omstreeks, true), 0x08110003u},
  };
  for (const auto& c : cases) EXPECT_EQ(c.datum.GetWaarde(), c.bits) << std::hex << c.bits;

  // The doubt mark and the spare bits are fields of their own.
  Datum twijfel = D(1900, 6, 5);
  twijfel.SetTwijfel(1);
  EXPECT_EQ(twijfel.GetWaarde(), 0x10560ED8u);
  // With all bits set a field reads its own maximum, which shows its width; one that took in a
  // neighbour's bits would read higher.
  const Datum vol(0xFFFFFFFFu);
  EXPECT_EQ(vol.JaarVeld(), 32767);
  EXPECT_EQ(vol.MaandVeld(), 15);
  EXPECT_EQ(vol.DagVeld(), 63);
  EXPECT_EQ(vol.Kwalificatie(), K::Na);
  EXPECT_EQ(vol.Twijfel(), 3);
}

TEST(DatumBits, Accessors) {
  const Datum bc = D(44, 3, 15, K::Voor, true);
  EXPECT_EQ(bc.GetJaar(), 44);
  EXPECT_TRUE(bc.IsVoorChristus());
  // GetJaar gives the bare number; the sign for before Christ comes in only here.
  EXPECT_EQ(DatumJaarMetTeken(bc), -44);
  // The report numbers differ from the stored ones: Voor, Omstreeks and Na are stored as 1, 2 and
  // 3 but reported as 2, 3 and 1.
  EXPECT_EQ(bc.GetKwalificatieRapport(), 2);
  // A complete date before Christ gives -1, while the date with only unknown parts below gives 0.
  EXPECT_EQ(bc.GetWeekdag(), -1);
  EXPECT_EQ(bc.GetWeeknummer(), -1);

  const Datum vraag = D(kJaarVraag, kMaandVraag, kDagVraag);
  // The getters turn the question mark codes into 0; DatumJaar hands the code through.
  EXPECT_EQ(vraag.GetJaar(), 0);
  EXPECT_EQ(vraag.GetMaand(), 0);
  EXPECT_EQ(vraag.GetDag(), 0);
  EXPECT_EQ(DatumJaar(vraag), kJaarVraag);
  EXPECT_EQ(DatumJaarMetTeken(vraag), 0);
  EXPECT_EQ(DatumJaarMetTeken(J(kJaarNietGegeven, K::Geen, true)), -kJaarNietGegeven);
  EXPECT_EQ(DatumJaarMetTeken(J(1820, K::Na)), 0);
  EXPECT_EQ(vraag.GetWeekdag(), 0);

  EXPECT_EQ(J(1820, K::Na).GetKwalificatieRapport(), 1);
  EXPECT_EQ(J(1820, K::Omstreeks).GetKwalificatieRapport(), 3);
  EXPECT_EQ(D(1900, 6, 5).GetWeekdag(), 3);  // a Tuesday
  EXPECT_EQ(D(2015, 12, 31).GetWeeknummer(), 53);

  // A qualifier alone does not fill a date. J(0) is not empty, because its month and day hold the
  // codes for not given instead of 0.
  EXPECT_TRUE(Datum().IsLeeg());
  EXPECT_TRUE(D(0, 0, 0, K::Na).IsLeeg());
  EXPECT_FALSE(J(0).IsLeeg());
  EXPECT_TRUE(D(1900, 6, 5).IsCompleet());
  // A qualifier makes a full date incomplete; the before-Christ mark does not.
  EXPECT_FALSE(D(1900, 6, 5, K::Omstreeks).IsCompleet());
  EXPECT_TRUE(D(1900, 6, 5, K::Geen, true).IsCompleet());
}

TEST(CompareDatum, Order) {
  struct Case {
    Datum a;
    Datum b;
    // Voor and Na place a date on the edge of its day or year, so after 5 May and before 6 May
    // meet and give 0, and after 1820 comes later than 31 December 1820. Omstreeks has no
    // influence. A missing day sorts before the 1st.
    int verwacht;
  } cases[] = {
      {J(1820, K::Voor), J(1820), -1},
      {J(1820), J(1820, K::Omstreeks), 0},
      {J(1820, K::Na), D(1820, 12, 31), 1},
      {D(1820, 5, 5, K::Na), D(1820, 5, 6, K::Voor), 0},
      {D(1820, 12, 31, K::Na), D(1820, 12, 31), 1},
      {D(1820, 12, 31, K::Na), D(1821, 1, 1), -1},
      {D(1820, 2, 29, K::Na), D(1820, 3, 1, K::Voor), 0},  // 1820 is leap
      {D(1900, 6, 0), D(1900, 6, 1), -1},
      {D(1900, 6, kDagNietGegeven), D(1900, 6, 1), -1},
      {J(500, K::Geen, true), J(400, K::Geen, true), -1},
      {D(400, 12, 31, K::Geen, true), D(400, 1, 1, K::Geen, true), 1},  // months not mirrored
      {J(9000, K::Geen, true), J(0), -1},
      {J(0), J(1), -1},
      {J(kJaarVraag), J(1), -1},
      {Datum(), J(0), -1},
      {J(0), Datum(), 1},
      {Datum(), Datum(), 0},
      {D(1900, kMaandVraag, 5), D(1900, 0, 5), 0},
      {D(1900, 6, 5, K::Omstreeks), D(1900, 6, 5), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareDatum(c.a, c.b), c.verwacht)
        << std::hex << c.a.GetWaarde() << " " << c.b.GetWaarde();
    // Swapping the two must flip the sign, or sorting by this order would be unreliable.
    EXPECT_EQ(CompareDatum(c.b, c.a), -c.verwacht)
        << std::hex << c.a.GetWaarde() << " " << c.b.GetWaarde();
  }
  EXPECT_TRUE(J(1820, K::Voor) < J(1820));
  EXPECT_TRUE(J(1821) > J(1820, K::Na));
}

TEST(CompareDatum, BekendReportsUndecidable) {
  struct Case {
    Datum a;
    Datum b;
    int verwacht;
    // False as soon as either year is unknown, although a result is still given. A missing month
    // or day leaves the flag true and compares as equal, where CompareDatum puts a missing day
    // before the 1st.
    bool beslisbaar;
  } cases[] = {
      {J(kJaarVraag), J(1900), -1, false},
      {J(1900), J(kJaarNietGegeven), 1, false},
      {J(kJaarVraag), J(kJaarNietGegeven), 0, false},
      {D(1900, kMaandVraag, 1), D(1900, 5, 1), 0, true},
      {D(1900, 5, kDagNietGegeven), D(1900, 5, 1), 0, true},
      {D(1900, 5, 2), D(1900, 5, 1), 1, true},
      {D(1900, 15, 2), D(1900, 1, 1), -1, true},  // beyond the normal range sorts first
      {D(400, 3, 1, K::Geen, true), D(400, 2, 1, K::Geen, true), -1,
       true},  // mirrored before Christ
      {J(500, K::Geen, true), J(400, K::Geen, true), -1, true},
      {Datum(), J(1, K::Geen, true), 0, true},  // no year counts as 1 BC
      {Datum(), J(1), -1, true},
      {D(1900, 5, 1, K::Voor), D(1900, 5, 1), -1, true},
      {D(5, 5, 1, K::Voor, true), D(5, 5, 1, K::Geen, true), 1, true},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of what is expected, so the test fails if the call does not write the
    // flag.
    bool beslisbaar = !c.beslisbaar;
    EXPECT_EQ(CompareDatumBekend(c.a, c.b, &beslisbaar), c.verwacht) << std::hex << c.a.GetWaarde();
    EXPECT_EQ(beslisbaar, c.beslisbaar) << std::hex << c.a.GetWaarde();
  }
  EXPECT_EQ(CompareDatumBekend(J(kJaarVraag), J(1900)), -1);  // no flag given
}

// Serves the sums as well: there b is the span added to a, and verwacht the resulting date.
struct VerschilCase {
  Datum a;
  Datum b;
  Datum verwacht;
};

TEST(DatumVerschil, BorrowsAndQualifiers) {
  // The outcome when both dates are Voor or both are Na, as the distance is then open on both
  // sides. Month and day stay 0 here, unlike in J(kJaarVraag), which would set them to not given.
  Datum onbekend;
  onbekend.SetJaar(kJaarVraag);
  // Missing days are borrowed from the month of the earlier date: 15-3-1900 to 10-5-1950 gives 10
  // - 15 + 31 = 26 days, 5 - 3 - 1 = 1 month and 50 years. There is no year 0, so 1 March 10 BC to
  // 1 February 10 is 20 years less one for that and one borrowed for the months, leaving 18 years
  // and 11 months. A start of Voor makes the span longer than the figure, hence Na, and a start of
  // Na makes it shorter.
  const VerschilCase cases[] = {
      {D(1900, 3, 15), D(1950, 5, 10), D(50, 1, 26)},
      {D(1950, 5, 10), D(1900, 3, 15), D(50, 1, 26)},  // either order
      {D(1900, 1, 31), D(1900, 3, 1), D(0, 1, 1)},
      {D(1900, 12, 31), D(1901, 1, 1), D(0, 0, 1)},
      {D(1900, 5, 20), D(1901, 5, 10), D(0, 11, 21)},  // borrow from month 0
      {J(1900, K::Voor), J(1950), J(50, K::Na)},
      {J(1900, K::Omstreeks), J(1950), J(50, K::Omstreeks)},
      {J(1900, K::Omstreeks), J(1950, K::Voor), J(50, K::Voor)},
      {J(1900, K::Na), J(1950), J(50, K::Voor)},
      {J(1900), J(1950, K::Na), J(50, K::Na)},
      {J(1900, K::Voor), J(1950, K::Voor), onbekend},
      {J(1900, K::Na), J(1950, K::Na), onbekend},
      {D(500, 3, 1, K::Geen, true), D(400, 2, 1, K::Geen, true), D(99, 11, 0)},
      {D(10, 3, 1, K::Geen, true), D(10, 2, 1), D(18, 11, 0)},
      {D(kJaarVraag, 6, 5), D(1900, 3, 3), D(kJaarNietGegeven, 8, 28)},
      {D(1900, 6, 5), D(1900, kMaandVraag, 5), D(0, kMaandNietGegeven, kDagNietGegeven)},
      {D(1900, 6, 5), D(1900, 6, kDagVraag), D(0, 0, kDagNietGegeven)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DatumVerschil(c.a, c.b).GetWaarde(), c.verwacht.GetWaarde())
        << std::hex << c.a.GetWaarde() << " " << c.b.GetWaarde() << " -> "
        << DatumVerschil(c.a, c.b).GetWaarde();
  }
  Datum d = D(1950, 5, 10);
  // The member replaces the date by the difference, here called on the later of the two.
  d.Verschil(D(1900, 3, 15));
  EXPECT_EQ(d, D(50, 1, 26));
}

TEST(DatumVerschil, NeverANegativeDayCount) {
  // A day in month 0 has no month length to borrow from.
  const Datum r = DatumVerschil(D(1900, 0, 15), D(1900, 3, 10));
  // 10 - 15 leaves -5 with nothing to add, so the day is held at 0. The month still pays for the
  // borrowing: 3 - 0 - 1 = 2.
  EXPECT_EQ(r.MaandVeld(), 2);
  EXPECT_EQ(r.DagVeld(), 0);
}

TEST(DatumAdd, CarriesOverMonthsAndYears) {
  // Years and months are added first, then surplus days run on month by month: 15-11-1900 plus 1
  // year, 3 months and 20 days becomes day 35 of February 1902, and 35 - 28 gives 7 March.
  const VerschilCase cases[] = {
      {D(1900, 1, 30), D(0, 0, 5), D(1900, 2, 4)},
      {D(1900, 12, 31), D(0, 0, 1), D(1901, 1, 1)},
      {D(1900, 2, 28), D(0, 0, 1), D(1900, 3, 1)},
      {D(1904, 2, 28), D(0, 0, 1), D(1904, 2, 29)},
      {D(1900, 11, 15), D(1, 3, 20), D(1902, 3, 7)},
      {D(1582, 10, 1), D(0, 0, 25), D(1582, 11, 5)},  // October 1582 has 21 days
      {D(1900, 0, 0), D(0, 0, 40), D(1900, 2, 9)},    // month 0 moves on to January
  };
  for (const auto& c : cases)
    EXPECT_EQ(DatumAdd(c.a, c.b).GetWaarde(), c.verwacht.GetWaarde())
        << std::hex << c.a.GetWaarde();
  // The qualifier and the mark are dropped.
  EXPECT_EQ(DatumAdd(D(1900, 1, 1, K::Voor, true), D(0, 0, 1)), D(1900, 1, 2));

  EXPECT_EQ(DatumAddDagen(D(1900, 1, 30), 5), D(1900, 2, 4));
  EXPECT_EQ(DatumAddDagen(D(1900, 12, 31), 1), D(1901, 1, 1));
  EXPECT_EQ(DatumAddDagen(D(1900, 1, 1), 64 + 2), D(1900, 1, 3));  // modulo 64
  // The largest count that the modulo leaves intact, and it crosses two months: 1 + 63 = 64, less
  // 31 for January and 28 for February is 5 March.
  EXPECT_EQ(DatumAddDagen(D(1900, 1, 1), 63), D(1900, 3, 5));
}

TEST(DatumVandaag, MatchesTheLocalClock) {
  const std::time_t nu = std::time(nullptr);
  std::tm tm{};
  localtime_r(&nu, &tm);
  const Datum vandaag = DatumVandaag();
  if (vandaag.DagVeld() != tm.tm_mday) return;  // midnight passed in between
  // tm_year counts from 1900 and tm_mon from 0, hence the additions.
  EXPECT_EQ(vandaag, Datum::Maak(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday));
  EXPECT_TRUE(vandaag.IsCompleet());
}

}  // namespace
