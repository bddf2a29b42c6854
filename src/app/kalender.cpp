/*
 * Calculates weekdays, week numbers and feast days on a calendar that jumps from 4 to 15 October
 * 1582. Weeknummer counts days from the Monday that WeekEenMaandag finds through Zeller, using
 * month lengths that allow for the jump. Feestdag works differently: it moves Easter by a fixed
 * number of days through the pair of day-number functions, which are Gregorian for every year.
 */
#include "app/kalender.h"

#include <compare>

namespace {

// Indexed by month. The zeros at 0, 13 and 14 let DagenInMaand answer for those months without a
// separate case.
constexpr int kMaandLengte[15] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 0, 0};

// Zeller's congruence without the year guard, so that the Monday of week 1
// of the year 0 can still be found for early January of the year 1.
int Zeller(int jaar, int maand, int dag) {
  const bool juliaans = jaar < 1582 || (jaar == 1582 && (maand < 10 || (maand == 10 && dag < 15)));
  int c = jaar / 100;
  int y = jaar % 100;
  // January and February count as months 13 and 14 of the year before; for the year 0 that borrows
  // from the century.
  if (maand < 3) {
    maand += 12;
    if (--y < 0) {
      y = 99;
      --c;
    }
  }
  int h = dag + (26 * (maand + 1)) / 10 + y + y / 4;
  h += juliaans ? 5 - c : c / 4 - 2 * c;
  h %= 7;
  while (h < 0) h += 7;
  // The congruence gives 0 for Saturday, which becomes 7; Sunday is already 1.
  return h == 0 ? 7 : h;
}

// Day of the year on this calendar, with the ten days of October 1582 left out.
int DagVanJaar(int jaar, int maand, int dag) {
  int n = 0;
  for (int m = 1; m < maand; ++m) n += DagenInMaand(m, jaar, false);
  // 15 October 1582 counts as the 5th day of the month, right after the 4th. The days that do not
  // exist all count as the 4th.
  if (jaar == 1582 && maand == 10) {
    if (dag >= 15)
      dag -= 10;
    else if (dag > 4)
      dag = 4;
  }
  return n + dag;
}

int DagenInJaar(int jaar) {
  int n = 0;
  for (int m = 1; m <= 12; ++m) n += DagenInMaand(m, jaar, false);
  return n;
}

}  // namespace

int64_t GregoriaansDagnummer(int jaar, int maand, int dag) {
  // The year is taken to begin in March, so that a leap day comes last and does not shift the
  // other months.
  jaar -= maand <= 2;
  // Rounds down for negative years too, which keeps yoe within 0 to 399.
  const int64_t era = (jaar >= 0 ? jaar : jaar - 399) / 400;
  const int64_t yoe = jaar - era * 400;
  const int64_t doy = (153 * (maand + (maand > 2 ? -3 : 9)) + 2) / 5 + dag - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A cycle of 400 years has 146097 days. For 1 January 1970 the sum is 4 * 146097 + 135080 =
  // 719468, so the result is 0.
  return era * 146097 + doe - 719468;
}

void GregoriaanseDatum(int64_t n, int& jaar, int& maand, int& dag) {
  n += 719468;
  const int64_t era = (n >= 0 ? n : n - 146096) / 146097;
  const int64_t doe = n - era * 146097;
  // The corrections take out the leap days, so the last day of a leap year or cycle does not spill
  // into the next year.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  dag = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts from March, so 10 and 11 are January and February, which belong to the next calendar
  // year.
  maand = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  jaar = static_cast<int>(yoe + era * 400 + (maand <= 2 ? 1 : 0));
}

int LeapYear(int jaar) {
  if (jaar < 0) return (-jaar) % 4 == 1 ? 1 : 0;
  // Before the reform every fourth year is leap: 1500 is, 1700 is not.
  if (jaar < 1582) return jaar % 4 == 0 ? 1 : 0;
  return (jaar % 4 == 0 && (jaar % 100 != 0 || jaar % 400 == 0)) ? 1 : 0;
}

int DagenInMaand(int maand, int jaar, bool voor_christus) {
  if (maand < 0 || maand > 14) return 0;
  if (jaar == 1582 && maand == 10) return 21;
  if (maand == 2) return 28 + LeapYear(voor_christus ? -jaar : jaar);
  return kMaandLengte[maand];
}

int DagVanDeWeek(int jaar, int maand, int dag) {
  if (jaar < 1) return -1;
  if (maand < 1 || maand > 12 || dag < 1 || dag > 31) return -1;
  return Zeller(jaar, maand, dag);
}

namespace {

// The member order matters: the default comparison goes by year, month and day, and is thus
// chronological.
struct Dmj {
  int jaar, maand, dag;
  auto operator<=>(const Dmj&) const = default;
};

// The Monday of week 1, which may lie in December of the year before; for
// the year 0 that is a year before it (only early January of the year 1
// asks for it).
Dmj WeekEenMaandag(int jaar) {
  int w = Zeller(jaar, 1, 4) - 1;  // 1 Monday .. 7 Sunday
  if (w == 0) w = 7;
  // 4 January always lies in week 1. If it is a Wednesday (3), the Monday is 2 January; if a
  // Saturday (6), it is 30 December.
  if (w < 5) return {jaar, 1, 5 - w};
  return {jaar - 1, 12, 36 - w};
}

}  // namespace

void EersteWeekMaandag(int jaar, int& maandagJaar, int& maand, int& dag) {
  const Dmj m = WeekEenMaandag(jaar);
  maandagJaar = m.jaar;
  maand = m.maand;
  dag = m.dag;
}

int Weeknummer(int jaar, int maand, int dag) {
  if (jaar < 1) return -1;
  const Dmj datum{jaar, maand, dag};
  Dmj w;
  // Week 1 of the next year starts on 29 December at the earliest, so only from that day on can a
  // date belong to it.
  if (maand < 12 || dag < 29) {
    w = WeekEenMaandag(jaar);
    if (datum < w) w = WeekEenMaandag(jaar - 1);
  } else {
    w = WeekEenMaandag(jaar + 1);
    if (datum < w) w = WeekEenMaandag(jaar);
  }
  // The Monday lies at most a year back and never after the date.
  int dagen = DagVanJaar(jaar, maand, dag) - DagVanJaar(w.jaar, w.maand, w.dag);
  // Can run twice: 1 January 2021 counts from Monday 30 December 2019, so 1 - 364 + 365 + 366 =
  // 368 days, which is week 53.
  for (int j = w.jaar; j < jaar; ++j) dagen += DagenInJaar(j);
  return dagen / 7 + 1;
}

void Pasen(int jaar, int& maand, int& dag) {
  if (jaar < 326 || jaar > 4099) return;
  PasenMethode(jaar, jaar <= 1583 ? 1 : 3, maand, dag);
}

void PasenMethode(int jaar, int methode, int& maand, int& dag) {
  const int first_dig = jaar / 100;
  const int remain19 = jaar % 19;
  const int temp2 = jaar % 100;
  const int t_d = (temp2 + temp2 / 4) % 7;
  int d = 0;
  if (methode == 1 || methode == 2) {
    const int temp = (225 - 11 * remain19) % 30;
    const int t_a = temp + 21;
    const int t_b = (t_a - 19) % 7;
    const int t_c = (40 - first_dig) % 7;
    d = t_a + ((20 - t_b - t_c - t_d) % 7) + 1;
    // Adds the distance between the calendars: 10 days up to 1600, 11 in the 1700s, 13 in the
    // 2000s.
    if (methode == 2) d += jaar > 1600 ? first_dig - 6 - (first_dig - 16) / 4 : 10;
  } else if (methode == 3) {
    int temp = (first_dig - 15) / 2 + 202 - 11 * remain19;
    switch (first_dig) {
      case 21:
      case 24:
      case 25:
      case 27:
      case 28:
      case 29:
      case 30:
      case 31:
      case 32:
      case 34:
      case 35:
      case 38:
        temp -= 1;
        break;
      case 33:
      case 36:
      case 37:
      case 39:
      case 40:
        temp -= 2;
        break;
      default:
        break;
    }
    temp %= 30;
    int t_a = temp + 21;
    // These two steps keep the full moon no later than 18 April.
    if (temp == 29) t_a -= 1;
    if (temp == 28 && remain19 > 10) t_a -= 1;
    const int t_b = (t_a - 19) % 7;
    int t_c = (40 - first_dig) % 4;
    if (t_c == 3) t_c += 1;
    if (t_c > 1) t_c += 1;
    // Goes from the full moon to the Sunday 1 to 7 days after it. For 2024, t_a is 25 and the step
    // is 6, so d is 31: 31 March.
    d = t_a + ((20 - t_b - t_c - t_d) % 7) + 1;
  }
  // d counts on from 1 March, so 32 is 1 April and 62 is 1 May; only method 2 gets as far as May.
  if (d > 61) {
    maand = 5;
    dag = d - 61;
  } else if (d > 31) {
    maand = 4;
    dag = d - 31;
  } else {
    maand = 3;
    dag = d;
  }
}

int Feestdag(int jaar, int maand, int dag) {
  if (jaar < 1583 || jaar > 4099) return 0;
  if (maand == 1 && dag == 1) return 2;
  if (maand == 12 && dag == 31) return 1;
  if (maand == 12 && dag == 25) return 3;
  if (maand == 12 && dag == 26) return 4;
  int pm = 0;
  int pd = 0;
  Pasen(jaar, pm, pd);
  const int64_t pasen = GregoriaansDagnummer(jaar, pm, pd);
  static constexpr struct {
    int code;
    int na_pasen;
  } kFeesten[] = {{5, 0}, {6, 1}, {7, -2}, {8, 39}, {9, 49}, {10, 50}};
  // Going back from a day number takes care of month ends: Easter on 31 March plus 39 days is 9
  // May.
  for (const auto& f : kFeesten) {
    int fj = 0;
    int fm = 0;
    int fd = 0;
    GregoriaanseDatum(pasen + f.na_pasen, fj, fm, fd);
    if (fm == maand && fd == dag) return f.code;
  }
  return 0;
}
