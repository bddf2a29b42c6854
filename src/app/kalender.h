// Calendar rules: Julian before the Gregorian reform of October 1582 (the
// days 5-14 October 1582 do not exist), Gregorian after it. Years before
// Christ are passed as negative numbers where a function accepts them.
// Pure functions, safe on any thread.
#pragma once

#include <cstdint>

// 1 for a leap year, else 0. Before Christ the years 1, 5, 9, ... are leap.
int LeapYear(int jaar);
// Days of month 1-12; 0 for months 0, 13, 14 and out of range. October 1582
// has 21 days. The mark negates the year for the leap-year test.
int DagenInMaand(int maand, int jaar, bool voor_christus);
// 1 Sunday .. 7 Saturday; -1 for a year below 1 or a month or day out of range.
int DagVanDeWeek(int jaar, int maand, int dag);
// The Monday that begins week 1 of the year (it may lie in the year before).
void EersteWeekMaandag(int jaar, int& maandagJaar, int& maand, int& dag);
// ISO week number 1-53 on this calendar; -1 for a year below 1.
int Weeknummer(int jaar, int maand, int dag);
// Easter Sunday; for years outside 326-4099 maand and dag are not written.
void Pasen(int jaar, int& maand, int& dag);
// Easter by method 1 (Julian), 2 (Julian in the Gregorian calendar) or 3
// (Gregorian); any other method gives March 0.
void PasenMethode(int jaar, int methode, int& maand, int& dag);

// Feast code of a day: 1 New Year's Eve, 2 New Year's Day, 3 and 4
// Christmas, 5 Easter, 6 Easter Monday, 7 Good Friday, 8 Ascension, 9 and 10
// Whitsun; 0 for any other day and outside 1583-4099.
int Feestdag(int jaar, int maand, int dag);

// Day numbers of the proleptic Gregorian calendar (0 is 1 January 1970), for
// the arithmetic on stamps and feast days that counts that way.
int64_t GregoriaansDagnummer(int jaar, int maand, int dag);
void GregoriaanseDatum(int64_t dagnummer, int& jaar, int& maand, int& dag);
