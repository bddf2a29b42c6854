/*
 * Compares, subtracts and adds dates whose parts may be missing or hold special codes above the
 * normal range. CompareDatum gives a sorting order by first reducing both dates to a Vorm without
 * those codes, while CompareDatumBekend keeps them and reports whether the years allowed a
 * decision. DatumVerschil orders its dates with CompareDatum and subtracts part by part, returning
 * the duration in a Datum; DatumAdd adds part by part and carries. These functions take their
 * dates by value, so the year codes they fill in do not reach the caller.
 */
#include "app/datum.h"

#include <cstdlib>
#include <ctime>
#include <utility>

#include "app/kalender.h"

namespace {

int Rang(DatumKwalificatie k) {
  // "voor" < none = "omstreeks" < "na"
  switch (k) {
    case DatumKwalificatie::Voor:
      return 0;
    case DatumKwalificatie::Na:
      return 2;
    default:
      return 1;
  }
}

int Teken(int verschil) { return verschil < 0 ? -1 : (verschil > 0 ? 1 : 0); }

// A date as CompareDatum sees it: special parts dropped, "na" turned into
// "voor" the next day (or the end of the year) so that it sorts right after.
struct Vorm {
  bool bc;
  int jaar;
  int maand;
  int dag;
  DatumKwalificatie kwal;
};

Vorm Vergelijkingsvorm(Datum d) {
  Vorm v{d.IsVoorChristus(), d.JaarVeld(), d.MaandVeld(), d.DagVeld(), d.Kwalificatie()};
  if (v.jaar >= kJaarVraag) v.jaar = 0;
  if (v.maand >= 13) v.maand = 0;
  if (v.dag >= 32) v.dag = 0;
  if (v.dag == 0 && v.maand == 0) {
    if (v.kwal == DatumKwalificatie::Na) {
      // Month 13, day 32 lies beyond every real day of the year, so "na 1900" sorts after all of
      // 1900 and before 1901.
      v.maand = 13;
      v.dag = 32;
      v.kwal = DatumKwalificatie::Geen;
    } else if (v.kwal != DatumKwalificatie::Voor) {
      v.kwal = DatumKwalificatie::Geen;
    }
  } else if (v.dag == 0) {
    if (v.kwal == DatumKwalificatie::Omstreeks) v.kwal = DatumKwalificatie::Geen;
  } else if (v.kwal == DatumKwalificatie::Na) {
    v.kwal = DatumKwalificatie::Voor;
    ++v.dag;
    // The year is not raised when December overflows: "na 31-12-1900" becomes "voor" day 1 of
    // month 13 in 1900, which still sorts before 1-1-1901.
    if (v.maand >= 1 && v.maand <= 12 && v.dag > DagenInMaand(v.maand, v.jaar, v.bc)) {
      v.dag = 1;
      ++v.maand;
    }
  }
  return v;
}

// One step of CompareDatumBekend: a value above the normal range sorts first.
int VergelijkVeld(int a, int b, int normaal_max) {
  const bool a_boven = a > normaal_max;
  const bool b_boven = b > normaal_max;
  if (a_boven != b_boven) return a_boven ? -1 : 1;
  return Teken(a - b);
}

}  // namespace

int Datum::GetJaar() const {
  const int jaar = JaarVeld();
  return jaar >= kJaarVraag ? 0 : jaar;
}

int Datum::GetMaand() const {
  const int maand = MaandVeld();
  return maand > 12 ? 0 : maand;
}

int Datum::GetDag() const {
  const int dag = DagVeld();
  return dag > 31 ? 0 : dag;
}

// These numbers are set here, apart from the enum's own values; 0 means no qualification.
int Datum::GetKwalificatieRapport() const {
  switch (Kwalificatie()) {
    case DatumKwalificatie::Na:
      return 1;
    case DatumKwalificatie::Voor:
      return 2;
    case DatumKwalificatie::Omstreeks:
      return 3;
    default:
      return 0;
  }
}

namespace {
// Zero parts and special codes both fail, which is why the weekday and week number are 0 for them.
// Only the range of each part is tested, not the length of the month.
bool HeeftJaarMaandDag(const Datum& d) {
  const int jaar = d.JaarVeld();
  return jaar >= 1 && jaar < kJaarVraag && d.MaandVeld() >= 1 && d.MaandVeld() <= 12 &&
         d.DagVeld() >= 1 && d.DagVeld() <= 31;
}
// The calendar functions take years before Christ as negative numbers: 44 BC is passed as -44.
int GetekendJaar(const Datum& d) { return d.IsVoorChristus() ? -d.JaarVeld() : d.JaarVeld(); }
}  // namespace

int Datum::GetWeekdag() const {
  if (!HeeftJaarMaandDag(*this)) return 0;
  return DagVanDeWeek(GetekendJaar(*this), MaandVeld(), DagVeld());
}

int Datum::GetWeeknummer() const {
  if (!HeeftJaarMaandDag(*this)) return 0;
  return Weeknummer(GetekendJaar(*this), MaandVeld(), DagVeld());
}

// Year codes 0 and 1 both count as no year; the qualification is not tested.
bool Datum::IsLeeg() const { return JaarCode() < 2 && MaandVeld() == 0 && DagVeld() == 0; }

bool Datum::IsCompleet() const {
  return HeeftJaarMaandDag(*this) && Kwalificatie() == DatumKwalificatie::Geen;
}

// Overwrites this date with the duration, so its year, month and day become counts.
void Datum::Verschil(Datum other) { *this = DatumVerschil(*this, other); }

bool Datum::operator<(Datum other) const { return CompareDatum(*this, other) < 0; }
bool Datum::operator>(Datum other) const { return CompareDatum(*this, other) > 0; }

int DatumJaar(Datum d) { return d.JaarVeld(); }

int DatumJaarMetTeken(Datum d) {
  if (d.JaarVeld() == kJaarVraag || d.Kwalificatie() == DatumKwalificatie::Na) return 0;
  return GetekendJaar(d);
}

int CompareDatum(Datum a, Datum b) {
  if (a.GetWaarde() == b.GetWaarde()) return 0;
  if (a.GetWaarde() == 0) return -1;
  if (b.GetWaarde() == 0) return 1;
  const Vorm va = Vergelijkingsvorm(a);
  const Vorm vb = Vergelijkingsvorm(b);
  if (va.bc != vb.bc) return va.bc ? -1 : 1;
  if (va.jaar != vb.jaar) {
    const int r = Teken(va.jaar - vb.jaar);
    // Years before Christ count down: 44 BC against 43 BC gives r = 1, turned into -1 because 44
    // BC is earlier. Months and days run forward in either era.
    return va.bc ? -r : r;
  }
  if (va.maand != vb.maand) return Teken(va.maand - vb.maand);
  if (va.dag != vb.dag) return Teken(va.dag - vb.dag);
  return Teken(Rang(va.kwal) - Rang(vb.kwal));
}

// The flag may be null. It becomes false only when a year is special; an unknown month or day
// gives 0 and leaves it true. The qualifications decide only when all the parts are equal.
int CompareDatumBekend(Datum a, Datum b, bool* beslisbaar) {
  if (beslisbaar) *beslisbaar = true;
  int r = Teken(Rang(a.Kwalificatie()) - Rang(b.Kwalificatie()));
  if (a.JaarCode() < 2) a.SetJaarCode(3);
  if (b.JaarCode() < 2) b.SetJaarCode(3);
  const bool bc = a.IsVoorChristus();
  if (bc) r = -r;
  if (bc && !b.IsVoorChristus()) return -1;
  if (b.IsVoorChristus() && !bc) return 1;

  auto speciaal = [](int jaar) { return jaar == kJaarVraag || jaar == kJaarNietGegeven; };
  const bool sa = speciaal(a.JaarVeld());
  const bool sb = speciaal(b.JaarVeld());
  if (sa || sb) {
    if (beslisbaar) *beslisbaar = false;
    if (sa && sb) return 0;
    return sa ? -1 : 1;
  }
  const int spiegel = bc ? -1 : 1;
  if (int c = VergelijkVeld(a.JaarVeld(), b.JaarVeld(), kJaarNietGegeven)) return spiegel * c;
  auto onbekende_maand = [](int m) { return m == kMaandVraag || m == kMaandNietGegeven; };
  if (onbekende_maand(a.MaandVeld()) || onbekende_maand(b.MaandVeld())) return 0;
  if (int c = VergelijkVeld(a.MaandVeld(), b.MaandVeld(), kMaandNietGegeven)) return spiegel * c;
  auto onbekende_dag = [](int d) { return d == kDagVraag || d == kDagNietGegeven; };
  if (onbekende_dag(a.DagVeld()) || onbekende_dag(b.DagVeld())) return 0;
  if (int c = VergelijkVeld(a.DagVeld(), b.DagVeld(), kDagNietGegeven)) return spiegel * c;
  return r;
}

Datum DatumVerschil(Datum a, Datum b) {
  if (a.JaarCode() < 2) a.SetJaarCode(3);
  if (b.JaarCode() < 2) b.SetJaarCode(3);
  int jaren = kJaarNietGegeven;
  int maanden = kMaandNietGegeven;
  int dagen = kDagNietGegeven;
  // This comes before the qualifications are read, because ka must belong to the earlier date and
  // kb to the later one.
  if (CompareDatum(a, b) > 0) std::swap(a, b);

  DatumKwalificatie kwal = b.Kwalificatie();
  const DatumKwalificatie ka = a.Kwalificatie();
  const DatumKwalificatie kb = b.Kwalificatie();
  const bool beide_gelijk_open =
      (ka == DatumKwalificatie::Voor || ka == DatumKwalificatie::Na) && ka == kb;
  if (beide_gelijk_open) {
    // Two open ends in the same direction say nothing about the duration.
    Datum onbekend;
    onbekend.SetJaar(kJaarVraag);
    return onbekend;
  }
  // An open earlier date turns the other way in the duration: from "voor 1900" to 1950 is more
  // than 50 years, hence "na". In the cases not named here the later date's qualification stands.
  if (ka == DatumKwalificatie::Voor)
    kwal = DatumKwalificatie::Na;
  else if (ka == DatumKwalificatie::Na)
    kwal = DatumKwalificatie::Voor;
  else if (ka == DatumKwalificatie::Omstreeks && kb == DatumKwalificatie::Geen)
    kwal = DatumKwalificatie::Omstreeks;

  const int ja = a.JaarVeld();
  const int jb = b.JaarVeld();
  const bool jaren_bekend = ja < kJaarVraag && jb < kJaarVraag;
  if (jaren_bekend) {
    // Before Christ the larger number is the earlier year, so the operands change places. Across
    // the eras 5 BC to AD 3 gives 3 + 5 - 1 = 7.
    if (!a.IsVoorChristus() && !b.IsVoorChristus())
      jaren = jb - ja;
    else if (a.IsVoorChristus() && b.IsVoorChristus())
      jaren = ja - jb;
    else if (a.IsVoorChristus())
      jaren = jb + ja - 1;  // there is no year 0
    else
      jaren = ja + jb - 1;
  }
  auto leen_jaar = [&] {
    // With an unknown year jaren still holds kJaarNietGegeven, and lowering that would turn it
    // into another value.
    if (jaren_bekend) --jaren;
  };

  const int ma = a.MaandVeld();
  const int mb = b.MaandVeld();
  // If either month is a special code, months and days both stay "not given"; days are counted
  // only when the months could be.
  if (ma <= 12 && mb <= 12) {
    maanden = mb - ma;
    if (maanden < 0) {
      maanden += 12;
      leen_jaar();
    }
    const int da = a.DagVeld();
    const int db = b.DagVeld();
    if (da <= 31 && db <= 31) {
      dagen = db - da;
      if (dagen < 0) {
        // Borrowing from zero months takes a year: 20-3-1900 to 5-3-1901 starts as 1 year, 0
        // months, -15 days and ends as 0 years, 11 months, 16 days.
        if (--maanden < 0) {
          maanden = 11;
          leen_jaar();
        }
        // Counts the rest of the first month plus the days of the last, so the length needed is
        // that of month ma: 20-1 to 5-3 gives 31 - 20 + 5 = 16 days, besides 1 whole month.
        dagen = DagenInMaand(ma, ja, a.IsVoorChristus()) - da + db;
        // A month without a length (month 0) or a day beyond its month's
        // end would leave a negative count that the 6-bit field turns into
        // nonsense; no days is the honest answer.
        if (dagen < 0) dagen = 0;
      }
    }
  }

  Datum uit;
  uit.SetJaar(std::abs(jaren));
  uit.SetMaand(maanden);
  uit.SetDag(dagen);
  uit.SetKwalificatie(kwal);
  return uit;
}

Datum DatumAdd(Datum a, Datum b) {
  int maanden = a.MaandVeld() + b.MaandVeld();
  int jaren = a.JaarVeld() + b.JaarVeld();
  // Months are carried before days, because the length of a month can only be looked up for the
  // right month and year.
  while (maanden > 12) {
    maanden -= 12;
    ++jaren;
  }
  int dagen = a.DagVeld() + b.DagVeld();
  // Month 0 has no length: it moves on to January, so this always ends.
  while (dagen > DagenInMaand(maanden, jaren, false)) {
    dagen -= DagenInMaand(maanden, jaren, false);
    if (++maanden > 12) {
      maanden = 1;
      ++jaren;
    }
  }
  // Only year, month and day are set; the era and qualification of a and b are not carried over.
  Datum uit;
  uit.SetJaar(jaren);
  uit.SetMaand(maanden);
  uit.SetDag(dagen);
  return uit;
}

Datum DatumAddDagen(Datum d, int dagen) {
  Datum extra;
  // The day field has six bits, so dagen must be 0 to 63; 64 would add nothing.
  extra.SetDag(dagen & 63);
  return DatumAdd(d, extra);
}

Datum DatumVandaag() {
  const std::time_t nu = std::time(nullptr);
  std::tm lokaal{};
  localtime_r(&nu, &lokaal);
  // tm_year counts from 1900 and tm_mon from 0, so 101 and 2 mean March 2001. The day is the local
  // one, not that of UTC.
  return Datum::Maak(lokaal.tm_year + 1900, lokaal.tm_mon + 1, lokaal.tm_mday);
}

Datum EersteWeekMaandag(int jaar) {
  int j = 0;
  int m = 0;
  int d = 0;
  EersteWeekMaandag(jaar, j, m, d);
  return Datum::Maak(j, m, d);
}

int Feestdag(Datum d) {
  // Other dates go on to the calendar function with their raw fields, special codes included.
  if (d.IsLeeg() || d.IsVoorChristus()) return 0;
  return Feestdag(d.JaarVeld(), d.MaandVeld(), d.DagVeld());
}
