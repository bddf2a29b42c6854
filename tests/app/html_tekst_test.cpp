/*
 * Checks the HTML text of dates in several styles and of colour values, comparing exact strings
 * from small tables.
 */
#include "app/html_tekst.h"

#include <gtest/gtest.h>

#include "app/datum_tekst.h"

namespace {

TEST(HtmlTekst, DatesWithQualifierSigns) {
  // The separator is a setting that outlives the test: it gives 01-05-1820 its hyphens and is set
  // to empty again at the end.
  SetDatumScheidingsteken("-");
  struct Case {
    Datum datum;
    int stijl;
    const char* html;
  } cases[] = {
      {Datum::Maak(1820, kMaandNietGegeven, kDagNietGegeven, DatumKwalificatie::Voor), 0,
       "&lt;1820"},
      {Datum::Maak(1820, 5, 1, DatumKwalificatie::Na), 3, "&gt;18200501"},
      {Datum::Maak(1820, 5, 1, DatumKwalificatie::Omstreeks), 0,
       "\xB1"
       "01-05-1820"},
      {Datum::Maak(1820, 5, 1, DatumKwalificatie::Voor), 1, "voor 1 mei 1820"},
      {Datum::Maak(1900, 6, 5), 1, "op 5 juni 1900"},
      {Datum(), 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DatumToTekstHtml(c.datum, c.stijl, false), c.html);
  EXPECT_EQ(DatumToTekstHtml(Datum::Maak(1900, 6, 5), 0, true), "dinsdag 05-06-1900");
  SetDatumScheidingsteken("");
}

// The low byte comes out as red and the top byte is dropped: 0x1F0A0B0C gives 0C, 0B, 0A.
TEST(HtmlTekst, Colours) {
  struct Case {
    uint32_t kleur;
    const char* html;
  } cases[] = {
      {0x00FF8000u, "#0080FF"}, {0x00000000u, "#000000"}, {0xFFFFFFFFu, "#FFFFFF"},
      {0x1F0A0B0Cu, "#0C0B0A"}, {0x000000FFu, "#FF0000"},
  };
  for (const auto& c : cases) EXPECT_EQ(ColorToHtml(c.kleur), c.html);
}

}  // namespace
