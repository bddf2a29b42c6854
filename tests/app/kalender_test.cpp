/*
 * Checks calendar arithmetic against tables of known dates, from month lengths and week numbers to
 * Easter and the feast days. Many cases lie around the change from the Julian to the Gregorian
 * calendar in October 1582, in the years before Christ and at the limits of accepted input.
 */
#include "app/kalender.h"

#include <gtest/gtest.h>

#include "app/datum.h"

namespace {

// October 1582 has 21 days because the 4th was followed by the 15th. February follows the Julian
// rule before that, so 1500 has 29 days and 1700 has 28.
TEST(Kalender, LeapYearsAndMonthLengths) {
  struct Case {
    int maand, jaar;
    bool bc;
    int dagen;
  } cases[] = {
      {10, 1582, false, 21}, {10, 1582, true, 21}, {2, 1500, false, 29},  {2, 1700, false, 28},
      {2, 2000, false, 29},  {2, 1900, false, 28}, {2, 1, true, 29},      {2, 2, true, 28},
      {2, 5, true, 29},      {2, 0, false, 29},    {2, 4, false, 29},     {2, 1581, false, 28},
      {2, -1, false, 29},    {2, -1, true, 28},    {1, 1900, false, 31},  {4, 1900, false, 30},
      {12, 1900, false, 31}, {0, 1900, false, 0},  {13, 1900, false, 0},  {14, 1900, false, 0},
      {15, 1900, false, 0},  {-1, 1900, false, 0}, {10, 1583, false, 31},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DagenInMaand(c.maand, c.jaar, c.bc), c.dagen)
        << c.maand << "/" << c.jaar << (c.bc ? " BC" : "");
  EXPECT_EQ(LeapYear(1600), 1);
  EXPECT_EQ(LeapYear(1582), 0);
  EXPECT_EQ(LeapYear(1580), 1);
  // Negative years count back from 1 BC, itself a leap year, so 5 BC and 9 BC are too: -9 gives 1
  // and -4 gives 0.
  EXPECT_EQ(LeapYear(-9), 1);
  EXPECT_EQ(LeapYear(-4), 0);
}

// Weekdays run from 1 for Sunday to 7 for Saturday. Thursday 4 October 1582 gives 5 and Friday 15
// October gives 6, so the week runs on across the dropped dates.
TEST(Kalender, DayOfWeekAcrossTheReform) {
  struct Case {
    int jaar, maand, dag, weekdag;
  } cases[] = {
      {2000, 1, 1, 7},  {1582, 10, 15, 6}, {1582, 10, 4, 5},  {1, 1, 1, 7},     {0, 1, 1, -1},
      {-5, 1, 1, -1},   {1900, 6, 5, 3},   {2015, 4, 5, 1},   {1700, 3, 1, 2},  {1900, 13, 1, -1},
      {1900, 0, 1, -1}, {1900, 1, 0, -1},  {1900, 1, 32, -1}, {1600, 2, 29, 3}, {2026, 12, 13, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DagVanDeWeek(c.jaar, c.maand, c.dag), c.weekdag)
        << c.jaar << "-" << c.maand << "-" << c.dag;
}

// Weeks start on Monday and week 1 holds 4 January, so 30 December 2019 is already week 1. 4 and
// 15 October 1582 share week 40.
TEST(Kalender, WeekNumbers) {
  struct Case {
    int jaar, maand, dag, week;
  } cases[] = {
      {2015, 1, 1, 1},    {2015, 12, 31, 53}, {2016, 1, 3, 53},   {2016, 1, 4, 1},
      {2021, 1, 3, 53},   {2021, 1, 4, 1},    {2019, 12, 30, 1},  {2019, 12, 29, 52},
      {2020, 12, 31, 53}, {2000, 6, 5, 23},   {1582, 10, 15, 40}, {1582, 10, 4, 40},
      {1582, 10, 18, 41}, {1, 1, 1, 53},      {1, 1, 3, 1},       {0, 5, 5, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Weeknummer(c.jaar, c.maand, c.dag), c.week)
        << c.jaar << "-" << c.maand << "-" << c.dag;
  // 1 January 2015 is a Thursday, so its week counts as week 1 and begins in December 2014.
  EXPECT_EQ(EersteWeekMaandag(2015), Datum::Maak(2014, 12, 29));
  EXPECT_EQ(EersteWeekMaandag(2016), Datum::Maak(2016, 1, 4));
  EXPECT_EQ(EersteWeekMaandag(2021), Datum::Maak(2021, 1, 4));
}

TEST(Kalender, Easter) {
  struct Case {
    int jaar, maand, dag;
  } cases[] = {
      {2015, 4, 5},  {2000, 4, 23}, {1900, 4, 15}, {1583, 3, 31}, {1584, 4, 1},
      {2024, 3, 31}, {2038, 4, 25}, {1818, 3, 22}, {2285, 3, 22}, {326, 4, 3},
  };
  for (const auto& c : cases) {
    int m = 0;
    int d = 0;
    Pasen(c.jaar, m, d);
    EXPECT_EQ(m, c.maand) << c.jaar;
    EXPECT_EQ(d, c.dag) << c.jaar;
  }
  for (int jaar : {325, 4100, -5}) {
    // The odd start values show that a refused year leaves both results untouched.
    int m = 77;
    int d = 88;
    Pasen(jaar, m, d);
    EXPECT_EQ(m, 77);
    EXPECT_EQ(d, 88);
  }
  // Method 2 gives the Julian Easter in the Gregorian calendar.
  int m = 0;
  int d = 0;
  PasenMethode(2015, 2, m, d);
  EXPECT_EQ(m, 4);
  EXPECT_EQ(d, 12);
  PasenMethode(2015, 4, m, d);
  EXPECT_EQ(m, 3);
  EXPECT_EQ(d, 0);
}

// The movable feasts hang on Easter, 15 April in 1900: Good Friday is 2 days before, Ascension Day
// 39 days after. Outside the accepted years even a fixed day gives 0, as 25 December 1582 does.
TEST(Kalender, FeastDays) {
  struct Case {
    Datum datum;
    int code;
  } cases[] = {
      {Datum::Maak(1900, 12, 31), 1},
      {Datum::Maak(1900, 1, 1), 2},
      {Datum::Maak(1900, 12, 25), 3},
      {Datum::Maak(1900, 12, 26), 4},
      {Datum::Maak(1900, 4, 15), 5},
      {Datum::Maak(1900, 4, 16), 6},
      {Datum::Maak(1900, 4, 13), 7},
      {Datum::Maak(1900, 5, 24), 8},
      {Datum::Maak(1900, 6, 3), 9},
      {Datum::Maak(1900, 6, 4), 10},
      {Datum::Maak(2024, 3, 29), 7},
      {Datum::Maak(2000, 6, 12), 10},
      {Datum::Maak(1582, 12, 25), 0},
      {Datum::Maak(4100, 1, 1), 0},
      {Datum::Maak(1900, 6, 5), 0},
      {Datum::Maak(1900, 12, 25, DatumKwalificatie::Geen, true), 0},
      {Datum(), 0},
      {Datum::Maak(2000, 4, 23, DatumKwalificatie::Voor), 5},  // only month and day count
  };
  for (const auto& c : cases)
    EXPECT_EQ(Feestdag(c.datum), c.code) << std::hex << c.datum.GetWaarde();
}

TEST(Kalender, GregorianDayNumbersRoundTrip) {
  EXPECT_EQ(GregoriaansDagnummer(1970, 1, 1), 0);
  // The difference is 2 because 29 February 2000 lies between.
  EXPECT_EQ(GregoriaansDagnummer(2000, 3, 1) - GregoriaansDagnummer(2000, 2, 28), 2);
  for (int64_t n :
       {int64_t{-1000000}, int64_t{-25567}, int64_t{0}, int64_t{11016}, int64_t{2932896}}) {
    int j = 0;
    int m = 0;
    int d = 0;
    GregoriaanseDatum(n, j, m, d);
    EXPECT_EQ(GregoriaansDagnummer(j, m, d), n);
  }
}

}  // namespace
