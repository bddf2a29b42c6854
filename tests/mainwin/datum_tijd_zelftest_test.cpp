/*
 * Runs the self-check DatumTijdTest with the real addition and with replacements that each break
 * it in their own way. The check reports a failure by throwing, and Melding turns that into text,
 * with an empty string for a pass. The number in the message shows which check noticed the broken
 * addition first.
 */
#include "mainwin/datum_tijd_zelftest.h"

#include <gtest/gtest.h>

#include <string>

#include "app/exception.h"

namespace {

std::string Melding(const DatumTijdOptelling& optel) {
  try {
    DatumTijdTest(optel);
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

// Minutes that wrap within the day and never touch the date.
DatumTijd ZonderDagOvergang(DatumTijd d, int16_t uren, int16_t minuten, int16_t, int16_t) {
  int m = ((d.tijd.GetUur() + uren) * 60 + d.tijd.GetMinuut() + minuten) % 1440;
  // The remainder keeps the sign of its left side in C++: 0:05 minus 10 minutes gives -5, which
  // becomes 1435, or 23:55.
  if (m < 0) m += 1440;
  d.tijd = Tijd::Maak(m / 60, m % 60, 0, 0);
  return d;
}

TEST(DatumTijdZelftestTest, PassesWithTheRealArithmetic) {
  EXPECT_EQ(Melding(&DatumTijd::Add), "");
}

TEST(DatumTijdZelftestTest, NamesTheFirstCheckThatFails) {
  struct Geval {
    const char* naam;
    DatumTijdOptelling optel;
    std::string melding;
  } gevallen[] = {
      {"geen overgang naar de volgende dag", ZonderDagOvergang, "DateTime 3 onjuist"},
      {"optellen doet niets", [](DatumTijd d, int16_t, int16_t, int16_t, int16_t) { return d; },
       "DateTime 1 onjuist"},
      {"altijd vooruit",
       [](DatumTijd d, int16_t u, int16_t m, int16_t s, int16_t ms) {
         return DatumTijd::Add(d, u, static_cast<int16_t>(m < 0 ? -m : m), s, ms);
       },
       "DateTime 2 onjuist"},
      // Only going back across midnight is wrong: the day stays.
      {"terug zonder dag",
       [](DatumTijd d, int16_t u, int16_t m, int16_t s, int16_t ms) {
         return m < 0 && d.tijd.GetUur() == 0 ? ZonderDagOvergang(d, u, m, s, ms)
                                              : DatumTijd::Add(d, u, m, s, ms);
       },
       "DateTime 4 onjuist"},
      {"seconden blijven staan",
       [](DatumTijd d, int16_t u, int16_t m, int16_t s, int16_t ms) {
         DatumTijd uit = DatumTijd::Add(d, u, m, s, ms);
         // The addition itself is right here. Only the fixed 7 is wrong, so a check that compares
         // just hour and minute would miss it.
         uit.tijd = Tijd::Maak(uit.tijd.GetUur(), uit.tijd.GetMinuut(), 7, 0);
         return uit;
       },
       "DateTime 1 onjuist"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    EXPECT_EQ(Melding(g.optel), g.melding);
  }
}

}  // namespace
