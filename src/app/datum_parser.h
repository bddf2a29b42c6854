// The forgiving reader of typed dates: numbers and words in any reasonable
// order, day-month-year for numbers whose role is open, qualifier signs and
// words, "?" for an unknown part and a leading "-" for a year before Christ.
// Works on Windows-1252 bytes; safe on any thread.
#pragma once

#include <string_view>

#include "app/datum.h"

// The date the text holds; 0 when nothing usable was found.
Datum TekstToDatum(std::string_view tekst);

// A date typed to be stored, and whether it was read whole.
struct GetypteDatum {
  Datum datum;  // 0 when nothing usable was found
  // Every word, number and sign of the text went into the date once, each
  // within its range: no word or fifth part left over, no part given twice,
  // no day beyond its month. Only then is the date what the user meant.
  bool heel = false;
};
// TekstToDatum for a text that is to be stored, except that a text which
// starts with four digits (after a qualifier) is read year, month, day.
GetypteDatum LeesGetypteDatum(std::string_view tekst);
// 1-12 for a (prefix of a) Dutch or English month name, 13 for a word that
// starts with "?", the number of a word that starts with digits, else -1.
int MaandNummer(std::string_view woord);
// The character folded to a lower-case letter without accent.
unsigned char VouwAccent(unsigned char c);
