// The packed 32-bit time of day and the 8-byte date-and-time stamp. The
// layout of Tijd is a file format:
//   bits 0-4    hour 0-23
//   bits 5-10   minute 0-59
//   bits 11-14  second modulo 16 (the field has 4 bits only)
//   bits 15-24  hundredths 0-99 (the field could hold 1023)
//   bits 25-31  always 0
// Records store times as unsigned milliseconds since midnight, 0 meaning no
// time; they become a Tijd only for display. Pure value types, safe on any
// thread.
#pragma once

#include <cstdint>

#include "app/datum.h"

class Tijd {
 public:
  constexpr Tijd() = default;
  constexpr explicit Tijd(uint32_t waarde) : waarde_(waarde) {}

  // A time from its fields, each stored in its width.
  static constexpr Tijd Maak(int uur, int minuut, int seconde, int honderdsten) {
    return Tijd((static_cast<uint32_t>(uur) & 0x1Fu) |
                ((static_cast<uint32_t>(minuut) & 0x3Fu) << 5) |
                ((static_cast<uint32_t>(seconde) & 0xFu) << 11) |
                ((static_cast<uint32_t>(honderdsten) & 0x3FFu) << 15));
  }

  constexpr uint32_t GetWaarde() const { return waarde_; }
  constexpr int GetUur() const { return static_cast<int>(waarde_ & 0x1Fu); }
  constexpr int GetMinuut() const { return static_cast<int>((waarde_ >> 5) & 0x3Fu); }
  // The second field: the seconds modulo 16.
  constexpr int GetSeconde() const { return static_cast<int>((waarde_ >> 11) & 0xFu); }
  constexpr int GetHonderdsten() const { return static_cast<int>((waarde_ >> 15) & 0x3FFu); }

  // Hour, minute, second (modulo 16) and hundredths of the current local time.
  void SetToNow();

  friend constexpr bool operator==(Tijd a, Tijd b) { return a.waarde_ == b.waarde_; }

 private:
  uint32_t waarde_ = 0;
};

static_assert(sizeof(Tijd) == 4);

// Hour, minute, second field and hundredths field in that order.
int CompareTijd(Tijd a, Tijd b);

// Milliseconds since midnight of the local time, counted from hours,
// minutes, seconds and hundredths (a multiple of 10; 0 at exactly midnight).
uint32_t TijdMsNu();
// Milliseconds since midnight as a packed time; 0 gives 0.
Tijd TijdMsToTijd(uint32_t ms);

// A date followed by a time, 8 bytes.
struct DatumTijd {
  Datum datum;
  Tijd tijd;

  // The date moved on by dagen (taken modulo 64), the time unchanged.
  static DatumTijd Set(Datum datum, Tijd tijd, int dagen);
  // The stamp moved by the amounts (negative ones go back). Stamps before
  // the year 1900 and stamps without a whole date come back unchanged.
  static DatumTijd Add(DatumTijd stamp, int16_t uren, int16_t minuten, int16_t seconden,
                       int16_t milliseconden);

  friend constexpr bool operator==(const DatumTijd& a, const DatumTijd& b) {
    return a.datum == b.datum && a.tijd == b.tijd;
  }
};

static_assert(sizeof(DatumTijd) == 8);

// CompareDatumBekend of the dates, then CompareTijd of the times.
int CompareDatumTijd(Datum datum_a, Tijd tijd_a, Datum datum_b, Tijd tijd_b);

// Today and the packed time of now.
DatumTijd DatumTijdNu();
