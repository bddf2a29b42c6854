// The packed 32-bit date of every record. Its bit layout is a file format:
//   bit 0       before-Christ mark
//   bits 1-15   year: 1-16380, 16381 typed as "?", 16382 not given
//   bits 16-19  month: 1-12, 13 typed as "?", 14 not given
//   bits 20-25  day: 1-31, 32 typed as "?", 33 not given
//   bits 26-27  qualifier (DatumKwalificatie)
//   bits 28-29  doubt mark
//   bits 30-31  spare, always 0
// Bits 0-15 together are the year code (twice the year plus the mark). The
// value 0 is no date. Pure value type, safe on any thread.
#pragma once

#include <cstdint>
#include <string>

enum class DatumKwalificatie : uint8_t { Geen = 0, Voor = 1, Omstreeks = 2, Na = 3 };

inline constexpr int kJaarVraag = 16381;        // year typed as "?"
inline constexpr int kJaarNietGegeven = 16382;  // year left out
inline constexpr int kMaandVraag = 13;
inline constexpr int kMaandNietGegeven = 14;
inline constexpr int kDagVraag = 32;
inline constexpr int kDagNietGegeven = 33;

class Datum {
 public:
  constexpr Datum() = default;
  constexpr explicit Datum(uint32_t waarde) : waarde_(waarde) {}

  // A date from its fields, each stored in its width (no range checks).
  static constexpr Datum Maak(int jaar, int maand, int dag,
                              DatumKwalificatie kwalificatie = DatumKwalificatie::Geen,
                              bool voor_christus = false) {
    Datum d;
    d.SetJaar(jaar);
    d.SetMaand(maand);
    d.SetDag(dag);
    d.SetKwalificatie(kwalificatie);
    d.SetVoorChristus(voor_christus);
    return d;
  }

  constexpr uint32_t GetWaarde() const { return waarde_; }

  // The year 1-16380; 0 for no year and for the special years.
  int GetJaar() const;
  // The month 1-12; 0 for no month and for the codes 13-15.
  int GetMaand() const;
  // The day 1-31; 0 for no day and for day values above 31.
  int GetDag() const;
  bool IsVoorChristus() const { return (waarde_ & 1u) != 0; }
  // Qualifier in the numbering of the report templates: none 0, "na" 1,
  // "voor" 2, "omstreeks" 3.
  int GetKwalificatieRapport() const;
  // 1 Sunday .. 7 Saturday of a date with year, month and day; -1 before
  // Christ; 0 for any other date.
  int GetWeekdag() const;
  // Week number of a date with year, month and day; -1 before Christ; 0 for
  // any other date.
  int GetWeeknummer() const;

  // Raw fields, special codes included.
  constexpr int JaarCode() const { return static_cast<int>(waarde_ & 0xFFFFu); }
  constexpr int JaarVeld() const { return static_cast<int>((waarde_ >> 1) & 0x7FFFu); }
  constexpr int MaandVeld() const { return static_cast<int>((waarde_ >> 16) & 0xFu); }
  constexpr int DagVeld() const { return static_cast<int>((waarde_ >> 20) & 0x3Fu); }
  constexpr DatumKwalificatie Kwalificatie() const {
    return static_cast<DatumKwalificatie>((waarde_ >> 26) & 3u);
  }
  constexpr int Twijfel() const { return static_cast<int>((waarde_ >> 28) & 3u); }

  constexpr void SetJaarCode(int code) { Zet(0, 16, static_cast<uint32_t>(code)); }
  constexpr void SetJaar(int jaar) { Zet(1, 15, static_cast<uint32_t>(jaar)); }
  constexpr void SetVoorChristus(bool bc) { Zet(0, 1, bc ? 1u : 0u); }
  constexpr void SetMaand(int maand) { Zet(16, 4, static_cast<uint32_t>(maand)); }
  constexpr void SetDag(int dag) { Zet(20, 6, static_cast<uint32_t>(dag)); }
  constexpr void SetKwalificatie(DatumKwalificatie k) { Zet(26, 2, static_cast<uint32_t>(k)); }
  constexpr void SetTwijfel(int twijfel) { Zet(28, 2, static_cast<uint32_t>(twijfel)); }

  // Year code below 2 and month and day 0 (qualifier and doubt not looked at).
  bool IsLeeg() const;
  // Year 1-16380, month 1-12, day 1-31 and no qualifier.
  bool IsCompleet() const;

  // DatumToTekst of this date (style 0-3).
  std::string ToTekst(int stijl, bool met_dag) const;
  // Replaces the date by the duration between it and other, earlier first.
  void Verschil(Datum other);

  bool operator<(Datum other) const;
  bool operator>(Datum other) const;
  friend constexpr bool operator==(Datum a, Datum b) { return a.waarde_ == b.waarde_; }

 private:
  constexpr void Zet(int bit, int breedte, uint32_t v) {
    const uint32_t mask = ((1u << breedte) - 1u) << bit;
    waarde_ = (waarde_ & ~mask) | ((v << bit) & mask);
  }

  uint32_t waarde_ = 0;
};

static_assert(sizeof(Datum) == 4);

// The year field unchanged (special codes included), without the mark.
int DatumJaar(Datum d);
// 0 for the year 16381 and for "na"; else the year, negative before Christ.
int DatumJaarMetTeken(Datum d);

// The order of dates everywhere (persons, facts, relations, children):
// -1, 0 or 1 by era, year, month, day and then qualifier.
int CompareDatum(Datum a, Datum b);
// The comparison that knows about special years; *beslisbaar (when given)
// becomes false when the answer rests on a year typed as "?" or not given.
int CompareDatumBekend(Datum a, Datum b, bool* beslisbaar = nullptr);

// The duration between two dates in the shape of a date: years, months and
// days in their fields, the qualifier says whether it is longer or shorter.
Datum DatumVerschil(Datum a, Datum b);
// Adds the years, months and days of b to a (fields as plain numbers).
Datum DatumAdd(Datum a, Datum b);
// DatumAdd of a value holding only the days; the count is taken modulo 64.
Datum DatumAddDagen(Datum d, int dagen);

// The Monday that begins week 1 of the year (app/kalender.h).
Datum EersteWeekMaandag(int jaar);
// Feast code of a date (Feestdag of app/kalender.h); 0 for an empty date
// and before Christ.
int Feestdag(Datum d);

// Today from the local clock: year, month and day, nothing else.
Datum DatumVandaag();
