// Dates of GEDCOM DATE lines: the packed Datum as GEDCOM text and back.
// Dates before the Gregorian reform (15 October 1582) are stored Julian and
// written with the escape "@#DJULIAN@"; "@#DGREGORIAN@" and "@#DJULIAN@" are
// read and converted to the stored calendar. Pure functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/datum.h"

namespace gedcom {

// A GEDCOM line's delimiter: a space, or a tab that some writers use.
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// How far the parser understood a DATE value.
enum class DatumBegrip : uint8_t {
  Exact,         // every word read as it stands
  Benaderd,      // read, with a part guessed (unknown word, day cut, dual year)
  NietBegrepen,  // not read: the caller keeps the text
};

// The month word of the raw form: "JAN".."DEC"; "EMPTY" for month 14 with a
// day; "" for month 14 without; "UNKNOWN" for 0, 13 and 15.
std::string MonthText(bool met_dag, int maand);
// The standard text (strict) or the program's raw form of a date.
bool DateText(Datum d, bool strict, std::string& uit);
// The nearest standard text of a date that is not complete.
bool DateTextLoose(Datum d, std::string& uit);
// Whether a date needs the loose form (and the raw _DATE line).
bool IsIncompleteDate(Datum d);
// Whether a date has a year a DATE line can carry: not unknown, not left
// out, not 0.
bool JaarBekend(Datum d);
// Whether a date lies before the Gregorian reform (stored Julian).
bool IsJuliaans(Datum d);

// Token readers. benaderd (when given) becomes true when the token was not
// read as it stands.
int ParseMonth(std::string_view token, bool* benaderd = nullptr);
// A dual year ("1699/00", "1637/1638") is its later year only where the
// second part names the year after the first; otherwise the first year,
// read in part.
int ParseYear(std::string_view token, bool* benaderd = nullptr);
// The year after the first part of a dual year when the second part names
// it by its last digits ("1699" and "00" give 1700); 0 when it names another
// year or is no number.
int VolgendJaar(std::string_view jaar, std::string_view deel);
int ParseDay(std::string_view token, bool* benaderd = nullptr);

// Whether a date text holds a doubtful digit: a "?" between digits ("18?5")
// or beside fewer than four of them ("185?", "ABT 19??"). The number left
// when the mark goes is another year than the one meant.
bool TwijfelCijfer(std::string_view tekst);

// One date; an empty text gives 0.
DatumBegrip ParseDate(std::string_view tekst, Datum& uit);

struct DatumLezing {
  Datum eerste;
  Datum tweede;
  DatumBegrip begrip = DatumBegrip::Exact;
};
// A DATE value: one date (both the same), a period FROM/TO or a range
// BET/AND. Not understood: both 0 and the caller keeps its text.
DatumLezing ParseDatePeriod(std::string_view tekst);
// The plain forms most files are made of ("12 OCT 1850", "OCT 1850",
// "1850", each after at most one qualifier word such as "FROM" or "ABT")
// read directly, as ParseDatePeriod reads them; false for any other text.
bool ParsePlainDate(std::string_view tekst, DatumLezing& uit);

}  // namespace gedcom
