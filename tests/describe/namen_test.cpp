// Person names, the one-line summary and the event line, as tables of cases
// on the family fixture.
#include <gtest/gtest.h>

#include <string>

#include "app/datum.h"
#include "app/datum_tekst.h"
#include "fixtures/familie.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/huwelijk.h"
#include "records/overlijden.h"
#include "records/persoon.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"

namespace {

using fixtures::Familie;

// Gives the packed value that the record fields hold, not a Datum. A month or day left at 0 is not
// given, so D(2005) is a year alone.
uint32_t D(int jaar, int maand = 0, int dag = 0,
           DatumKwalificatie kwalificatie = DatumKwalificatie::Geen) {
  return Datum::Maak(jaar, maand, dag, kwalificatie).GetWaarde();
}

class Namen : public ::testing::Test {
 protected:
  // The name, summary and event texts depend on process-wide settings, so each test fixes the ones
  // its expected strings rely on. The copy of the preferences has to be taken before the first
  // change, or TearDown would put back the test's own values.
  void SetUp() override {
    bewaard_ = Configuratie.Voorkeur;
    ZetVeldTekst(Configuratie.Voorkeur.TekstNietPubliek, "Niet publiek");
    Configuratie.Voorkeur.KleurStandaard = 0x00336699;
    SetDatumScheidingsteken("-");
  }
  // The separator is set through its own call and not through the preferences, so restoring the
  // saved record does not cover it.
  void TearDown() override {
    Configuratie.Voorkeur = bewaard_;
    SetDatumScheidingsteken("");
  }

  // Returns a record by value: a test can change fields of the result, such as a flag or a date,
  // and the person in the tree stays as it was.
  PERSOON_REC P(uint32_t id) { return f.Index().GetPersoon(id); }
  // A person of the tree's pools with the given name parts; "" leaves one out.
  PERSOON_REC Naam(const std::string& voornamen, const std::string& roepnaam,
                   const std::string& voorvoegsel, const std::string& achternaam) {
    // The record itself is not added to the tree; only its texts go into the pools. Id 0 in a name
    // field means no text. Given names and call name come from the same pool, so the two fields
    // can hold the same id.
    PERSOON_REC p;
    p.persoon.id = 99;
    p.persoon.givenNames = voornamen.empty() ? 0 : f.Tekst(kPoolVoornaam, voornamen);
    p.persoon.callName = roepnaam.empty() ? 0 : f.Tekst(kPoolVoornaam, roepnaam);
    p.persoon.prefix = voorvoegsel.empty() ? 0 : f.Tekst(kPoolVoorvoegsel, voorvoegsel);
    p.persoon.surname = achternaam.empty() ? 0 : f.Tekst(kPoolAchternaam, achternaam);
    return p;
  }
  // A partner relation of the fixture's persons, with its link.
  void Relatie(uint32_t id, uint32_t a, uint32_t b, uint16_t vorm, uint32_t datum,
               uint32_t einde = 0) {
    // The record and the partner link must carry the same relation id, since that ties the two
    // persons to the dates and form stored here. An einde of 0 leaves the relation without an end
    // date.
    HUWELIJK h;
    h.partner1 = a;
    h.partner2 = b;
    h.relationId = id;
    h.form = vorm;
    h.civilDate = datum;
    h.divorceDate = einde;
    f.Relatie(h);
    f.Koppel(a, b, kPartner, id);
    f.SchrijfIndexen();
  }

  // Googletest builds a new fixture object for each test, so relations and texts added in one test
  // do not show up in the next.
  Familie f;
  VOORKEUR_REC bewaard_;
};

// Form 1 gives the given names only, 2 the call name or else the given names, 3 the given names
// with the call name in brackets, 4 the given names or else the call name. Values outside 1 to 4
// give an empty text. Form 1 has no fallback: with only "Jan" as call name it stays empty.
TEST_F(Namen, Voornamen) {
  const PERSOON_REC beide = Naam("Johannes Petrus", "Jan", "", "Smit");
  const PERSOON_REC voornamen = Naam("Johannes Petrus", "", "", "Smit");
  const PERSOON_REC roepnaam = Naam("", "Jan", "", "Smit");
  PERSOON_REC gelijk = Naam("Jan", "", "", "Smit");
  // Copies the pool id, so both fields point at one entry instead of at two texts that happen to
  // be equal.
  gelijk.persoon.callName = gelijk.persoon.givenNames;
  struct Geval {
    const PERSOON_REC& persoon;
    int vorm;
    std::string tekst;
  };
  const Geval gevallen[] = {
      {beide, 1, "Johannes Petrus"},
      {beide, 2, "Jan"},
      {beide, 3, "Johannes Petrus (Jan)"},
      {beide, 4, "Johannes Petrus"},
      {beide, 0, ""},
      {beide, 5, ""},
      {voornamen, 2, "Johannes Petrus"},
      {voornamen, 3, "Johannes Petrus"},
      {roepnaam, 1, ""},
      {roepnaam, 3, "Jan"},
      {roepnaam, 4, "Jan"},
      // One text for both: the call name is not repeated.
      {gelijk, 3, "Jan"},
  };
  for (const Geval& g : gevallen) {
    EXPECT_EQ(f.Boom().GetVoornaamTekst(g.persoon, g.vorm), g.tekst) << g.vorm;
  }
}

// Surname first moves the prefix to the end: "Maria de Vries" becomes "Vries, Maria de". The comma
// belongs to the surname, so a person without one gives " Jan" and not ", Jan".
TEST_F(Namen, Weergavenaam) {
  PERSOON_REC gemaskerd = Naam("Jan", "", "", "");
  // The masked surname is a reserved value in the id field, not a text in the pool; the configured
  // replacement text is shown in its place.
  gemaskerd.persoon.surname = PERSOON::kMaskedSurname;
  PERSOON_REC onbekend = Naam("Jan", "", "", "");
  onbekend.persoon.surname = 987654;  // an id the pool does not hold
  struct Geval {
    PERSOON_REC persoon;
    std::string normaal;
    std::string achternaamEerst;
  };
  const Geval gevallen[] = {
      {P(Familie::kTom), "Tom Smit", "Smit, Tom"},
      {P(Familie::kMaria), "Maria de Vries", "Vries, Maria de"},
      {Naam("Jan", "", "van", "Dijk"), "Jan van Dijk", "Dijk, Jan van"},
      // A prefix that ends in an apostrophe joins the surname.
      {Naam("Jeanne", "", "d'", "Arc"), "Jeanne d'Arc", "Arc, Jeanne d'"},
      {Naam("Jean", "", "de l'", "Orme"), "Jean de l'Orme", "Orme, Jean de l'"},
      {Naam("", "", "'t", "Hart"), " 't Hart", "Hart, 't"},
      // No given names: the blank stays.
      {P(Familie::kLevenloos), " Smit", "Smit,"},
      {Naam("Jan", "", "", ""), "Jan ", " Jan"},
      {Naam("", "", "", ""), " ", ""},
      {gemaskerd, "Jan Niet publiek", "Niet publiek, Jan"},
      {onbekend, "Jan ", " Jan"},
  };
  for (const Geval& g : gevallen) {
    EXPECT_EQ(f.Boom().GetNaamTekst(g.persoon, 1, false), g.normaal);
    EXPECT_EQ(f.Boom().GetNaamTekst(g.persoon, 1, true), g.achternaamEerst);
  }
  // Without a replacement text the surname's place stays empty.
  ZetVeldTekst(Configuratie.Voorkeur.TekstNietPubliek, "");
  // The replacement text is looked up at each call, so the same record now reads like a person
  // without a surname, comma included.
  EXPECT_EQ(f.Boom().GetNaamTekst(gemaskerd, 1, false), "Jan ");
  EXPECT_EQ(f.Boom().GetNaamTekst(gemaskerd, 1, true), " Jan");
}

// The age of a living person changes with the years: "{L}" in the expected
// summary stands for it.
std::string MetLeeftijd(std::string tekst, const PERSOON_REC& p) {
  // Only the first "{L}" is replaced, and a text without it comes back unchanged. The age comes
  // from GetLeeftijd itself, so these rows check where the age stands in the summary, not its
  // value.
  const size_t plek = tekst.find("{L}");
  if (plek != std::string::npos) tekst.replace(plek, 3, Stamboom::GetLeeftijd(p));
  return tekst;
}

TEST_F(Namen, SamenvattingVanDeFamilie) {
  PERSOON_REC zonderDatums = P(Familie::kLisa);
  zonderDatums.persoon.birthDate = 0;
  zonderDatums.persoon.flagsB |= persoon_vlag::kBOverleden;
  // Unlike the record above it keeps its birth date, which turns "ovl. ?" into "1955-?". Neither
  // shows an age, as there is no date to count to.
  PERSOON_REC alleenGeboren = P(Familie::kLisa);
  alleenGeboren.persoon.flagsB |= persoon_vlag::kBOverleden;
  PERSOON_REC levenlozeZonderDatum = P(Familie::kLevenloos);
  levenlozeZonderDatum.persoon.birthDate = 0;
  // Copied after the birth date was cleared, so the burial is what supplies the year in "1958
  // levenloos".
  PERSOON_REC levenlozeBegraven = levenlozeZonderDatum;
  levenlozeBegraven.persoon.burialDate = D(1958, 6, 9);
  struct Geval {
    PERSOON_REC persoon;
    bool achternaamEerst;
    std::string tekst;
  };
  const Geval gevallen[] = {
      {P(Familie::kJan), false, "Jan Smit, 70, 1900-1970 (x1923, 3k) "},
      {P(Familie::kJan), true, "Smit, Jan, 70, 1900-1970 (x1923, 3k) "},
      // Married, then a relation that ended; the children of both.
      {P(Familie::kPieter), false, "Pieter Smit, {L}, geb. 1925 (x1950, s1960-1965, 6k) "},
      {P(Familie::kMaria), true, "Vries, Maria de, {L}, geb. 1902 (x1923, 3k) "},
      {P(Familie::kTom), false, "Tom Smit, {L}, geb. 1952"},
      // Only a baptism date.
      {P(Familie::kWillem), false, "Willem Smit, {L}, geb. ~1927"},
      {P(Familie::kAnna), false, "Anna Visser, {L}, geb. ~1901 (x1924, 2k) "},
      // Only a burial date; a death date "voor".
      {P(Familie::kGreet), false, "Greet Smit, ~66, 1929-[]1995"},
      {P(Familie::kTruus), false, "Truus Bakker, <60, 1929-<1990"},
      // Deceased without a date.
      {zonderDatums, false, "Lisa Smit, ovl. ?"},
      {alleenGeboren, false, "Lisa Smit, 1955-?"},
      // Stillborn.
      {P(Familie::kLevenloos), false, " Smit, 1958 levenloos"},
      {levenlozeZonderDatum, false, " Smit, levenloos"},
      {levenlozeBegraven, false, " Smit, 1958 levenloos"},
      {PERSOON_REC{}, false, ""},
  };
  for (const Geval& g : gevallen) {
    // The age is worked out from the row's own record, including the changes made above, not from
    // the person in the tree.
    EXPECT_EQ(f.Boom().GetPersoonSamenvatting(g.persoon, g.achternaamEerst),
              MetLeeftijd(g.tekst, g.persoon));
  }
}

// The steps build on one another in the same tree: each expected text also holds the children and
// relations added before it.
TEST_F(Namen, SamenvattingVanRelaties) {
  Stamboom& b = f.Boom();
  const uint32_t henk = Familie::kHenk;
  // Fetches Henk again at each call so that new links count, and keeps the summary from the first
  // " (" on. Without relations or children there is no bracket, and substr at npos would throw.
  const auto relaties = [&] {
    const std::string s = b.GetPersoonSamenvatting(P(henk), false);
    const size_t haakje = s.find(" (");
    return haakje == std::string::npos ? std::string() : s.substr(haakje);
  };
  EXPECT_EQ(relaties(), "");
  // Children without a relation.
  f.Koppel(henk, Familie::kBram, kKind, 0);
  // Relation id 0 links a child to Henk without any relation; such children still count in the
  // total.
  f.Koppel(henk, Familie::kFenna, kKind, 0);
  EXPECT_EQ(relaties(), " (2k) ");
  f.Koppel(henk, Familie::kDaan, kKind, 0);
  Relatie(5, henk, Familie::kGreet, kHuwelijk, D(1975, 4, 1), D(2001, 9, 1));
  Relatie(6, henk, Familie::kTruus, kOverigeRelatie, D(2005));
  EXPECT_EQ(relaties(), " (x1975-2001, r2005, 3k) ");
  // "geen relatie" has neither letter nor date (so it sorts first, with the
  // marriage without a date); the other forms their letters.
  Relatie(7, henk, Familie::kLisa, kGeenRelatie, D(1940));
  Relatie(8, henk, Familie::kSophie, kGeregistreerdPartnerschap,
          D(1942, 0, 0, DatumKwalificatie::Omstreeks));
  Relatie(9, henk, Familie::kEls, kSamenleven, D(1944));
  Relatie(10, henk, Familie::kAnna, kOnbekendeRelatievorm, D(1946));
  Relatie(11, henk, Familie::kMaria, kHuwelijk, 0);
  // Relations are listed by date and not in the order of adding: number 8 of 1942 comes before
  // number 5 of 1975. The literal is split after \xB1 because a hex escape takes in all hex digits
  // that follow, so the 1942 would become part of it.
  EXPECT_EQ(relaties(),
            " (?, x?, g\xB1"
            "1942, s1944, o1946, x1975-2001, r2005, 3k) ");
}

TEST_F(Namen, Gebeurtenisregel) {
  Stamboom& b = f.Boom();
  // The stored colour has red in its lowest byte, so 0x00336699 is written in reverse byte order
  // as #996633. The tag wraps each name separately; " en " and the date stay outside it.
  const std::string kleur = "<FONT color=\"#996633\">";
  OVERLIJDEN truus;
  truus.personId = Familie::kTruus;
  truus.registrationDate = D(1990, 0, 0, DatumKwalificatie::Voor);
  // The Truus row below takes its date from this registration, so the test stops here if it cannot
  // be added.
  ASSERT_TRUE(b.AddOverlijden(truus));
  PERSOON_REC gevaarlijk = P(Familie::kTom);
  // Markup inside the name must come out escaped while the FONT tags around it stay real tags.
  gevaarlijk.persoon.givenNames = f.Tekst(kPoolVoornaam, "Tom & <b>Jerry</b>");

  struct Geval {
    PERSOON_REC persoon;
    int soort;
    int subsoort;
    // The relation counts only for the wedding and registration kinds. The row's own person is
    // named first and the partner second, so Pieter and Els swap places between their two rows.
    // Subsoort picks the date: for their wedding 0 gives 20-05-1950 and 1 gives 21-05-1950.
    uint32_t relatie;
    std::string tekst;
  };
  const Geval gevallen[] = {
      {P(Familie::kTom), kIsGetuigeGeboorte, 0, 0, kleur + "Tom Smit</FONT>, 12-10-1952"},
      {P(Familie::kWillem), kIsGetuigeGeboorte, 1, 0, kleur + "Willem Smit</FONT>, 16-01-1927"},
      // No registration of Lisa's birth: the name only.
      {P(Familie::kLisa), kIsGetuigeGeboorte, 0, 0, kleur + "Lisa Smit</FONT>"},
      {P(Familie::kGreet), kIsGetuigeOverlijden, 1, 0, kleur + "Greet Smit</FONT>, 12-10-1995"},
      {P(Familie::kTruus), kIsGetuigeOverlijden, 0, 0,
       kleur + "Truus Bakker</FONT>, &lt;00-00-1990"},
      {P(Familie::kPieter), kIsGetuigeHuwelijk, 0, Familie::kRelatieElsPieter,
       kleur + "Pieter Smit</FONT> en " + kleur + "Els Bakker</FONT>, 20-05-1950"},
      {P(Familie::kEls), kIsGetuigeHuwelijk, 1, Familie::kRelatieElsPieter,
       kleur + "Els Bakker</FONT> en " + kleur + "Pieter Smit</FONT>, 21-05-1950"},
      {P(Familie::kPieter), kIsGetuigeRegistratie, 0, Familie::kRelatieSophiePieter,
       kleur + "Pieter Smit</FONT> en " + kleur + "Sophie Jansen</FONT>, 00-00-1960"},
      // Jan and Maria married in church only.
      {P(Familie::kJan), kIsGetuigeHuwelijk, 0, Familie::kRelatieJanMaria,
       kleur + "Jan Smit</FONT> en " + kleur + "Maria de Vries</FONT>, 01-09-1923"},
      // A relation that is not the person's own: the name only.
      {P(Familie::kTom), kIsGetuigeHuwelijk, 0, Familie::kRelatieElsPieter,
       kleur + "Tom Smit</FONT>"},
      {P(Familie::kTom), kPartner, 0, 0, kleur + "Tom Smit</FONT>"},
      // The name is tree text.
      {gevaarlijk, kIsGetuigeGeboorte, 0, 0,
       kleur + "Tom &amp; &lt;b&gt;Jerry&lt;/b&gt; Smit</FONT>, 12-10-1952"},
      {PERSOON_REC{}, kIsGetuigeGeboorte, 0, 0, "Onbekend"},
  };
  for (const Geval& g : gevallen) {
    EXPECT_EQ(b.GetGebeurtenisTekst(g.persoon, g.soort, g.subsoort, g.relatie), g.tekst);
  }
}

}  // namespace
