/*
 * Reads the local clock, orders packed times and stamps, and moves a stamp across day boundaries.
 * One clock helper feeds both the packed time and the milliseconds since midnight, and the stamp
 * of now is made from those milliseconds. Moving a stamp joins its date and time into one count,
 * adds the amounts and splits the sum again, with the calendar functions converting between dates
 * and day numbers.
 */
#include "app/tijd.h"

#include <sys/time.h>

#include <ctime>

#include "app/kalender.h"

namespace {

int Teken(int verschil) { return verschil < 0 ? -1 : (verschil > 0 ? 1 : 0); }

struct Klok {
  std::tm tm;
  int honderdsten;
};

// All fields come from a single reading, so the hundredths belong to the same second as the rest.
// localtime_r fills this function's own struct, not a buffer shared between threads.
Klok LokaleKlok() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  Klok k{};
  const std::time_t sec = tv.tv_sec;
  localtime_r(&sec, &k.tm);
  // Cut off, not rounded: 999999 microseconds give 99, so the value stays below 100.
  k.honderdsten = static_cast<int>(tv.tv_usec / 10000);
  return k;
}

constexpr int64_t kMsPerDag = 86400000;

}  // namespace

void Tijd::SetToNow() {
  const Klok k = LokaleKlok();
  *this = Maak(k.tm.tm_hour, k.tm.tm_min, k.tm.tm_sec, k.honderdsten);
}

// The packed numbers themselves do not sort by time, because the hour sits in the lowest bits:
// 01:00 packs to 1 and 00:01 to 32. Hence the comparison field by field, largest unit first.
int CompareTijd(Tijd a, Tijd b) {
  if (int c = Teken(a.GetUur() - b.GetUur())) return c;
  if (int c = Teken(a.GetMinuut() - b.GetMinuut())) return c;
  if (int c = Teken(a.GetSeconde() - b.GetSeconde())) return c;
  return Teken(a.GetHonderdsten() - b.GetHonderdsten());
}

uint32_t TijdMsNu() {
  const Klok k = LokaleKlok();
  // A leap second (tm_sec 60) still gives a time below one day.
  const int sec = k.tm.tm_sec > 59 ? 59 : k.tm.tm_sec;
  return static_cast<uint32_t>(k.tm.tm_hour) * 3600000u +
         static_cast<uint32_t>(k.tm.tm_min) * 60000u + static_cast<uint32_t>(sec) * 1000u +
         static_cast<uint32_t>(k.honderdsten) * 10u;
}

Tijd TijdMsToTijd(uint32_t ms) {
  if (ms == 0) return Tijd();
  // For example, 3723450 ms is hour 1 with 123450 left, minute 2 with 3450 left, second 3 and 45
  // hundredths.
  const uint32_t uur = ms / 3600000u;
  uint32_t rest = ms % 3600000u;
  const uint32_t minuut = rest / 60000u;
  rest %= 60000u;
  const uint32_t seconde = rest / 1000u;
  return Tijd::Maak(static_cast<int>(uur % 32u), static_cast<int>(minuut),
                    static_cast<int>(seconde), static_cast<int>((ms % 1000u) / 10u));
}

DatumTijd DatumTijd::Set(Datum datum, Tijd tijd, int dagen) {
  return DatumTijd{DatumAddDagen(datum, dagen), tijd};
}

DatumTijd DatumTijd::Add(DatumTijd stamp, int16_t uren, int16_t minuten, int16_t seconden,
                         int16_t milliseconden) {
  const Datum d = stamp.datum;
  const int jaar = d.JaarVeld();
  if (jaar <= 1899 || d.IsVoorChristus()) return stamp;
  // A stamp without a whole date has no moment to move; leave it as it is.
  if (d.MaandVeld() < 1 || d.MaandVeld() > 12 || d.DagVeld() < 1 ||
      d.DagVeld() > DagenInMaand(d.MaandVeld(), jaar, false))
    return stamp;

  const Tijd t = stamp.tijd;
  int64_t moment = GregoriaansDagnummer(jaar, d.MaandVeld(), d.DagVeld()) * kMsPerDag +
                   t.GetUur() * int64_t{3600000} + t.GetMinuut() * int64_t{60000} +
                   t.GetSeconde() * int64_t{1000} + t.GetHonderdsten();
  moment +=
      uren * int64_t{3600000} + minuten * int64_t{60000} + seconden * int64_t{1000} + milliseconden;

  int64_t dag = moment / kMsPerDag;
  int64_t ms = moment % kMsPerDag;
  // Division cuts off towards zero, so a moment below zero leaves a negative remainder. Borrowing
  // a day corrects that: -1 gives day 0 and -1 ms, which becomes day -1 and 86399999 ms.
  if (ms < 0) {
    ms += kMsPerDag;
    --dag;
  }
  int nj = 0;
  int nm = 0;
  int nd = 0;
  GregoriaanseDatum(dag, nj, nm, nd);
  DatumTijd uit;
  uit.datum = Datum::Maak(nj, nm, nd);
  uit.tijd = Tijd::Maak(static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60),
                        static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000));
  return uit;
}

int CompareDatumTijd(Datum datum_a, Tijd tijd_a, Datum datum_b, Tijd tijd_b) {
  // The times decide only when the dates compare as equal.
  if (int c = CompareDatumBekend(datum_a, datum_b)) return c;
  return CompareTijd(tijd_a, tijd_b);
}

DatumTijd DatumTijdNu() { return DatumTijd{DatumVandaag(), TijdMsToTijd(TijdMsNu())}; }
