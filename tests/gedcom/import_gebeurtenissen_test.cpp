// Facts, life events and relation events of the GEDCOM import, on small
// texts: each row gives the lines and what the tree holds after them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gedcom/format/gedcom_datum.h"
#include "import_hulp.h"
#include "records/codes.h"
#include "records/feit.h"
#include "records/geboorte.h"
#include "records/huwelijk.h"
#include "records/overlijden.h"

namespace {

using import_hulp::Import;
using import_hulp::RuweDatum;

const std::string kKop = "0 HEAD\n1 SOUR test\n1 CHAR ANSI\n";

std::string Regels(std::string t) {
  for (size_t i = 0; (i = t.find("\r\n", i)) != std::string::npos;) t.replace(i, 2, "|");
  return t;
}

// The facts of person 1, one text each.
std::vector<std::string> Feiten(Import& imp) {
  std::vector<FEIT> feiten;
  imp.Boom().GetFeiten(1, feiten, -1, false);
  std::vector<std::string> uit;
  for (const FEIT& f : feiten) {
    const int pool = FeitWaardeVan(f.type).pool;
    std::string t = std::to_string(f.type) + " " + imp.PoolTekst(pool, f.value);
    if (f.occupation) t += " beroep=" + imp.PoolTekst(kPoolBeroep, f.occupation);
    if (f.religion) t += " religie=" + imp.PoolTekst(kPoolReligie, f.religion);
    if (f.fromDate || f.untilDate) t += " " + RuweDatum(f.fromDate) + ".." + RuweDatum(f.untilDate);
    if (f.place) t += " plaats=" + imp.PoolTekst(kPoolPlaats, f.place);
    if (f.country) t += " land=" + imp.PoolTekst(kPoolLand, f.country);
    if (f.postalCode[0]) t += std::string(" post=") + f.postalCode.data();
    if (f.source) t += " bron=" + Regels(imp.PoolTekst(kPoolBron, f.source));
    if (f.note) t += " notitie=" + Regels(imp.PoolTekst(kPoolNotitie, f.note));
    uit.push_back(t);
  }
  return uit;
}

// Edge cases of facts, addresses and the bookkeeping lines. Rows marked
// "order" read the TYPE first, wherever it stands.
TEST(GedcomImportFeiten, EdgeCases) {
  struct Geval {
    const char* regels;
    std::vector<std::string> feiten;
    const char* extra;  // a part of one message, or ""
  } gevallen[] = {
      {"1 OCCU smid\n2 DATE 1850\n2 PLAC Delft", {"1  beroep=smid 1850..1850 plaats=Delft"}, ""},
      // A further place goes to the note.
      {"1 OCCU smid\n2 PLAC Delft\n2 PLAC Gouda",
       {"1  beroep=smid plaats=Delft notitie=Plaats: Gouda"},
       ""},
      // A place without a value changes nothing.
      {"1 OCCU smid\n2 PLAC\n2 PLAC Delft", {"1  beroep=smid plaats=Delft"}, ""},
      {"1 OCCU smid\n2 DATE 1850\n2 DATE 1860", {"1  beroep=smid 1850..1850"}, ""},
      {"1 OCCU smid\n2 DATE 1850\n2 _DATE 1860", {"1  beroep=smid 1860..1860"}, ""},
      {"1 OCCU smid\n2 CAUS ziekte\n2 NOTE zie akte",
       {"1  beroep=smid notitie=Aanleiding: ziekte|zie akte"},
       ""},
      {"1 OCCU smid\n2 SOUR A\n2 SOUR B", {"1  beroep=smid bron=A|B"}, ""},
      {"1 RELI rk\n2 DATE FROM 1900 TO 1910", {"2  religie=rk 1900..1910"}, ""},
      {"1 IMMI Y\n2 PLAC New York", {"3 Immigratie plaats=New York"}, ""},
      {"1 EMIG\n2 PLAC Rotterdam\n2 PLAC Delft",
       {"3 Emigratie plaats=Rotterdam notitie=Vertrekplaats: Delft"},
       ""},
      {"1 IMMI\n2 CAUS werk", {"3 Immigratie"}, "IMMI::CAUS wordt niet ondersteund"},
      {"1 PROP De Hoge Heide\n2 TYPE Heerlijkheid", {"5 De Hoge Heide"}, ""},
      // Changed: the property's own text is kept in the note, not dropped.
      {"1 PROP boerderij", {"3 Bezit notitie=boerderij"}, ""},
      {"1 EVEN burgemeester\n2 TYPE functie", {"4 burgemeester"}, ""},
      {"1 EVEN\n2 TYPE Militaire dienst", {"3 Militaire dienst"}, ""},
      {"1 EVEN\n2 TYPE birth registration\n2 DATE 2 JAN 1900", {}, ""},
      // order: the DATE before the TYPE counts too.
      {"1 EVEN\n2 DATE 2 JAN 1900\n2 TYPE birth registration", {}, ""},
      // order: the alias follows the TYPE that comes after it.
      {"1 EVEN burgemeester\n2 _EVENAS Burgemeester\n2 TYPE functie", {"4 burgemeester"}, ""},
      {"1 RESI\n2 ADDR Dorpsstraat 1\n3 CONT 1234 AB Dorp\n3 CITY Dorp\n3 POST 1234 AB",
       {"0 Dorpsstraat 1 plaats=Dorp post=1234 AB"},
       ""},
      // An address has one place, the city; the other keeps its text in the note.
      {"1 RESI\n2 PLAC A\n2 CITY B", {"0  plaats=B notitie=Plaats: A"}, ""},
      {"1 RESI\n2 CITY B\n2 PLAC A", {"0  plaats=B notitie=Plaats: A"}, ""},
      {"1 RESI\n2 PLAC A\n2 ADDR Dorpsstraat 1\n3 CITY B",
       {"0 Dorpsstraat 1 plaats=B notitie=Plaats: A"},
       ""},
      {"1 RESI\n2 PLAC B\n2 CITY B", {"0  plaats=B"}, ""},
      {"1 RESI\n2 ADDR x\n3 POST 12345678901234567890\n3 STAE Utrecht",
       {"0 x post=123456789012345"},
       "ADDR::STAE wordt niet ondersteund"},
      {"1 _MENT timmerman\n2 TYPE Bevolkingsregister",
       {"10 Bevolkingsregister beroep=timmerman"},
       ""},
      {"1 TITL jhr.\n2 _TITLAS jonkheer", {"9 jhr."}, ""},
      // A date the parser cannot read is kept as text and reported.
      {"1 EDUC lts\n2 DATE toen het regende",
       {"7 lts notitie=Datum: toen het regende"},
       "datum niet begrepen"},
      // A structure nested in itself is reported and kept, never followed.
      {"1 EVEN\n2 TYPE a\n2 EVEN\n3 EVEN\n4 TYPE b",
       {"3 a notitie=EVEN|EVEN|TYPE b"},
       "EVEN::EVEN wordt niet ondersteund"},
  };
  for (const Geval& g : gevallen) {
    Import imp;
    ASSERT_TRUE(imp.Tekst(kKop + "0 @I1@ INDI\n" + g.regels + "\n0 TRLR\n")) << g.regels;
    EXPECT_EQ(Feiten(imp), g.feiten) << g.regels;
    if (*g.extra) {
      EXPECT_TRUE(imp.opvang.Heeft(g.extra)) << g.regels;
    }
  }
}

TEST(GedcomImportFeiten, NewChangeAndAliases) {
  struct Geval {
    const char* regels;
    uint8_t herkomst;
    const char* aangemaakt;
    uint32_t tijd;
    const char* gewijzigd;
    const char* notitie;
  } gevallen[] = {
      {"1 _NEW\n2 TYPE 3\n2 DATE 5 MAY 2001\n3 TIME 10:15", 3, "5 MAY 2001", 36900000, "-", ""},
      // Not a number: reported, kept in the note, the import goes on.
      {"1 _NEW\n2 TYPE drie\n1 CHAN\n2 DATE 6 JUN 2002", kHerkomstGedcom, "-", 0, "6 JUN 2002",
       "TYPE drie"},
  };
  for (const Geval& g : gevallen) {
    Import imp;
    ASSERT_TRUE(imp.Tekst(kKop + "0 @I1@ INDI\n" + g.regels + "\n0 TRLR\n")) << g.regels;
    const PERSOON p = imp.Persoon(1);
    EXPECT_EQ(p.origin, g.herkomst) << g.regels;
    if (std::string(g.aangemaakt) != "-") {
      EXPECT_EQ(RuweDatum(p.entryDate), g.aangemaakt);
    }
    if (g.tijd) {
      EXPECT_EQ(p.entryTime, g.tijd);
    }
    EXPECT_EQ(RuweDatum(p.changeDate), g.gewijzigd) << g.regels;
    EXPECT_EQ(imp.Notitie(1), g.notitie) << g.regels;
  }
  // The sort form of an occupation is the link of its text.
  Import imp;
  ASSERT_TRUE(imp.Tekst(kKop + "0 @I1@ INDI\n1 OCCU smid\n2 _OCCUAS Smid, de\n0 TRLR\n"));
  std::vector<FEIT> feiten;
  imp.Boom().GetFeiten(1, feiten, -1, false);
  ASSERT_EQ(feiten.size(), 1u);
  TxtFile* pool = imp.Boom().Pool(PoolSlot(kPoolBeroep));
  const auto link = pool->GetLinkedText(feiten[0].occupation);
  EXPECT_EQ(link ? std::string(*link) : "", "Smid, de");
}

// What a person's life events leave in the person and its side records.
std::string Leven(Import& imp) {
  const PERSOON p = imp.Persoon(1);
  GEBOORTE g{};
  const bool heeftG = imp.Boom().GetGeboorte(1, g);
  OVERLIJDEN o{};
  const bool heeftO = imp.Boom().GetOverlijden(1, o);
  std::string t;
  const auto veld = [&](const char* naam, const std::string& w) {
    if (!w.empty() && w != "-") t += std::string(naam) + "=" + Regels(w) + " ";
  };
  veld("geb", RuweDatum(p.birthDate));
  veld("gebpl", imp.PoolTekst(kPoolPlaats, p.birthPlace));
  veld("doop", RuweDatum(p.baptismDate));
  veld("dooppl", imp.PoolTekst(kPoolPlaats, p.baptismPlace));
  veld("ovl", RuweDatum(p.deathDate));
  veld("ovlpl", imp.PoolTekst(kPoolPlaats, p.deathPlace));
  veld("begr", RuweDatum(p.burialDate));
  veld("begrpl", imp.PoolTekst(kPoolPlaats, p.burialPlace));
  if (p.Overleden()) t += "overleden soort=" + std::to_string(p.burialKind) + " ";
  if (p.Levenloos()) t += "levenloos ";
  if (p.Has(p.flagsC, persoon_vlag::kCToestemmingPubliceren)) t += "publiceren ";
  veld("gebnot", imp.PoolTekst(kPoolNotitie, p.birthNote));
  veld("ovlnot", imp.PoolTekst(kPoolNotitie, p.deathNote));
  veld("pubnot", imp.PoolTekst(kPoolNotitie, p.publicationNote));
  veld("not", imp.PoolTekst(kPoolNotitie, p.note));
  if (heeftG) {
    t += "G[";
    veld("aangifte", RuweDatum(g.registrationDate));
    veld("aangiftebron", imp.PoolTekst(kPoolBron, g.registrationSource));
    veld("gebbron", imp.PoolTekst(kPoolBron, g.birthSource));
    veld("doopbron", imp.PoolTekst(kPoolBron, g.baptismSource));
    if (g.weight) veld("gewicht", std::to_string(g.weight));
    if (g.length) veld("lengte", std::to_string(g.length));
    t += "] ";
  }
  if (heeftO) {
    t += "O[";
    veld("aangifte", RuweDatum(o.registrationDate));
    veld("oorzaak", imp.PoolTekst(kPoolOorzaak, o.cause));
    veld("ovlbron", imp.PoolTekst(kPoolBron, o.deathSource));
    veld("begrbron", imp.PoolTekst(kPoolBron, o.burialSource));
    t += "] ";
  }
  if (!t.empty()) t.pop_back();
  return t;
}

TEST(GedcomImportLeven, EdgeCases) {
  struct Geval {
    const char* regels;
    const char* uit;
    const char* extra;
  } gevallen[] = {
      {"1 BIRT\n2 DATE 1 JAN 1900\n2 DATE 2 JAN 1900", "geb=1 JAN 1900 G[]", ""},
      {"1 BIRT\n2 DATE ABT 1900\n2 _DATE 3 MAR 1900", "geb=3 MAR 1900 G[]", ""},
      {"1 BIRT\n2 TYPE stillborn child", "overleden soort=1 levenloos G[]", ""},
      {"1 BIRT\n2 TYPE Stillborn", "G[]", ""},
      {"1 BIRT\n2 _WEIGHT 3500\n2 _LENGTH 51", "G[gewicht=3500 lengte=51 ]", ""},
      // Not a number: reported with its line, kept in the birth note; the
      // import goes on.
      {"1 BIRT\n2 _WEIGHT 3,5 kg\n2 PLAC Delft", "gebpl=Delft gebnot=_WEIGHT 3,5 kg G[]",
       "Regel 7: de waarde van _WEIGHT is geen getal"},
      {"1 BIRT\n2 SOUR A\n1 CHR\n2 SOUR B", "G[gebbron=A doopbron=B ]", ""},
      {"1 BIRT\n2 SOUR A\n2 SOUR B", "G[gebbron=B ]", ""},
      // A place without a value does not clear the one read.
      {"1 BIRT\n2 PLAC Delft\n2 PLAC", "gebpl=Delft G[]", ""},
      {"1 DEAT", "overleden soort=1 O[]", ""},
      {"1 DEAT\n2 CAUS X\n2 CAUS\n1 CREM\n2 DATE 1950", "begr=1950 overleden soort=0 O[oorzaak=X ]",
       ""},
      {"1 BURI", "overleden soort=1 O[]", ""},
      {"1 _HELMROD_VRM\n2 PLAC zee", "begrpl=zee overleden soort=3 O[]", ""},
      {"1 EVEN\n2 TYPE birth registration\n2 DATE 2 JAN 1900\n2 SOUR A\n2 SOUR B",
       "G[aangifte=2 JAN 1900 aangiftebron=A|B ]", ""},
      // order: the DATE before the TYPE line counts.
      {"1 EVEN\n2 DATE 2 JAN 1900\n2 TYPE birth registration", "G[aangifte=2 JAN 1900 ]", ""},
      {"1 EVEN\n2 TYPE death registration\n2 DATE 3 JAN 1900", "O[aangifte=3 JAN 1900 ]", ""},
      {"1 _PRIVACY\n2 _PUBLISH\n2 NOTE n", "publiceren pubnot=n", ""},
      {"1 BAPM\n2 WITN Jan", "gebnot=Getuige: Jan G[]", ""},
      {"1 BAPM\n2 DATE 1 FEB 1900\n2 PLAC Leiden", "doop=1 FEB 1900 dooppl=Leiden G[]", ""},
      {"1 BIRT\n2 DATE eergisteren", "gebnot=Datum: eergisteren G[]", "datum niet begrepen"},
      // A field of one date takes the first end of a range or period (the
      // second when there is no first) and keeps the text beside it.
      {"1 BIRT\n2 DATE BET 1930 AND 1931", "geb=1930 gebnot=Datum: BET 1930 AND 1931 G[]",
       "Regel 7: het veld houdt een datum; de tekst staat in de notitie: BET 1930 AND 1931"},
      {"1 DEAT\n2 DATE TO 1860", "ovl=1860 overleden soort=1 ovlnot=Datum: TO 1860 O[]",
       "Regel 7: het veld houdt een datum"},
      {"1 BURI\n2 DATE FROM 1 MAR 1850 TO 1851",
       "begr=1 MAR 1850 overleden soort=1 ovlnot=Datum: FROM 1 MAR 1850 TO 1851 O[]", ""},
      // A burial nested in itself is reported and kept, not followed.
      {"1 BURI\n2 BURI\n3 BURI\n4 DATE 1900", "overleden soort=1 ovlnot=BURI|BURI|DATE 1900 O[]",
       "BURI::BURI wordt niet ondersteund"},
      // A relation event in a person stays in the person's note.
      {"1 MARR\n2 DATE 1900", "not=MARR|DATE 1900", "INDI::MARR wordt niet ondersteund"},
  };
  for (const Geval& g : gevallen) {
    Import imp;
    ASSERT_TRUE(imp.Tekst(kKop + "0 @I1@ INDI\n1 SEX M\n" + g.regels + "\n0 TRLR\n")) << g.regels;
    EXPECT_EQ(Leven(imp), g.uit) << g.regels;
    if (*g.extra) {
      EXPECT_TRUE(imp.opvang.Heeft(g.extra)) << g.regels;
    }
  }
}

// The readings of date texts are kept for the texts that come again: each
// text keeps its own, among hundreds of the same length that share all but
// their last characters, read once and again.
TEST(GedcomImportLeven, EveryDateTextKeepsItsOwnReading) {
  struct Geval {
    std::string tekst, geboorte;
  };
  std::vector<Geval> gevallen;
  for (int jaar = 1800; jaar < 2000; ++jaar) {
    for (const char* dagMaand : {"1 JAN", "15 JUL", "28 DEC"}) {
      const std::string datum = std::string(dagMaand) + " " + std::to_string(jaar);
      gevallen.push_back({datum, datum});
      // Longer than most: a range of which the field takes the start.
      if (jaar % 2 == 0) gevallen.push_back({"BET " + datum + " AND 1 JAN 2000", datum});
    }
  }
  // Around the length where a text no longer fits beside the short ones.
  gevallen.push_back({"BET 1 JAN 1900 AND 950", "1 JAN 1900"});
  gevallen.push_back({"BET 1 JAN 1900 AND 1950", "1 JAN 1900"});
  gevallen.push_back({"BET 2 JAN 1900 AND 950", "2 JAN 1900"});
  gevallen.push_back({"BET 2 JAN 1900 AND 1950", "2 JAN 1900"});
  gevallen.push_back({"ABT 12 JAN 1900 BC", "ABT 12 JAN 1900 BC"});
  gevallen.push_back({"FROM 2 JAN 1900 TO 13 JAN 1950", "2 JAN 1900"});
  const size_t n = gevallen.size();
  // Every text twice: in order, then backwards.
  std::string tekst = kKop;
  for (size_t i = 0; i < 2 * n; ++i) {
    const Geval& g = gevallen[i < n ? i : 2 * n - 1 - i];
    tekst += "0 @I" + std::to_string(i + 1) + "@ INDI\n1 BIRT\n2 DATE " + g.tekst + "\n";
  }
  Import imp;
  ASSERT_TRUE(imp.Tekst(tekst + "0 TRLR\n"));
  for (size_t i = 0; i < 2 * n; ++i) {
    const Geval& g = gevallen[i < n ? i : 2 * n - 1 - i];
    EXPECT_EQ(RuweDatum(imp.Persoon(static_cast<uint32_t>(i + 1)).birthDate), g.geboorte)
        << "persoon " << i + 1 << ": " << g.tekst;
  }
}

// The birth record is kept past the publication filter: a second structure
// of a person that may not be published adds to what the first wrote.
TEST(GedcomImportLeven, SideRecordsOfAPersonNotPublished) {
  Import imp;
  ASSERT_TRUE(imp.Tekst(kKop + "0 @I1@ INDI\n1 _PRIVACY\n2 _OBJECTION\n1 BIRT\n2 SOUR A\n"
                               "1 CHR\n2 SOUR B\n1 DEAT\n2 CAUS X\n1 BURI\n2 SOUR C\n0 TRLR\n"));
  const PERSOON p = imp.Persoon(1);
  EXPECT_TRUE(p.Has(p.flagsB, persoon_vlag::kBNietPubliceren));
  // Read back with the filter off (the default of a new tree).
  EXPECT_EQ(Leven(imp), "overleden soort=1 G[gebbron=A doopbron=B ] O[oorzaak=X begrbron=C ]");
}

std::string Relatie(Import& imp) {
  const auto relaties = imp.Relaties();
  if (relaties.size() != 1) return "relaties: " + std::to_string(relaties.size());
  const HUWELIJK& h = relaties[0];
  std::string t = "vorm=" + std::to_string(h.form) + " ";
  const auto veld = [&](const char* naam, const std::string& w) {
    if (!w.empty() && w != "-") t += std::string(naam) + "=" + Regels(w) + " ";
  };
  veld("ot", RuweDatum(h.bannsDate));
  veld("otpl", imp.PoolTekst(kPoolPlaats, h.bannsPlace));
  veld("otbron", imp.PoolTekst(kPoolBron, h.bannsSource));
  veld("burg", RuweDatum(h.civilDate));
  veld("burgpl", imp.PoolTekst(kPoolPlaats, h.civilPlace));
  veld("burgbron", imp.PoolTekst(kPoolBron, h.civilSource));
  veld("kerk", RuweDatum(h.churchDate));
  veld("kerkpl", imp.PoolTekst(kPoolPlaats, h.churchPlace));
  veld("kerkbron", imp.PoolTekst(kPoolBron, h.churchSource));
  veld("sch", RuweDatum(h.divorceDate));
  veld("schpl", imp.PoolTekst(kPoolPlaats, h.divorcePlace));
  veld("reden", imp.PoolTekst(kPoolRedenScheiding, h.divorceReason));
  if (h.Scheiding()) t += "einde=" + std::to_string(h.Scheiding()) + " ";
  veld("not", imp.PoolTekst(kPoolNotitie, h.note));
  t.pop_back();
  return t;
}

TEST(GedcomImportRelatie, EdgeCases) {
  struct Geval {
    const char* programma;
    const char* regels;
    const char* uit;
    const char* extra;
  } gevallen[] = {
      {"test", "1 MARR\n2 DATE 1 MAY 1900\n2 PLAC Delft", "vorm=0 burg=1 MAY 1900 burgpl=Delft",
       ""},
      {"test", "1 MARR\n2 TYPE religious\n2 DATE 2 MAY 1900", "vorm=0 kerk=2 MAY 1900", ""},
      // order: a TYPE after the date still makes it the church's.
      {"test", "1 MARR\n2 DATE 2 MAY 1900\n2 PLAC Delft\n2 SOUR A\n2 TYPE religious",
       "vorm=0 kerk=2 MAY 1900 kerkpl=Delft kerkbron=A", ""},
      {"test", "1 MARR\n2 TYPE registered\n2 DATE 1 JUN 2002", "vorm=1 burg=1 JUN 2002", ""},
      {"test", "1 MARR\n2 TYPE Not Given", "vorm=5", ""},
      {"test", "1 MARR\n2 TYPE civil\n2 DATE 1900", "vorm=0 burg=1900", ""},
      {"test", "1 MARR\n2 TYPE religious\n2 DATE 1901\n1 MARR\n2 TYPE partners", "vorm=2 kerk=1901",
       ""},
      {"test", "1 MARR\n2 SOUR A\n2 SOUR B", "vorm=0 burgbron=A|B", ""},
      {"test", "1 MARR\n2 WITN Jan", "vorm=0 not=Getuige: Jan", ""},
      // A place without a value does not clear the one read.
      {"test", "1 MARR\n2 PLAC Delft\n2 PLAC", "vorm=0 burgpl=Delft", ""},
      {"test", "1 NOTE y\n1 MARB\n2 NOTE x\n2 DATE 1899", "vorm=0 ot=1899 not=y|x", ""},
      {"test", "1 DIV\n2 TYPE uitgesproken\n2 CAUS onenigheid\n2 CAUS",
       "vorm=0 reden=onenigheid einde=1", ""},
      {"PRO-GEN", "1 _LIV\n2 DATE 1980\n2 PLAC Utrecht\n1 _LIV\n2 PLAC Zeist",
       "vorm=0 not=Samenleven (datum): 1980|Samenleven (plaats): Utrecht|Samenleven (plaats): "
       "Zeist",
       "samenleven"},
      {"PRO-GEN", "1 _LIV\n2 DATE BET 1980 AND 1982",
       "vorm=0 not=Samenleven (datum): BET 1980 AND 1982", "samenleven"},
      {"PRO-GEN", "1 ORDI\n2 _CHUR St. Jan\n2 DATE 1901",
       "vorm=0 kerk=1901 not=Kerkelijk huwelijk (kerk): St. Jan", ""},
      {"test", "1 ORDI\n2 DATE 1901", "vorm=0", "FAM::ORDI wordt niet ondersteund"},
      // Person events and _NEW in a family stay in the relation's note.
      {"test", "1 BIRT\n2 DATE 1900\n1 _NEW\n2 TYPE 3", "vorm=0 not=BIRT|DATE 1900|_NEW|TYPE 3",
       "FAM::BIRT wordt niet ondersteund"},
      {"test", "1 MARR\n2 DATE gisteren", "vorm=0 not=Datum: gisteren", "datum niet begrepen"},
      {"test", "1 MARR\n2 DATE BET 1900 AND 1902", "vorm=0 burg=1900 not=Datum: BET 1900 AND 1902",
       "Regel 10: het veld houdt een datum"},
      {"test", "1 MARR\n2 MARR\n3 DATE 1900", "vorm=0 not=MARR|DATE 1900",
       "MARR::MARR wordt niet ondersteund"},
  };
  for (const Geval& g : gevallen) {
    Import imp;
    const std::string tekst = "0 HEAD\n1 SOUR " + std::string(g.programma) +
                              "\n1 CHAR ANSI\n0 @I1@ INDI\n0 @I2@ INDI\n0 @F1@ FAM\n"
                              "1 HUSB @I1@\n1 WIFE @I2@\n" +
                              g.regels + "\n0 TRLR\n";
    ASSERT_TRUE(imp.Tekst(tekst)) << g.regels;
    EXPECT_EQ(Relatie(imp), g.uit) << g.regels;
    if (*g.extra) {
      EXPECT_TRUE(imp.opvang.Heeft(g.extra)) << g.regels;
    }
  }
  // The message about living together comes once per import.
  Import imp;
  ASSERT_TRUE(
      imp.Tekst("0 HEAD\n1 SOUR PRO-GEN\n0 @I1@ INDI\n0 @I2@ INDI\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE "
                "@I2@\n1 _LIV\n0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 _LIV\n0 TRLR\n"));
  int keer = 0;
  for (const auto& b : imp.opvang.berichten)
    if (b.tekst.find("samenleven") != std::string::npos) ++keer;
  EXPECT_EQ(keer, 1);
}

TEST(GedcomImportRelatie, QualitiesThatAreNoNumbers) {
  Import imp;
  ASSERT_TRUE(imp.Tekst(kKop + "0 @I1@ INDI\n0 @I2@ INDI\n0 @I3@ INDI\n0 @F1@ FAM\n1 HUSB @I1@\n"
                               "2 _QUAY x\n1 WIFE @I2@\n1 CHIL @I3@\n2 _QUAY 48\n2 _QUAYWIFE y\n"
                               "1 MARR\n2 DATE 1900\n0 TRLR\n"));
  EXPECT_EQ(Relatie(imp), "vorm=0 burg=1900 not=_QUAY x|_QUAYWIFE y");
  EXPECT_TRUE(imp.opvang.Heeft("Regel 9: de waarde van _QUAY is geen getal"));
}

}  // namespace
