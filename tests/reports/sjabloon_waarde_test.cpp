// Value output: rendering by kind and parameters, list items, the date
// formats, the modifier chain and the escaping by output type.
#include <gtest/gtest.h>

#include <string>

#include "app/tijd.h"
#include "sjabloon_proef.h"

namespace {

using sjabloon_proef::DatumWaarde;
using sjabloon_proef::Getal;
using sjabloon_proef::Proef;
using sjabloon_proef::Tekst;

// Calls the rendering functions of one Sjab directly, without running a template.
class SjabloonWaarde : public ::testing::Test {
 protected:
  SjabloonWaarde() : gebruiker(""), sjab(nullptr, gebruiker, res) {}

  std::string Render(const SjabWaarde& w, std::vector<Parm> parms, bool* escape_uit = nullptr) {
    bool escape = true;
    // Render gets a bare pointer, so the list is filled up to kMaxParms with empty parameters. The
    // count stops at the first empty one.
    parms.resize(kMaxParms);
    int aantal = 0;
    while (aantal < kMaxParms && parms[static_cast<size_t>(aantal)].soort != Parm::kGeen) ++aantal;
    std::string t = sjab.Render(w, aantal, parms.data(), escape);
    if (escape_uit) *escape_uit = escape;
    return t;
  }

  HarnasGebruiker gebruiker;
  // Must stay declared before sjab, as members are built in this order and sjab keeps using res: a
  // preference changed here during a test affects the next Render.
  ExportResultaten res;
  Sjab sjab;
};

// With getal at 1 the text is the result of a sub-template: for a date it is then written as it
// stands instead of being read as a format.
Parm TekstParm(std::string t, int32_t getal = 0) {
  Parm p;
  p.soort = Parm::kTekst;
  p.tekst = std::move(t);
  p.getal = getal;
  return p;
}
Parm GetalParm(int32_t n) {
  Parm p;
  p.soort = Parm::kGetal;
  p.getal = n;
  return p;
}

// A number picks its list item counting from 0: 2 in "een;twee;drie" gives "drie", while 3 and -1
// fall outside a list and are written as numbers. A \; belongs to the item, so "a\\;b;c" holds
// "a;b" and "c". Without a parameter a 0 writes nothing; with one it is written.
TEST_F(SjabloonWaarde, EveryKindWithAndWithoutParameters) {
  SjabWaarde tijd;
  tijd.soort = 2;
  // Kinds 2 and 4 hold milliseconds since midnight: 13:05:09 is 47109 seconds, or 47109000. Kind 2
  // leaves the seconds out.
  tijd.tijd = (13 * 3600 + 5 * 60 + 9) * 1000;
  SjabWaarde nul_tijd;
  nul_tijd.soort = 2;
  SjabWaarde seconden = tijd;
  seconden.soort = 4;
  SjabWaarde nul_seconden;
  nul_seconden.soort = 4;
  SjabWaarde tijd5;
  tijd5.soort = 5;
  // Kind 5 holds the packed value of a Tijd instead of a count of milliseconds, so the same field
  // needs another way of reading.
  tijd5.tijd = static_cast<int32_t>(Tijd::Maak(13, 5, 9, 42).GetWaarde());
  const Datum datum = Datum::Maak(1850, 3, 5);
  const struct {
    const char* naam;
    SjabWaarde waarde;
    std::vector<Parm> parms;
    std::string tekst;
  } kGevallen[] = {
      {"number", Getal(42), {}, "42"},
      {"number 0", Getal(0), {}, ""},
      {"number 0 with a parameter", Getal(0), {GetalParm(1)}, "0"},
      {"list of three, number 0", Getal(0), {TekstParm("een;twee;drie")}, "een"},
      {"list of three, number 2", Getal(2), {TekstParm("een;twee;drie")}, "drie"},
      {"list too short", Getal(3), {TekstParm("een;twee;drie")}, "3"},
      {"negative number", Getal(-1), {TekstParm("een;twee")}, "-1"},
      {"escaped ;", Getal(0), {TekstParm("a\\;b;c")}, "a;b"},
      {"escaped ;, second item", Getal(1), {TekstParm("a\\;b;c")}, "c"},
      {"empty last item", Getal(2), {TekstParm("a;b;")}, ""},
      {"date", DatumWaarde(datum), {}, "05-03-1850"},
      {"date with a format", DatumWaarde(datum), {TekstParm("D MMMM YYYY")}, "5 maart 1850"},
      {"date with a sub-template", DatumWaarde(datum), {TekstParm("vrij", 1)}, "vrij"},
      {"time", tijd, {}, "13:05"},
      {"time 0", nul_tijd, {}, ""},
      {"time 0 with a parameter", nul_tijd, {GetalParm(1)}, "00:00"},
      {"seconds", seconden, {}, "13:05:09"},
      {"seconds 0", nul_seconden, {}, ""},
      {"seconds 0 with a parameter", nul_seconden, {GetalParm(1)}, "00:00:00"},
      {"packed time", tijd5, {}, "13:05:09:042"},
      {"text", Tekst("a&b"), {}, "a&b"},
      {"text with a parameter", Tekst("a&b"), {GetalParm(1)}, "a&b"},
  };
  for (const auto& g : kGevallen) EXPECT_EQ(Render(g.waarde, g.parms), g.tekst) << g.naam;
  bool escape = true;
  Render(DatumWaarde(datum), {TekstParm("DD")}, &escape);
  // Render tells its caller through this flag that a date with a format must not be escaped.
  EXPECT_FALSE(escape);
  // Kept last, because from here on a date without a format is written in words and the table
  // above expects 05-03-1850.
  res.datum_woorden = true;
  EXPECT_EQ(Render(DatumWaarde(datum), {}), "op 5 maart 1850");
}

// The longest code wins and the rest is read on: DDDD is the weekday DDD followed by D,
// "dinsdag5", and YYYYY is the year and a loose Y. Without a year there is no weekday, but day and
// month remain. With month 13 both parts are left out and only the blanks and the x stay.
TEST_F(SjabloonWaarde, DateFormats) {
  const Datum datum = Datum::Maak(1850, 3, 5);  // a Tuesday
  const struct {
    Datum d;
    const char* formaat;
    const char* tekst;
  } kGevallen[] = {
      {datum, "DD-MM-YYYY", "05-03-1850"},
      {datum, "D MMMM YYYY", "5 maart 1850"},
      {datum, "DDD", "dinsdag"},
      {datum, "DDDD", "dinsdag5"},
      {datum, "MMM YY", "maart 50"},
      {datum, "M/D Yaar", "3/5 Yaar"},
      {datum, "YYYYY", "1850Y"},
      {Datum::Maak(1850, 10, 5), "MMM", "okt."},
      {Datum::Maak(0, 3, 5), "DDD", ""},
      {Datum::Maak(0, 3, 5), "DD-MM", "05-03"},
      {Datum::Maak(1850, 13, 5), "DD MM x", "  x"},
      {Datum(), "DD", ""},
  };
  for (const auto& g : kGevallen) EXPECT_EQ(sjab.FormatDatum(g.d, g.formaat), g.tekst) << g.formaat;
  // No fixed buffer: a long format is written whole.
  EXPECT_EQ(sjab.FormatDatum(datum, std::string(5000, 'x') + "YYYY").size(), 5004u);
}

TEST_F(SjabloonWaarde, EscapingByOutputType) {
  // Holds a line feed, a carriage return, bytes above 0x7F and an nt pair in mixed case. HTML
  // drops the nt tags and leaves the & and < between them as they are; XML drops the tags but
  // still escapes what they enclose; TXT changes nothing, not even the tags.
  const std::string tekst = "a&b<c\nd\r\x80\x86\xB1 <nt>&<</Nt>&";
  const struct {
    const char* type;
    std::string verwacht;
  } kGevallen[] = {
      {"HTML", "a&amp;b&lt;c<br />d\x80\x86&plusmn; &<&amp;"},
      {"htm", "a&amp;b&lt;c<br />d\x80\x86&plusmn; &<&amp;"},
      {"XML", "a&#38;b&#60;c&#60;br/&#62;d&#8364;&#8224;&#177; &#38;&#60;&#38;"},
      {"RTF", "a&b<c\\par\nd\x80\x86\xB1 &<&"},
      {"TXT", tekst},
  };
  for (const auto& g : kGevallen) {
    sjab.output_type = g.type;
    std::string t = tekst;
    sjab.Escape(t);
    EXPECT_EQ(t, g.verwacht) << g.type;
  }
}

// _SUBS counts from 1 and includes both ends; a negative number is added to the length. For the 8
// characters of "Jan Piet", -2 becomes 6 and gives "iet", and (2,-3) runs from 2 to 5, "an P". The
// order of the _FILL parameters chooses the side: width first fills at the end, character first at
// the front. A width below the length cuts the text, and a huge one stops at 65535. A dot without
// a modifier behind it is plain text.
TEST(SjabloonModificaties, EveryModifierInATemplate) {
  // Forty digits do not fit in a 64-bit integer. The father is 2n, the mother 2n + 1 and the child
  // n / 2, and every digit of the results is compared.
  const std::string veertig = "1234567890123456789012345678901234567890";
  const struct {
    const char* sjabloon;
    std::string log;
  } kGevallen[] = {
      {"_CODE._QUOT", "zeg \\\"ja\\\\nee\\\""},
      {"_NAME._UPPE", "JAN \xC9LO\xCFSE"},
      {"_NAME._UPPE._LOWE", "jan \xE9lo\xEFse"},
      {"_NAMEFIRS._ABBR", "J.P."},
      {"_NAMEPREF._ABBR", "Jan P. Piet"},
      {"_NAMEFIRS._SUBS(2, 4)", "an "},
      {"_NAMEFIRS._SUBS(-2)", "iet"},
      {"_NAMEFIRS._SUBS(2,-3)", "an P"},
      {"_NAMEFIRS._SUBS(4,2)", ""},
      {"_NAMEFIRS._FILL(10,\"*\")", "Jan Piet**"},
      {"_NAMEFIRS._FILL(\"*\",10)", "**Jan Piet"},
      {"_NAMEFIRS._FILL(3,\"*\")", "Jan"},
      {"_NAMEFIRS._FILL(2000000000,\"*\")", std::string(65535 - 8, '*').insert(0, "Jan Piet")},
      {"_DESCNUM._ROMA", "MCMXLIV"},
      {"_NAMEFIRS._ROMA", "Jan Piet"},
      {"_NOTE._SPAC", "a b, c."},
      {"_NAME._PATH", "jan__lo_se"},
      {"_ASCENUM._ASCEFATH", "2469135780246913578024691357802469135780"},
      {"_ASCENUM._ASCEMOTH", "2469135780246913578024691357802469135781"},
      {"_ASCENUM._ASCECHIL", "617283945061728394506172839450617283945"},
      {"_NAMEFIRS. en", "Jan Piet. en"},
      {"_NAMEFIRS._CODE", "Jan Piet.zeg \"ja\\nee\""},
      {"_NAMEFIRS.x", "Jan Piet.x"},
      {"_SURN._FILL(3,\"-\")", "---"},
  };
  for (const auto& g : kGevallen) {
    Proef proef;
    // Text output leaves the values unescaped, so the log shows exactly what the modifiers made of
    // them.
    proef.res.uitvoer_type = "TXT";
    const HarnasUitkomst u = proef.Draai(g.sjabloon, [&](Sjab& s) {
      s.ZetVasteWaarde(Tag("_NAME"), Tekst("Jan \xE9lo\xEFse"));
      s.ZetVasteWaarde(Tag("_SURN"), Tekst(""));
      s.ZetVasteWaarde(Tag("_NAMEFIRS"), Tekst("Jan Piet"));
      s.ZetVasteWaarde(Tag("_NAMEPREF"), Tekst("Jan P. Piet"));
      s.ZetVasteWaarde(Tag("_CODE"), Tekst("zeg \"ja\\nee\""));
      s.ZetVasteWaarde(Tag("_DESCNUM"), Tekst("1944"));
      s.ZetVasteWaarde(Tag("_NOTE"), Tekst(" a \n b , c\t."));
      s.ZetVasteWaarde(Tag("_ASCENUM"), Tekst(veertig));
    });
    EXPECT_EQ(u.log, g.log) << g.sjabloon;
  }
}

// The order matters: escaping first and then raising to capitals would turn &amp; into &AMP;. Here
// a&b<c becomes A&B<C and only then A&amp;B&lt;C.
TEST(SjabloonModificaties, AValueIsEscapedAfterItsModifiers) {
  Proef proef;
  const HarnasUitkomst u =
      proef.Draai("_NAME._UPPE. ", [](Sjab& s) { s.ZetVasteWaarde(Tag("_NAME"), Tekst("a&b<c")); });
  EXPECT_EQ(u.log, "A&amp;B&lt;C. ");
}

}  // namespace
