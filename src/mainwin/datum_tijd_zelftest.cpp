/*
 * Feeds a fixed table of start stamps and minute shifts to the given addition and compares each
 * result with the expected date and time.
 */
#include "mainwin/datum_tijd_zelftest.h"

#include <string>

#include "app/exception.h"

namespace {

DatumTijd Stempel(int jaar, int maand, int dag, int uur, int minuut) {
  return {Datum::Maak(jaar, maand, dag), Tijd::Maak(uur, minuut, 0, 0)};
}

// Seconds and hundredths must still be 0, as Stempel set them, so a shift that leaks into the
// smaller units fails as well.
bool Klopt(const DatumTijd& d, int jaar, int maand, int dag, int uur, int minuut) {
  return d.datum.GetJaar() == jaar && d.datum.GetMaand() == maand && d.datum.GetDag() == dag &&
         d.tijd.GetUur() == uur && d.tijd.GetMinuut() == minuut && d.tijd.GetSeconde() == 0 &&
         d.tijd.GetHonderdsten() == 0;
}

}  // namespace

void DatumTijdTest(const DatumTijdOptelling& optel) {
  struct Controle {
    DatumTijd start;
    int16_t minuten;
    int jaar, maand, dag, uur, minuut;
  };
  // Rows 2 and 4 undo a move by 30 minutes; row 4 starts where row 3 must end.
  const Controle controles[] = {
      {Stempel(2015, 1, 1, 12, 0), 30, 2015, 1, 1, 12, 30},
      {Stempel(2015, 1, 1, 12, 0), -30, 2015, 1, 1, 11, 30},
      {Stempel(2015, 1, 1, 23, 59), 30, 2015, 1, 2, 0, 29},
      {Stempel(2015, 1, 2, 0, 29), -30, 2015, 1, 1, 23, 59},
  };
  int n = 0;
  for (const Controle& c : controles) {
    // Counts from 1, so a failure in the third row reads "DateTime 3 onjuist".
    ++n;
    const DatumTijd uit = optel(c.start, 0, c.minuten, 0, 0);
    if (!Klopt(uit, c.jaar, c.maand, c.dag, c.uur, c.minuut)) {
      throw Exception("DateTime " + std::to_string(n) + " onjuist");
    }
  }
}
