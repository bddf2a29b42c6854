/*
 * Checks how a Datum becomes GEDCOM text and how GEDCOM text becomes a Datum again. The writing
 * tests run GedcomSchrijver over a table with its extensions on and off, and call DateText,
 * DateTextLoose and MonthText directly. The reading tests hold ParseDatePeriod, ParseDate and
 * ParsePlainDate against expected dates, against each other and against a table on disk. D builds
 * the dates and Toon turns them into text, so that a failure shows the separate fields. The tables
 * share codes beyond the real days and months, such as day 32 and month 14, and a new row must use
 * the exact code, since neighbouring codes are written differently.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gedcom/format/gedcom_datum.h"
#include "gedcom/format/gedcom_schrijver.h"
#include "gedcom_hulp.h"

namespace {

using gedcom::DatumBegrip;
using K = DatumKwalificatie;

// The qualifier stands before the BC flag, so a BC date without a qualifier still has to pass
// K::Geen: D(44, 10, 12, K::Geen, true) is 12 October 44 BC.
Datum D(int jaar, int maand, int dag, K k = K::Geen, bool bc = false) {
  return Datum::Maak(jaar, maand, dag, k, bc);
}

// A raw value of 0 is the empty date and becomes just "0". A date that only lacks its year is a
// different one: D(0, 14, 32) gives a text that begins with "0 14 32", so a comparison of two
// texts keeps them apart.
std::string Toon(Datum d) {
  if (d.GetWaarde() == 0) return "0";
  std::ostringstream s;
  s << d.JaarVeld() << " " << d.MaandVeld() << " " << d.DagVeld() << " "
    << static_cast<int>(d.Kwalificatie()) << (d.IsVoorChristus() ? " BC" : "");
  return s.str();
}

// Collects what the writer hands to its callback and returns it as one string. The callback holds
// uit by reference, so uit has to be declared before the writer and outlive it. Without periode
// only van is written and tot is ignored.
std::string Regels(Datum van, Datum tot, bool periode, bool uitbreidingen) {
  std::string uit;
  gedcom::GedcomSchrijver w(gedcom::UitvoerSet::Ansi, [&](std::string_view b) { uit.append(b); });
  w.uitbreidingen = uitbreidingen;
  if (periode) {
    w.WritePeriod(2, van, tot);
  } else {
    w.WriteDate(2, van);
  }
  return uit;
}

// Dates as they are written, with the extensions on and off. Dates before
// the reform get the Julian escape.
TEST(GedcomDatumSchrijven, ExportTable) {
  // Day 33 leaves no trace, while day 32 asks for a second line: October 1850 with day 33 gives
  // one DATE line, with day 32 also a _DATE line. Month 13 becomes UNKNOWN and month 14 EMPTY in
  // that _DATE line, and the DATE line drops both together with the day. Month 14 with day 33 is a
  // plain year and needs no _DATE.
  const struct {
    Datum van, tot;
    bool periode;
    const char* met;
    const char* zonder;
  } gevallen[] = {
      {D(1850, 10, 12), {}, false, "2 DATE 12 OCT 1850\r\n", nullptr},
      {D(1850, 10, 33), {}, false, "2 DATE OCT 1850\r\n", nullptr},
      {D(1850, 14, 33), {}, false, "2 DATE 1850\r\n", nullptr},
      {D(1850, 14, 33, K::Omstreeks), {}, false, "2 DATE ABT 1850\r\n", nullptr},
      {D(44, 14, 33, K::Geen, true), {}, false, "2 DATE @#DJULIAN@ 44 BC\r\n", nullptr},
      // No year (an import of old): never a year 0, the year unknown.
      {Datum::Maak(0, 10, 12), {}, false, "2 _DATE 12 OCT 16381\r\n", ""},
      {Datum::Maak(0, 10, 12), D(1850, 14, 33), true, "2 _DATE FROM 12 OCT 16381 TO 1850\r\n", ""},
      // A qualifier alone is no date.
      {Datum::Maak(0, 0, 0, K::Omstreeks), {}, false, "", nullptr},
      {D(1850, 10, 32),
       {},
       false,
       "2 DATE OCT 1850\r\n2 _DATE OCT 1850\r\n",
       "2 DATE OCT 1850\r\n"},
      {D(1850, 13, 12), {}, false, "2 DATE 1850\r\n2 _DATE 12 UNKNOWN 1850\r\n", "2 DATE 1850\r\n"},
      {D(1850, 14, 12), {}, false, "2 DATE 1850\r\n2 _DATE 12 EMPTY 1850\r\n", "2 DATE 1850\r\n"},
      {D(1850, 10, 0),
       {},
       false,
       "2 DATE OCT 1850\r\n2 _DATE 0 OCT 1850\r\n",
       "2 DATE OCT 1850\r\n"},
      {D(kJaarVraag, 10, 12), {}, false, "2 _DATE 12 OCT 16381\r\n", ""},
      {D(1850, 14, 33), D(1860, 14, 33), true, "2 DATE FROM 1850 TO 1860\r\n", nullptr},
      {D(1850, 14, 33), D(1850, 14, 33), true, "2 DATE 1850\r\n", nullptr},
      {D(1850, 13, 12), D(1860, 14, 33), true,
       "2 _DATE FROM 12 UNKNOWN 1850 TO 1860\r\n2 DATE FROM 1850 TO 1860\r\n",
       "2 DATE FROM 1850 TO 1860\r\n"},
      {{}, D(1860, 14, 33), true, "2 DATE TO 1860\r\n", nullptr},
      {{}, {}, true, "", nullptr},
      {{}, {}, false, "", nullptr},
      // Month 15 is no GEDCOM word: only the raw line says UNKNOWN.
      {D(1850, 15, 12), {}, false, "2 DATE 1850\r\n2 _DATE 12 UNKNOWN 1850\r\n", "2 DATE 1850\r\n"},
      // The calendar: Julian before 15 October 1582, none from then on.
      {D(1582, 10, 4), {}, false, "2 DATE @#DJULIAN@ 4 OCT 1582\r\n", nullptr},
      {D(1582, 10, 15), {}, false, "2 DATE 15 OCT 1582\r\n", nullptr},
      {D(1066, 14, 33, K::Voor), {}, false, "2 DATE BEF @#DJULIAN@ 1066\r\n", nullptr},
      {D(1500, 13, 32),
       {},
       false,
       "2 DATE @#DJULIAN@ 1500\r\n2 _DATE UNKNOWN 1500\r\n",
       "2 DATE @#DJULIAN@ 1500\r\n"},
      {D(1500, 14, 33), D(1600, 14, 33), true, "2 DATE FROM @#DJULIAN@ 1500 TO 1600\r\n", nullptr},
      // The last year that a date holds.
      {D(16380, 1, 1), {}, false, "2 DATE 1 JAN 16380\r\n", nullptr},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(Toon(g.van) + " / " + Toon(g.tot));
    EXPECT_EQ(Regels(g.van, g.tot, g.periode, true), g.met);
    // A nullptr in zonder means the same text as met. An empty string is a pointer that is not
    // null, so it demands that nothing at all is written when the extensions are off.
    EXPECT_EQ(Regels(g.van, g.tot, g.periode, false), g.zonder ? g.zonder : g.met);
  }
}

// DateText returns false for a date that has no regular form, and t is looked at only after a call
// that returned true. The dates refused here are those with month 13 or 15, with month and day 0,
// and with a day beside month 14.
TEST(GedcomDatumSchrijven, TextForms) {
  std::string t;
  EXPECT_FALSE(gedcom::DateText(D(1850, 13, 12), true, t));
  EXPECT_FALSE(gedcom::DateText(D(1850, 15, 12), true, t));
  EXPECT_FALSE(gedcom::DateText(D(1850, 0, 0), true, t));
  EXPECT_FALSE(gedcom::DateText(D(1850, 14, 12), true, t));  // a day without a month
  // A year code is written as its bare number, so the year that is not given comes out as 16382.
  // The qualifier K::Na becomes AFT.
  EXPECT_TRUE(gedcom::DateText(D(kJaarNietGegeven, 14, 33, K::Na), false, t));
  EXPECT_EQ(t, "AFT 16382");
  EXPECT_FALSE(gedcom::DateTextLoose(D(kJaarVraag, 1, 1), t));
  // The first argument matters for month 14: with true it is named EMPTY, with false it gives no
  // text. Month 15 gives UNKNOWN even with false.
  EXPECT_EQ(gedcom::MonthText(true, 14), "EMPTY");
  EXPECT_EQ(gedcom::MonthText(false, 14), "");
  EXPECT_EQ(gedcom::MonthText(false, 15), "UNKNOWN");
  EXPECT_EQ(gedcom::MonthText(false, 12), "DEC");
  // A day without a month makes a date incomplete, but a bare year (month 14, day 33) does not. In
  // the export table the first of these gets a _DATE line and the second does not.
  EXPECT_TRUE(gedcom::IsIncompleteDate(D(1850, 14, 12)));
  EXPECT_FALSE(gedcom::IsIncompleteDate(D(1850, 14, 33)));
}

// One row of the import table: the text, the two ends of the period it should give and how well it
// should be understood. A single date fills both ends; "TO 1860" leaves eerste empty and "FROM
// 1850" leaves tweede empty.
struct Lezing {
  const char* waarde;
  Datum eerste, tweede;
  DatumBegrip begrip;
};

// Compares the dates through Toon, so that a failure prints year, month and day instead of a
// packed number. The three checks are independent, and each adds the text that was read, because
// the rows have no name.
void Controleer(const Lezing& l) {
  const gedcom::DatumLezing r = gedcom::ParseDatePeriod(l.waarde);
  EXPECT_EQ(Toon(r.eerste), Toon(l.eerste)) << l.waarde;
  EXPECT_EQ(Toon(r.tweede), Toon(l.tweede)) << l.waarde;
  EXPECT_EQ(static_cast<int>(r.begrip), static_cast<int>(l.begrip)) << l.waarde;
}

// Values as they are read. A text that cannot be read (a phrase, another
// calendar, too many words) is "not understood", never a made-up date.
TEST(GedcomDatumLezen, ImportTable) {
  // Benaderd marks a reading that had to change or drop something: "31 FEB 1850" becomes 28
  // February, and "40 OCT 1850" keeps its month and year but gets day 32. With NietBegrepen both
  // dates stay empty. An empty or blank text also gives two empty dates, yet counts as Exact.
  const auto E = DatumBegrip::Exact, B = DatumBegrip::Benaderd, N = DatumBegrip::NietBegrepen;
  // The calendar rows follow the distance between the calendars at that date. It is 10 days at the
  // reform, so Julian 5 October 1582 becomes 15 October, and 9 days for Gregorian 1 January 1500,
  // which becomes 23 December 1499. In 1 BC it runs the other way, by 2 days. October 1582 has
  // only 21 days, 1 to 4 and 15 to 31, and "30 OCT 1582" is brought back to 21.
  const Lezing gevallen[] = {
      {"12 OCT 1850", D(1850, 10, 12), D(1850, 10, 12), E},
      {"bef 1 jan 1900", D(1900, 1, 1, K::Voor), D(1900, 1, 1, K::Voor), E},
      {"OCT 1850", D(1850, 10, 32), D(1850, 10, 32), E},
      {"1850", D(1850, 14, 32), D(1850, 14, 32), E},
      {"12 OKTOBER 1850", D(1850, 10, 12), D(1850, 10, 12), E},
      // A month word is a whole word: one that only starts with it is none.
      {"12 FEBRUARI 1850", D(1850, 2, 12), D(1850, 2, 12), E},
      {"12 FEBRUARIS 1850", D(1850, 13, 12), D(1850, 13, 12), B},
      {"12 SEPTEMBER 1850", D(1850, 9, 12), D(1850, 9, 12), E},
      {"12 SEPTEMBEX 1850", D(1850, 13, 12), D(1850, 13, 12), B},
      {"12 AUGUSTUSS 1850", D(1850, 13, 12), D(1850, 13, 12), B},
      {"12 MA 1850", D(1850, 13, 12), D(1850, 13, 12), B},
      {"31 FEB 1850", D(1850, 2, 28), D(1850, 2, 28), B},
      {"FROM 1850 TO 1860", D(1850, 14, 32), D(1860, 14, 32), E},
      {"BET 1850 AND 1860", D(1850, 14, 32), D(1860, 14, 32), E},
      {"BETWEEN 1850 AND 1860", D(1850, 14, 32), D(1860, 14, 32), E},
      {"TO 1860", {}, D(1860, 14, 32), E},
      {"FROM 1850", D(1850, 14, 32), {}, E},
      {"12 UNKNOWN 1850", D(1850, 13, 12), D(1850, 13, 12), E},
      {"12 EMPTY 1850", D(1850, 14, 12), D(1850, 14, 12), E},
      {"12 OCT 16381", D(kJaarVraag, 10, 12), D(kJaarVraag, 10, 12), E},
      {"12 OCT 44 BC", D(44, 10, 12, K::Geen, true), D(44, 10, 12, K::Geen, true), E},
      {"INT 12 OCT 1850 (GUESS)", {}, {}, N},
      {"@#DHEBREW@ 12 TSH 5600", {}, {}, N},
      {"?", D(0, 14, 32), D(0, 14, 32), E},
      {"ABT", {}, {}, N},
      {"", {}, {}, E},
      {"   ", {}, {}, E},
      // Texts that other programs write.
      {"1 2 3 4 5", {}, {}, N},
      {"(in de oorlog)", {}, {}, N},
      {"12 XYZ 1850", D(1850, 13, 12), D(1850, 13, 12), B},
      {"12 OCT ABCD", D(kJaarVraag, 10, 12), D(kJaarVraag, 10, 12), B},
      {"40 OCT 1850", D(1850, 10, 32), D(1850, 10, 32), B},
      {"1850 17000", {}, {}, N},
      {"20000", {}, {}, N},
      {"BET 1850", {}, {}, N},
      {"FROM 1850 TO", {}, {}, N},
      {"ABT 1700/01", D(1701, 14, 32, K::Omstreeks), D(1701, 14, 32, K::Omstreeks), B},
      {"1637/36", D(1637, 14, 32), D(1637, 14, 32), B},
      {"12 ? 1908", D(1908, 13, 12), D(1908, 13, 12), B},
      {"? 1908", D(1908, 13, 32), D(1908, 13, 32), B},
      {"MAY ?", D(0, 5, 32), D(0, 5, 32), E},
      {"30 OCT 1582", D(1582, 10, 21), D(1582, 10, 21), B},
      {"29 FEB 1500", D(1500, 2, 29), D(1500, 2, 29), E},
      {"29 FEB 1700", D(1700, 2, 28), D(1700, 2, 28), B},
      {"1 JAN 16380", D(16380, 1, 1), D(16380, 1, 1), E},
      {"~ 1850", D(1850, 14, 32, K::Omstreeks), D(1850, 14, 32, K::Omstreeks), E},
      {"\xB1 1850", D(1850, 14, 32, K::Omstreeks), D(1850, 14, 32, K::Omstreeks), E},
      {"100 B.C.", D(100, 14, 32, K::Geen, true), D(100, 14, 32, K::Geen, true), E},
      // Calendar escapes: Julian kept before the reform, Gregorian moved to it.
      {"@#DJULIAN@ 4 OCT 1582", D(1582, 10, 4), D(1582, 10, 4), E},
      {"@#DJULIAN@ 5 OCT 1582", D(1582, 10, 15), D(1582, 10, 15), E},
      {"@#DGREGORIAN@ 14 OCT 1582", D(1582, 10, 4), D(1582, 10, 4), E},
      {"@#DGREGORIAN@ 15 OCT 1582", D(1582, 10, 15), D(1582, 10, 15), E},
      {"@#DGREGORIAN@ 1 JAN 1500", D(1499, 12, 23), D(1499, 12, 23), E},
      {"@#DGREGORIAN@ 1 JAN 1 BC", D(1, 1, 3, K::Geen, true), D(1, 1, 3, K::Geen, true), E},
      {"@#DJULIAN@ 29 FEB 1700", D(1700, 3, 11), D(1700, 3, 11), E},
      {"@#DGREGORIAN@ 29 FEB 1700", D(1700, 2, 28), D(1700, 2, 28), B},
      {"ABT @#DJULIAN@ 1500", D(1500, 14, 32, K::Omstreeks), D(1500, 14, 32, K::Omstreeks), E},
      {"@#DJULIAN 1500", {}, {}, N},
      {"FROM @#DJULIAN@ 1500 TO @#DFRENCH R@ 1", {}, {}, N},
  };
  for (const Lezing& l : gevallen) Controleer(l);
}

// The direct reading of the plain forms gives what the full reader gives,
// for a period and for one date, over every day, month word and year those
// forms can hold and the texts beside them that it must leave to the full
// reader.
TEST(GedcomDatumLezen, PlainFormsReadAsTheFullReaderReadsThem) {
  // Limits the output: once 21 texts have failed, vergelijk returns before comparing, so one
  // broken rule does not print a message for every text below.
  int fouten = 0;
  const auto vergelijk = [&fouten](const std::string& t) {
    gedcom::DatumLezing snel;
    // A false from ParsePlainDate is no failure: it leaves the text to the full reader, and there
    // is nothing to compare.
    if (!gedcom::ParsePlainDate(t, snel) || fouten > 20) return;
    const gedcom::DatumLezing l = gedcom::ParseDatePeriod(t);
    // One date: the end the text names.
    Datum een;
    const DatumBegrip begrip = gedcom::ParseDate(t, een);
    // ParseDate has room for one date, so it must give the first end, or the second where the
    // first is empty. For "FROM 1850 TO 1860" that is 1850, for "TO 1860" it is 1860.
    if (snel.eerste != l.eerste || snel.tweede != l.tweede || snel.begrip != l.begrip ||
        een != (l.eerste.GetWaarde() != 0 ? l.eerste : l.tweede) || begrip != l.begrip) {
      ++fouten;
      ADD_FAILURE() << "\"" << t << "\": " << Toon(snel.eerste) << " / " << Toon(snel.tweede)
                    << " / " << static_cast<int>(snel.begrip) << ", one date " << Toon(een) << " / "
                    << static_cast<int>(begrip) << ", expected " << Toon(l.eerste) << " / "
                    << Toon(l.tweede) << " / " << static_cast<int>(l.begrip);
    }
  };
  // Joins the parts that are not empty, with the separator only between them: an empty qualifier,
  // "12", "OCT" and an empty year give "12 OCT". Leaving a part out therefore never adds a stray
  // blank, and the blanks are tested on purpose further on.
  const auto tekst = [](std::initializer_list<std::string_view> delen, std::string_view tussen) {
    std::string t;
    for (const std::string_view d : delen) {
      if (d.empty()) continue;
      if (!t.empty()) t += tussen;
      t += d;
    }
    return t;
  };
  // clang-format off
  const std::vector<std::string> kwalificaties = {
      "", "FROM", "TO", "BEF", "AFT", "ABT", "CAL", "EST", "VOOR", "NA", "CIRCA", "CA", "ROND",
      "INT", "BET", "AND", "BETWEEN", "FRO", "FROMM", "from", "Abt", "T", "ABT ABT", "1", "<", "~"};
  // Not const, because the plain numbers 0 to 32 are added below. The entries here are the forms
  // that such a loop does not make: leading zeros, signs, and numbers too large for a day.
  std::vector<std::string> dagen = {"", "00", "01", "09", "001", "031", "99", "12?", "1.", "-1"};
  // The byte escape in the word near the end stops at the N, since N is no hexadecimal digit. A
  // letter from A to F in that place would be read as part of the escape.
  const std::vector<std::string> maanden = {
      "", "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC",
      "jan", "Feb", "mAR", "dec", "UNKNOWN", "unknown", "EMPTY", "empty", "JA", "JANN", "OCTO",
      "SEPTEMBER", "september", "AUGUSTUS", "FEBRUARIS", "MEI", "MAA", "MRT", "XYZ", "0", "10",
      "FROM", "TO", "AND", "BC", "B.C.", "JAN.", "J\xC1N", "?"};
  const std::vector<std::string> jaren = {
      "", "0", "1", "00", "0001", "7", "44", "999", "1000", "1500", "1582", "1583", "1600",
      "1700", "1752", "1900", "1996", "2000", "2004", "2100", "2199", "9999", "10000", "16380",
      "16381", "16382", "99999", "1733/34", "19??", "1850 BC", "1850?", "MAY"};
  // clang-format on
  for (int d = 0; d <= 32; ++d) dagen.push_back(std::to_string(d));
  // This makes about one and a half million texts (26 qualifiers, 43 days, 42 months, 32 years),
  // so each entry added to a list adds tens of thousands of comparisons.
  for (const std::string& k : kwalificaties)
    for (const std::string& d : dagen)
      for (const std::string& m : maanden)
        for (const std::string& j : jaren) vergelijk(tekst({k, d, m, j}, " "));
  // Other blanks and separators, leading and trailing blanks.
  for (const std::string_view tussen : {"  ", "\t", " \t ", "-", ",", "/", "."})
    for (const std::string_view k : {"", "FROM", "abt", "TO"})
      for (const std::string_view d : {"", "0", "7", "29", "31", "32"})
        for (const std::string_view m : {"", "FEB", "dec", "UNKNOWN", "XYZ"})
          for (const std::string_view j : {"", "0", "1900", "2000", "16380"}) {
            const std::string t = tekst({k, d, m, j}, tussen);
            // Each text is tried bare and with blanks around it, among them a trailing carriage
            // return, as is left when a CRLF file is split on LF alone.
            for (const std::string& r : {t, " " + t, t + " ", "\t" + t + "  ", t + "\r"})
              vergelijk(r);
          }
  // Every year, bare, zero-padded, and on the last days of February and
  // December.
  for (int j = 0; j <= 17000; ++j) {
    const std::string y = std::to_string(j);
    // Year 7 is padded to "0007". The std::min keeps the subtraction from going below zero for a
    // year of five digits, where the unsigned result would wrap to a huge count. The loop runs to
    // 17000 to pass the last real year, 16380, and the codes just above it.
    for (const std::string& t :
         {y, std::string(4 - std::min<size_t>(4, y.size()), '0') + y, "29 FEB " + y, "30 feb " + y,
          "31 DEC " + y, "ABT FEB " + y, "TO 0 UNKNOWN " + y})
      vergelijk(t);
  }
  EXPECT_EQ(fouten, 0);
  // The forms of most files are read directly.
  for (const char* t :
       {"16 OCT 2199", "FROM 2234", "FROM 0 UNKNOWN 2234", "ABT    1850", "  6 JUN 1923",
        "JAN 1994", "1850", "bef 1 jan 1900", "TO 16 DEC 2026", "31 FEB 1850", "12 OKTOBER 1850"}) {
    gedcom::DatumLezing l;
    // The comparison above skips every text that ParsePlainDate refuses, so it would also succeed
    // if the direct reader refused them all. This loop rules that out.
    EXPECT_TRUE(gedcom::ParsePlainDate(t, l)) << t;
  }
}

// Written dates are read back as they were stored.
TEST(GedcomDatumLezen, WrittenDatesComeBack) {
  // A missing day is 32 here and not 33. Both are written as the month and year alone, but the
  // reader gives back 32, so a date with day 33 would not return equal.
  for (const Datum d :
       {D(1850, 10, 12), D(44, 3, 15, K::Geen, true), D(1582, 10, 4), D(1066, 14, 32, K::Voor),
        D(1200, 5, 32, K::Na), D(1582, 10, 15), D(16000, 12, 31, K::Omstreeks), D(1, 1, 1)}) {
    std::string t;
    ASSERT_TRUE(gedcom::DateText(d, true, t));
    Datum terug;
    EXPECT_EQ(gedcom::ParseDate(t, terug), DatumBegrip::Exact) << t;
    EXPECT_EQ(Toon(terug), Toon(d)) << t;
  }
}

TEST(GedcomDatumLezen, TokenReaders) {
  bool b = false;
  EXPECT_EQ(gedcom::ParseYear("", &b), 0);
  EXPECT_EQ(gedcom::ParseYear("1850", &b), 1850);
  EXPECT_FALSE(b);
  // The second part replaces the last digits of the first: 1699 is followed by 1700, which ends in
  // 00. The flag reports that the year was not a plain number, and a caller that does not need it
  // passes nullptr.
  EXPECT_EQ(gedcom::ParseYear("1699/00", &b), 1700);
  EXPECT_TRUE(b);
  EXPECT_EQ(gedcom::ParseYear("1731/2", nullptr), 1732);
  // The later year where the second part names the year after the first,
  // by its last digits or whole; the first year where it names another.
  EXPECT_EQ(gedcom::ParseYear("1850/1851", nullptr), 1851);
  EXPECT_EQ(gedcom::ParseYear("1699/700", nullptr), 1700);
  EXPECT_EQ(gedcom::ParseYear("1850/00001851", nullptr), 1851);
  // The flag is still true from the dual year above, so without this reset the next check on it
  // would prove nothing.
  b = false;
  EXPECT_EQ(gedcom::ParseYear("1637/36", &b), 1637);
  EXPECT_TRUE(b);
  EXPECT_EQ(gedcom::ParseYear("1850/0", nullptr), 1850);
  EXPECT_EQ(gedcom::ParseYear("1637/40", nullptr), 1637);
  EXPECT_EQ(gedcom::ParseYear("1850/1852", nullptr), 1850);
  EXPECT_EQ(gedcom::ParseYear("1850/99999", nullptr), 1850);
  // A number far too long for any integer type must not wrap round to the year 1851 by accident;
  // the first year stays.
  EXPECT_EQ(gedcom::ParseYear("1850/" + std::string(400, '9'), nullptr), 1850);
  // The following year, 16381, is the code for an unknown year and no real one, so the first year
  // is kept.
  EXPECT_EQ(gedcom::ParseYear("16380/81", nullptr), 16380);
  EXPECT_EQ(gedcom::ParseYear(std::string(400, '9'), nullptr), kJaarVraag);
  // The size of the number counts and not its length: 400 zeros before a 7 still give year 7,
  // while 400 nines give the unknown year.
  EXPECT_EQ(gedcom::ParseYear(std::string(400, '0') + "7", nullptr), 7);
  EXPECT_EQ(gedcom::ParseDay(std::string(300, '1'), nullptr), kDagVraag);
  EXPECT_EQ(gedcom::ParseDay("07", nullptr), 7);
  EXPECT_EQ(gedcom::ParseMonth("MAA"), 3);
  // A month of zeros counts as not given, whereas a word that is no month counts as unknown. The
  // two codes are written differently, as EMPTY and UNKNOWN.
  EXPECT_EQ(gedcom::ParseMonth("00"), kMaandNietGegeven);
  EXPECT_EQ(gedcom::ParseMonth(std::string(300, 'A')), kMaandVraag);
  // Words of any length, no field to overflow.
  Datum d;
  EXPECT_EQ(gedcom::ParseDate("12 OCT " + std::string(1000, 'A'), d), DatumBegrip::Benaderd);
  EXPECT_EQ(d, D(kJaarVraag, 10, 12));
  EXPECT_EQ(gedcom::ParseDate("12 " + std::string(1000, 'A') + " 1850", d), DatumBegrip::Benaderd);
  EXPECT_EQ(d, D(1850, kMaandVraag, 12));
  EXPECT_EQ(gedcom::ParseDate(std::string(1000, 'A') + " 12 OCT 1850", d),
            DatumBegrip::NietBegrepen);
}

// The dates of the calendar and dual-year samples against a table written
// by hand (tests/gedcom/data/datums.txt).
TEST(GedcomDatumLezen, SampleFilesMatchTheirTable) {
  std::istringstream goud(
      gedcom_hulp::LeesBestand(std::filesystem::path(TEST_DATA_DIR) / "datums.txt"));
  std::string regel;
  std::map<std::string, std::string> bestanden;
  while (std::getline(goud, regel)) {
    if (regel.empty() || regel[0] == '#') continue;
    std::vector<std::string> v;
    std::istringstream s(regel);
    // The columns are split on tabs because the dates in them, in the form that Toon makes,
    // contain blanks themselves.
    for (std::string deel; std::getline(s, deel, '\t');) v.push_back(deel);
    // The columns are place, first date, second date, degree of understanding and the raw value.
    // The ASSERT stops before v[1] to v[4] are used on a row that is too short.
    ASSERT_EQ(v.size(), 5u) << regel;
    const std::string bestand = v[0].substr(0, v[0].find(':'));
    // The place has the form name:number, and the lines count from 1.
    const size_t nummer = std::stoul(v[0].substr(v[0].find(':') + 1));
    // Each sample file is read once and kept, as several rows may point into the same file.
    if (!bestanden.count(bestand))
      bestanden[bestand] = gedcom_hulp::LeesBestand(gedcom_hulp::FixtureMap() / "edge" / bestand);
    // The line, found by a plain split on LF of this LF-only file.
    std::istringstream f(bestanden[bestand]);
    std::string r;
    // The work is done in the condition: with nummer 3 it reads three lines, and r is left holding
    // the third.
    for (size_t i = 0; i < nummer && std::getline(f, r); ++i) {
    }
    if (!r.empty() && r.back() == '\r') r.pop_back();
    const std::string prefix = "2 DATE ";
    // An ASSERT, because substr below throws on a line shorter than the prefix.
    ASSERT_EQ(r.substr(0, prefix.size()), prefix) << v[0];
    const gedcom::DatumLezing l = gedcom::ParseDatePeriod(r.substr(prefix.size()));
    EXPECT_EQ(Toon(l.eerste), v[1]) << v[0] << " " << r;
    EXPECT_EQ(Toon(l.tweede), v[2]) << v[0] << " " << r;
    // Indexed by the numeric value of DatumBegrip, so the words must stay in the order of that
    // enum.
    const char* begrip[] = {"exact", "benaderd", "niet begrepen"};
    EXPECT_EQ(begrip[static_cast<int>(l.begrip)], v[3]) << v[0] << " " << r;
    EXPECT_EQ(r.substr(prefix.size()), v[4]) << v[0];
  }
  // A table without rows would run no check at all and still pass.
  EXPECT_FALSE(bestanden.empty());
}

}  // namespace
