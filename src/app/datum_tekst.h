// Texts of packed dates: four styles (0 numeric with the user's date
// separator, 1 Dutch words, 2 digits only, 3 sortable year first), year
// texts, the GEDCOM date and the names of months and weekdays. Words pass
// through the translation table; the signs "<", "\xB1", ">", "-", "?" and
// " VC" do not. Safe on any thread once the translation table is loaded.
#pragma once

#include <cstdint>
#include <string>

#include "app/datum.h"
#include "app/tijd.h"

// The date as text; withDay adds the weekday or the name of a feast day.
// An empty date gives the empty text.
std::string DatumToTekst(Datum d, int stijl, bool met_dag);
// "<" voor, "\xB1" omstreeks, ">" na, nothing for none.
std::string KwalificatieTeken(DatumKwalificatie k);
// The year with its qualifier sign and "-" before Christ; "?" for a year
// typed as "?" or not given.
std::string DatumJaarTekst(Datum d);
// Style 0 without weekday, a blank and the time to the hundredths field.
std::string DatumTijdToTekst(const DatumTijd& stamp);
// A moment of the clock (seconds since 1970) in local time, style 0
// without weekday, a blank and HH:MM:SS.
std::string MomentTekst(int64_t seconden);
// The GEDCOM 5.5 date ("5 MAY 1900", "ABT 1790", "BEF MAR 1820", "500 BC");
// empty without a usable year.
std::string DatumToGedcom(Datum d);

// Translated "zondag" (1) .. "zaterdag" (7); empty for other numbers.
std::string WeekdagNaam(int dag);
// Translated "januari" (1) .. "december" (12), "?" for 13, "0" otherwise.
std::string MaandNaam(int maand);

// "JAN" .. "DEC".
extern const char* const GedcomMaanden[12];

// The separator of style 0: the date separator of the user's regional
// settings (at most 2 characters), "-" when none is set.
std::string DatumScheidingsteken();
// Replaces the separator for this process; an empty text goes back to the
// regional one. For tests.
void SetDatumScheidingsteken(const std::string& scheidingsteken);
