// A date typed to be stored: what is read, and whether every part of the
// text went into it.
#include <gtest/gtest.h>

#include <string>

#include "app/datum_maak.h"
#include "app/datum_parser.h"
#include "app/datum_tekst.h"

namespace {

using namespace datum_maak;

// Short names for a month and a day that were not given, used in the table rows below.
constexpr int kM = kMaandNietGegeven;
constexpr int kD = kDagNietGegeven;

TEST(LeesGetypteDatum, ReadsWholeOrSaysWhatWasLeft) {
  const struct {
    const char* tekst;
    Datum datum;
    // False does not mean that nothing was read. "31 februari 1900" still gives a date, 28
    // February, and only this flag tells the caller that the text was not taken as typed. A part
    // that does not exist, such as month 13, and words left over, such as "extra", clear it as
    // well.
    bool heel;
  } kGevallen[] = {
      // Read whole: stored as today.
      {"12-3-1950", D(1950, 3, 12), true},
      {"12 maart 1950", D(1950, 3, 12), true},
      {"12 mrt. 1950", D(1950, 3, 12), true},
      {"12 sept 1950", D(1950, 9, 12), true},
      {"ca 1850", J(1850, K::Omstreeks), true},
      {"voor 1900", J(1900, K::Voor), true},
      {"< 1820", J(1820, K::Voor), true},
      {"1820 na", J(1820, K::Na), true},
      {"maart 1950", D(1950, 3, kD), true},
      {"1950", J(1950), true},
      {"-500", J(500, K::Geen, true), true},
      {"?-6-1900", D(1900, 6, kDagVraag), true},
      {"05061900", D(1900, 6, 5), true},
      {"29-2-1904", D(1904, 2, 29), true},
      // Four digits first: year, month, day.
      {"1950-03-12", D(1950, 3, 12), true},
      {"2020-12-31", D(2020, 12, 31), true},
      {"1900 mei 5", D(1900, 5, 5), true},
      {"1950-3", D(1950, 3, kD), true},
      {"ca 1950-03-12", D(1950, 3, 12, K::Omstreeks), true},
      // Read in part: what was read, not whole.
      {"12 maart 195O", D(195, 10, 12), false},
      {"32-1-1900", D(1900, 1, kDagVraag), false},
      {"tussen 1900 en 1910", D(1910, kM, kDagVraag), false},  // shows as 1910
      {"31 februari 1900", D(1900, 2, 28), false},
      {"29-2-1900", D(1900, 2, 28), false},
      {"5-20-1900", D(1900, kM, 20), false},
      {"5 xyz 1900", D(1900, kM, 5), false},
      {"< 5 mei 1900 extra", D(1900, 5, 5, K::Voor), false},
      {"1-2-3-4-5", D(3, 2, 1), false},
      {"05061900 voor", D(1900, 6, 5), false},
      {"12345", D(5, 13, 12), false},
      {"januari", J(1), false},
      {"voor ?", J(0, K::Voor), false},
      {"0-6-1900", D(1900, 6, 0), false},
      {"1950-13-12", D(1950, 13, 12), false},
      {"12 m 1950", D(1950, 3, 12), false},
      {"voor ca 1900", J(1900, K::Omstreeks), false},
      {"1950 \xB1", J(1950), false},
  };
  for (const auto& g : kGevallen) {
    const GetypteDatum d = LeesGetypteDatum(g.tekst);
    // The text form comes first because it makes a failure readable; the stored value after it
    // also catches differences that the text does not show.
    EXPECT_EQ(DatumToTekst(d.datum, 0, false), DatumToTekst(g.datum, 0, false)) << g.tekst;
    EXPECT_EQ(d.datum.GetWaarde(), g.datum.GetWaarde()) << g.tekst;
    EXPECT_EQ(d.heel, g.heel) << g.tekst;
  }
}

// The reader of the Part keeps its order: open numbers day, month.
TEST(LeesGetypteDatum, OnlyTheTypedReadingTakesTheYearFirst) {
  // The same text is read in two ways: "1950-03-12" is day 3 of month 12 here, and day 12 of month
  // 3 in LeesGetypteDatum. Existing callers of TekstToDatum depend on the first reading, so a
  // change for typed dates must not reach it.
  EXPECT_EQ(TekstToDatum("1950-03-12").GetWaarde(), D(1950, 12, 3).GetWaarde());
  EXPECT_EQ(TekstToDatum("1900-6-5").GetWaarde(), D(1900, 5, 6).GetWaarde());
  EXPECT_EQ(LeesGetypteDatum("1900-6-5").datum.GetWaarde(), D(1900, 6, 5).GetWaarde());
  // Text without a usable number gives the value 0, also when it starts with a sign or a mark that
  // would be valid before a year.
  for (const char* niets : {"", "abc", "? xyz", "<", "-"}) {
    EXPECT_EQ(LeesGetypteDatum(niets).datum.GetWaarde(), 0u) << niets;
  }
}

}  // namespace
