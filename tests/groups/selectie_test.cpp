// The evaluator on the family of the fixture: rules of every kind against
// persons, as tables of (rule, person, result).
#include "groups/selectie.h"

#include <gtest/gtest.h>

#include "app/datum.h"
#include "fixtures/familie.h"
#include "groups/groepen_beheer.h"
#include "groups/selectie_editor.h"
#include "groups/selectie_tekst.h"
#include "model/personen.h"
#include "model/personen_tekst.h"
#include "records/feit.h"
#include "records/huwelijk.h"
#include "records/myheritage_match.h"
#include "records/overlijden.h"
#include "records/text_pools.h"

namespace {

using fixtures::Familie;

constexpr uint32_t kGerrit = 30;      // father of Jan
constexpr uint32_t kOudeGerrit = 31;  // his father

// Packs a date into the number that date rules carry in getal. Month and day default to 0, so
// D(1870) holds only a year, while D(1930, 1, 1) is a full day to compare with.
int32_t D(int jaar, int maand = 0, int dag = 0) {
  return static_cast<int32_t>(Datum::Maak(jaar, maand, dag).GetWaarde());
}

// Builds one rule. The constructor takes the text and the two switches; getal is filled in
// afterwards, and the tables use it for flags, counts and dates, with the text left empty. A text
// rule does the reverse: waarde is set and getal stays 0.
SelectieCriterium R(int32_t rubriek, int32_t veld, int16_t op, const char* waarde = "",
                    int32_t getal = 0, bool hlg = false, bool hw = false) {
  SelectieCriterium r(rubriek, veld, op, waarde, hlg, hw);
  r.getal = getal;
  return r;
}

// Extends the Familie tree with the records the rules need and offers one way to evaluate a rule.
// GoogleTest builds a new fixture object for each test, so a test may change records in the tree
// without the next one seeing it.
class SelectieTest : public ::testing::Test {
 protected:
  // Runs before each test. The expected results in the tables depend on the exact values set here,
  // so changing a record or adding one can turn rows that seem unrelated.
  void SetUp() override {
    Stamboom& b = f_.Boom();
    // Jan died with a recorded cause; Greet has no death record.
    OVERLIJDEN jan;
    jan.personId = Familie::kJan;
    // The record holds a reference into the text pool for causes, not the text itself, so the word
    // has to be added to that pool first.
    jan.cause = f_.Tekst(kPoolOorzaak, "tuberculose");
    ASSERT_TRUE(b.AddOverlijden(jan));
    // Pieter's second relation ended with only a reason; the first is open.
    HUWELIJK sophie;
    // Fetches the stored relation first, so that the update below changes the two divorce fields
    // and leaves the rest as it was.
    b.GetHuwelijk(Familie::kRelatieSophiePieter, Familie::kPieter, Familie::kSophie, sophie);
    // With the date at 0 only the reason can mark this relation as ended, which is what the
    // "beeindigd ja" row for Pieter relies on.
    sophie.divorceDate = 0;
    sophie.divorceReason = f_.Tekst(kPoolRedenScheiding, "verhuisd");
    ASSERT_TRUE(b.UpdateHuwelijk(sophie));
    // Facts of three kinds, one with a postal code holding letters.
    FEIT adres;
    adres.personId = Familie::kEls;
    adres.type = kFeitAdres;
    // The letters are capitals on purpose: the postal code rows look for "ab" with the case switch
    // on and still expect a match.
    adres.postalCode = {'3', '5', '1', '2', ' ', 'A', 'B'};
    FEIT titel;
    titel.personId = Familie::kEls;
    titel.type = kFeitTitel;
    titel.value = f_.Tekst(kPoolTitel, "jonkvrouw");
    // Els ends up with three facts, these two and one she already had, so the count rule for her
    // passes at 3 and fails at 2.
    for (FEIT f : {adres, titel}) ASSERT_TRUE(b.AddFeit(f.personId, f));
    // A stored online result for Tom.
    MyHeritageMatch m;
    // The counters differ from one another, so a rule that reads the wrong one gives a wrong
    // number. Field 512 expects 3, which is recordPending 1 plus recordConfirmed 2, and field 505
    // expects 5, the value of allPending.
    m.personId = Familie::kTom;
    m.kind = 1;
    m.recordPending = 1;
    m.recordConfirmed = 2;
    m.smartRejected = 4;
    m.allPending = 5;
    ASSERT_TRUE(b.AddMatch(m, false));
    // Two generations above Jan, so that Tom has four.
    f_.VoegToe(f_.Persoon(kGerrit, "Gerrit", "Smit", 1, D(1870)));
    f_.VoegToe(f_.Persoon(kOudeGerrit, "Gerrit", "Smit", 1, D(1840)));
    f_.Index().Sort(true);
    // The first id is the child and the second the parent. These two links give Pieter a depth of
    // exactly 3 in the "voorgeslacht" rows, and Tom more than 3.
    f_.Koppel(Familie::kJan, kGerrit, kOuder, 0);
    f_.Koppel(kGerrit, kOudeGerrit, kOuder, 0);
    f_.SchrijfIndexen();
  }

  // Returns a copy, so a test can change fields of the person without touching the index. A later
  // call for the same id gives the stored values again.
  PERSOON_REC P(uint32_t id) { return f_.Index().GetPersoon(id); }

  // Evaluates one rule along two routes, as the only rule of a Selectie and directly through
  // IsMatchCriterium, and expects both to agree. A difference is reported without stopping the
  // test, and the answer of IsMatch is returned.
  bool Test(const SelectieCriterium& regel, const PERSOON_REC& p) {
    Selectie s(&f_.Boom());
    s.AddCriterium(regel);
    const bool uitkomst = s.IsMatch(p);
    EXPECT_EQ(s.IsMatchCriterium(p, regel), uitkomst);
    return uitkomst;
  }

  // One row of a table. naam is used only in the failure message, together with the person's id,
  // so two rows may share a name.
  struct Geval {
    const char* naam;
    SelectieCriterium regel;
    uint32_t persoon;
    bool uitkomst;
  };
  // Checks the rows with EXPECT, so a failing row is reported and the rows after it still run.
  void Tabel(std::initializer_list<Geval> gevallen) {
    for (const Geval& g : gevallen)
      EXPECT_EQ(Test(g.regel, P(g.persoon)), g.uitkomst) << g.naam << " / persoon " << g.persoon;
  }

  Familie f_;
};

// The row names tell which operator a token is: -1991 contains, -1989 is empty, -1997 equals,
// -1993 less than, -1994 at least, -1995 greater than. Greet matches on her burial date although
// she has no death record, so that date cannot come from one. The rule on "stoffelijk overschot
// begraven" does need the record and fails for her. "Contains" also works on a date, as the row
// with "1927" shows.
TEST_F(SelectieTest, PersonBirthAndDeathFields) {
  Tabel({
      {"achternaam bevat", R(81, 3, -1991, "smit"), Familie::kTom, true},
      {"achternaam bevat", R(81, 3, -1991, "smit"), Familie::kEls, false},
      {"geslacht man", R(81, 46, -2000, "", 1), Familie::kTom, true},
      {"geslacht man", R(81, 46, -2000, "", 1), Familie::kLisa, false},
      // A yes/no field compares the flag; the operator plays no part.
      {"overleden ja", R(73, 73, -1993, "", 1), Familie::kJan, true},
      {"overleden nee", R(73, 73, -2000, "", 0), Familie::kJan, false},
      {"levenloos", R(-982, 107, -2000, "", 1), Familie::kLevenloos, true},
      {"kinderloos via Kinderen", R(49, 61, -2000, "", 0), Familie::kTom, true},
      {"datum geboorte < 1930", R(-982, 35, -1993, "", D(1930, 1, 1)), Familie::kJan, true},
      {"datum geboorte < 1930", R(-982, 35, -1993, "", D(1930, 1, 1)), Familie::kTom, false},
      {"datum geboorte leeg", R(-982, 35, -1989), Familie::kWillem, true},
      {"datum doop bevat", R(-982, 17, -1991, "1927"), Familie::kWillem, true},
      // 12 is the cremation date's tag number and reads as the burial date.
      {"veld 12", R(73, 12, -1997, "", D(1995, 10, 12)), Familie::kGreet, true},
      {"veld 9", R(73, 9, -1997, "", D(1995, 10, 12)), Familie::kGreet, true},
      {"veld 12 ander", R(73, 12, -1997, "", D(1995, 10, 13)), Familie::kGreet, false},
      // The birth record: without one even "is leeg" fails.
      {"bron geboorte leeg", R(-982, 34, -1989), Familie::kTom, true},
      {"bron geboorte leeg", R(-982, 34, -1989), Familie::kJan, false},
      {"datum aangifte", R(-982, 2, -1997, "", D(1952, 10, 12)), Familie::kTom, true},
      // The death record.
      {"oorzaak", R(73, 76, -1991, "tuber"), Familie::kJan, true},
      {"stoffelijk overschot begraven", R(73, 6, -2000, "", 1), Familie::kJan, true},
      {"stoffelijk overschot begraven", R(73, 6, -2000, "", 1), Familie::kGreet, false},
      // Tokens the evaluator does not know.
      {"onbekend veld", R(81, 4242, -1991, "Smit"), Familie::kTom, false},
      {"onbekende rubriek en veld", R(4242, 4242, -1991, "Smit"), Familie::kTom, false},
      {"onbekende operator", R(81, 3, -1987, "Smit"), Familie::kTom, false},
  });
}

// Changes a copy of Tom and never saves it. The evaluator has to judge the person it is handed,
// not the one stored under the same id.
TEST_F(SelectieTest, PlacesNotesAndResearchTexts) {
  PERSOON_REC p = P(Familie::kTom);
  // Both places get the same pool text, so any difference between the answers below comes from how
  // the two fields are compared.
  p.persoon.deathPlace = f_.Tekst(kPoolPlaats, "Amsterdam");
  p.persoon.birthPlace = p.persoon.deathPlace;
  // The death place ignores "Hoofdlettergevoelig" (and always takes whole
  // words); the birth place does not.
  EXPECT_TRUE(Test(R(73, 77, -1991, "amsterdam", 0, true), p));
  // "amster" is only part of the word "Amsterdam". It fails here although whole words were not
  // asked for, while the birth place accepts it.
  EXPECT_FALSE(Test(R(73, 77, -1991, "amster", 0, false), p));
  // With the case switch on, the small "a" no longer matches the capital in "Amsterdam".
  EXPECT_FALSE(Test(R(-982, 38, -1991, "amsterdam", 0, true), p));
  EXPECT_TRUE(Test(R(-982, 38, -1991, "amster", 0, false), p));

  // The two texts go into different fields, and the rule on field 259 must find a word from either
  // one.
  p.persoon.research2 = f_.Tekst(kPoolUitzoeken, "kerkboek");
  p.persoon.research3 = f_.Tekst(kPoolUitzoeken, "Zwolle archief");
  EXPECT_TRUE(Test(R(-974, 259, -1991, "zwolle"), p));
  EXPECT_TRUE(Test(R(-974, 259, -1991, "kerkboek"), p));
  // Found only in the third research text.
  EXPECT_TRUE(Test(R(-980, -983, -1991, "zwolle"), p));
  // The stored Tom has no such text, which shows that the match above came from the changed copy.
  EXPECT_FALSE(Test(R(-980, -983, -1991, "zwolle"), P(Familie::kTom)));
  // Field -966 is the reverse of -983: it passes when none of the text fields contains the word,
  // so it must fail where -983 passed.
  EXPECT_FALSE(Test(R(-980, -966, -1991, "zwolle"), p));
}

// A rule about relations passes as soon as one relation fits, which is why Pieter matches both
// answers to "beeindigd" and Willem, without relations, does not even match "nee". For facts the
// heading limits which kinds are searched: "jonk" is found under 169 and not under 168. A count of
// facts may be 0 and still match, as with Willem's "beroep aantal 0", unlike the online result,
// where a record must exist.
TEST_F(SelectieTest, RelationsLinksFactsMaterialAndTheOnlineResult) {
  Tabel({
      // One relation ended (with only a reason), one open: both answers pass.
      {"beeindigd ja", R(278, 278, -2000, "", 1), Familie::kPieter, true},
      {"beeindigd nee", R(278, 278, -2000, "", 0), Familie::kPieter, true},
      {"beeindigd ja", R(278, 278, -2000, "", 1), Familie::kJan, false},
      {"beeindigd nee", R(278, 278, -2000, "", 0), Familie::kJan, true},
      {"beeindigd nee zonder relaties", R(278, 278, -2000, "", 0), Familie::kWillem, false},
      {"reden einde", R(278, 279, -1991, "verhuisd"), Familie::kPieter, true},
      {"soort relatie samenleven", R(86, 95, -2000, "", 2), Familie::kPieter, true},
      {"soort relatie samenleven", R(86, 95, -2000, "", 2), Familie::kJan, false},
      // Blocks read by the relation's form.
      {"kerkelijk huwelijk", R(277, 131, -1997, "", D(1950, 5, 21)), Familie::kPieter, true},
      {"samenlevingscontract", R(134, 299, -1997, "", D(1950, 5, 21)), Familie::kPieter, false},
      {"ondertrouw bij samenleven", R(130, 274, -1997, "", D(1960)), Familie::kPieter, false},
      {"datum begin relatie", R(86, 89, -1997, "", D(1950, 5, 20)), Familie::kEls, true},
      // Counts and "any" tests.
      {"aantal relaties >= 2", R(86, 88, -1994, "", 2), Familie::kPieter, true},
      {"aantal relaties >= 2", R(86, 88, -1994, "", 2), Familie::kJan, false},
      {"aantal kinderen", R(49, 50, -1997, "", 2), Familie::kJan, false},
      {"soort ouders adoptie", R(100, 54, -1995, "", kAdoptie), Familie::kDaan, true},
      {"soort ouders adoptie", R(100, 54, -1995, "", kAdoptie), Familie::kTom, false},
      {"zekerheid ouders zeker", R(100, -969, -1991, "", 0), Familie::kTom, true},
      {"getuige geboorte", R(127, 266, -1997, "", 1), Familie::kTom, true},
      {"maal getuigd", R(127, 41, -1997, "", 2), Familie::kHenk, true},
      {"maal getuigd bij relatie", R(127, 29, -1997, "", 1), Familie::kHenk, true},
      {"getuigen relatie", R(127, 288, -1997, "", 1), Familie::kPieter, true},
      {"voorgeslacht > 3", R(127, -985, -1995, "", 3), Familie::kTom, true},
      {"voorgeslacht > 3", R(127, -985, -1995, "", 3), Familie::kPieter, false},
      {"voorgeslacht = 3", R(127, -985, -1997, "", 3), Familie::kPieter, true},
      {"nageslacht >= 2", R(127, -984, -1994, "", 2), Familie::kJan, true},
      // Facts.
      {"aantal feiten", R(164, 149, -1997, "", 2), Familie::kEls, false},
      {"aantal feiten", R(164, 149, -1997, "", 3), Familie::kEls, true},
      {"beroep aantal 0", R(165, -996, -1997, "", 0), Familie::kWillem, true},
      {"beroep", R(165, 150, -1991, "smid"), Familie::kJan, true},
      {"postcode zonder hoofdletters", R(168, 146, -1991, "ab", 0, true), Familie::kEls, true},
      {"postcode hele woorden", R(168, 146, -1991, "a", 0, false), Familie::kEls, false},
      {"titel", R(169, 152, -1991, "jonk"), Familie::kEls, true},
      {"titel is geen adres", R(168, 145, -1991, "jonk"), Familie::kEls, false},
      {"categorie notitie", R(176, 144, -1991, "zingen"), Familie::kEls, true},
      // Material.
      {"bijschrift", R(20, 21, -1991, "1950"), Familie::kPieter, true},
      {"bestandsnaam", R(20, 383, -1984, ".pdf"), Familie::kPieter, true},
      {"aantal bestanden", R(20, -975, -1997, "", 2), Familie::kPieter, true},
      // The online result; without a record even "= 0" fails.
      {"alles", R(502, 504, -1997, "", 7), Familie::kTom, true},
      {"record", R(502, 512, -1997, "", 3), Familie::kTom, true},
      {"alles onbevestigd", R(502, 505, -1997, "", 5), Familie::kTom, true},
      {"alles = 0 zonder", R(502, 504, -1997, "", 0), Familie::kLisa, false},
  });
}

// These fields look through many places at once and come in pairs, "at least one" and "none": -978
// with -964, 69 with -965, -983 with -966, -976 with -962. For "none" the condition is tested
// first and the answer turned round, so Tom passes "geen van de datums" before 1930. Jan passes
// "bronnen leeg" without a birth record, though the separate birth source field fails for him.
// File names are not among the text fields: "akte.pdf" is not found for Pieter, while the caption
// "Trouwakte" is.
TEST_F(SelectieTest, AllData) {
  Tabel({
      {"geen van de plaatsen", R(-980, -964, -1991, "Utrecht"), Familie::kWillem, true},
      {"geen van de plaatsen", R(-980, -964, -1991, "Utrecht"), Familie::kPieter, false},
      {"plaatsen", R(-980, -978, -1991, "utrecht"), Familie::kPieter, true},
      {"bronnen leeg zonder geboorte", R(-980, -977, -1989), Familie::kJan, true},
      {"notities", R(-980, 69, -1991, "zingen"), Familie::kEls, true},
      {"geen van de notities", R(-980, -965, -1991, "zingen"), Familie::kEls, false},
      {"tekstvelden achternaam", R(-980, -983, -1991, "Bakker"), Familie::kEls, true},
      {"geen tekstvelden achternaam", R(-980, -966, -1991, "Bakker"), Familie::kEls, false},
      {"geen tekstvelden nergens", R(-980, -966, -1991, "qqq"), Familie::kEls, true},
      {"tekstvelden postcode", R(-980, -983, -1991, "ab"), Familie::kEls, true},
      {"tekstvelden titel", R(-980, -983, -1991, "jonkvrouw"), Familie::kEls, true},
      {"tekstvelden reden", R(-980, -983, -1991, "verhuisd"), Familie::kPieter, true},
      {"tekstvelden oorzaak", R(-980, -983, -1991, "tuberculose"), Familie::kJan, true},
      {"tekstvelden bijschrift", R(-980, -983, -1991, "Trouwakte"), Familie::kPieter, true},
      {"tekstvelden bestandsnaam niet", R(-980, -983, -1991, "akte.pdf"), Familie::kPieter, false},
      {"tekstvelden datum als tekst", R(-980, -983, -1991, "1952"), Familie::kTom, true},
      // A date typed as text is read as the comparison date.
      {"datums < 1930 als tekst", R(-980, -976, -1993, "1-1-1930"), Familie::kJan, true},
      {"datums < 1930 als tekst", R(-980, -976, -1993, "1-1-1930"), Familie::kTom, false},
      // The editor stores the date in the number: the test reads it there
      // when the text is empty.
      {"datums < 1930 als getal", R(-980, -976, -1993, "", D(1930, 1, 1)), Familie::kJan, true},
      {"datums < 1930 als getal", R(-980, -976, -1993, "", D(1930, 1, 1)), Familie::kTom, false},
      // Read from the empty text the date would be 0, which every date is after.
      {"datums > 2100 als getal", R(-980, -976, -1995, "", D(2100, 1, 1)), Familie::kTom, false},
      {"geen van de datums", R(-980, -962, -1993, "", D(1930, 1, 1)), Familie::kTom, true},
  });
}

// Date rules as the editor makes them from what a user picks and types:
// compared as dates, and shown as dates in the rule's text and in the name
// of the group kept from the search.
TEST_F(SelectieTest, DateRulesFromTheEditorCompareAndReadAsDates) {
  // Jan's record from SetUp is read back and extended, so the recorded cause stays. The new date,
  // 4-5-1970, lies before 1-1-1980: "is kleiner dan" must pass and "is groter dan" must fail.
  OVERLIJDEN jan;
  ASSERT_TRUE(f_.Boom().GetOverlijden(Familie::kJan, jan));
  jan.registrationDate = D(1970, 5, 4);
  ASSERT_TRUE(f_.Boom().UpdateOverlijden(jan));
  // Hides the fixture's struct of the same name inside this test. It holds the labels a user picks
  // and the text typed, and tekst is expected both as the rule's text and as the group's name.
  struct Geval {
    const char *rubriek, *veld, *conditie, *getypt;
    uint32_t persoon;
    bool uitkomst;
    const char* tekst;
  };
  // "Datum aangifte" occurs under two headings, so the heading decides which record is read. Typed
  // dates come back with two digits for day and month: "1-1-2000" is shown as "01-01-2000". The
  // \xE9 escapes are single bytes, and the last one ends before the "n" because that is not a hex
  // digit.
  const Geval gevallen[] = {
      {"Geboorte", "Datum aangifte", "is groter dan", "1-1-2000", Familie::kTom, false,
       "Geboorte: datum aangifte > 01-01-2000"},
      {"Geboorte", "Datum aangifte", "is kleiner dan", "1-1-2000", Familie::kTom, true,
       "Geboorte: datum aangifte < 01-01-2000"},
      {"Geboorte", "Datum aangifte", "is gelijk aan", "12-10-1952", Familie::kTom, true,
       "Geboorte: datum aangifte = 12-10-1952"},
      {"Overlijden", "Datum aangifte", "is kleiner dan", "1-1-1980", Familie::kJan, true,
       "Overlijden: datum aangifte < 01-01-1980"},
      {"Overlijden", "Datum aangifte", "is groter dan", "1-1-1980", Familie::kJan, false,
       "Overlijden: datum aangifte > 01-01-1980"},
      {"Alle gegevens", "Minimaal \xE9\xE9n van de datums", "is kleiner dan", "1-1-1930",
       Familie::kJan, true, "Alle gegevens: minimaal \xE9\xE9n van de datums < 01-01-1930"},
      {"Alle gegevens", "Geen van de datums", "is groter dan", "1-1-1930", Familie::kJan, false,
       "Alle gegevens: geen van de datums > 01-01-1930"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.tekst);
    // A new editor for each row, so no choice from the row before is left in it.
    SelectieEditor e;
    // Turns a label into its position in the list, which is what the Kies methods take. It uses
    // EXPECT because a fatal ASSERT cannot stand in a function that returns a value.
    const auto kies = [](const std::vector<std::string>& labels, const char* label) {
      const auto it = std::find(labels.begin(), labels.end(), label);
      EXPECT_NE(it, labels.end()) << label;
      return static_cast<int>(it - labels.begin());
    };
    // The order matters: the labels for the field are asked for after the heading is picked, and
    // those for the condition after the field, so each list belongs to the choice before it.
    e.KiesParent(kies(e.ParentLabels(), g.rubriek));
    e.KiesToken(kies(e.TokenLabels(), g.veld));
    e.KiesConditie(kies(e.ConditieLabels(), g.conditie));
    e.SetWaarde(g.getypt);
    const auto regel = e.GetCriterium();
    // Must be fatal: the lines below dereference the optional.
    ASSERT_TRUE(regel.has_value());
    EXPECT_EQ(Test(*regel, P(g.persoon)), g.uitkomst);
    EXPECT_EQ(CriteriumToTekst(*regel), g.tekst);
    // Keeps the search as a group with this one person and reads the group back. Its name is a
    // pool reference, so it has to be looked up before it can be compared with the text.
    const GROEP groep = f_.Boom().GetGroep(BewaarZoekresultaat(f_.Boom(), *regel, {g.persoon}));
    EXPECT_EQ(PoolTekstOfLeeg(&f_.Boom(), kPoolGroepnaam, groep.name, false), g.tekst);
  }
  // A rule stored with the typed date as its text compares that date.
  EXPECT_FALSE(Test(R(-982, 2, -1995, "1-1-2000"), P(Familie::kTom)));
  // getal is 0 here, so the date must come from the text. Tom's 12-10-1952 is before 2000;
  // compared with 0 instead, "greater" would pass and "less" would fail, the opposite of what is
  // expected.
  EXPECT_TRUE(Test(R(-982, 2, -1993, "1-1-2000"), P(Familie::kTom)));
}

TEST_F(SelectieTest, RulesOfAGroupJoinByAnd) {
  // Without rules there is nothing to fail, so any person matches. A caller that wants "nobody"
  // for an empty search must check for that itself.
  Selectie leeg(&f_.Boom());
  EXPECT_TRUE(leeg.IsMatch(P(Familie::kTom)));

  Stamboom& b = f_.Boom();
  // A condition of kind 2 describes relatives and is no selection rule. With only this one in the
  // group, Els still matches.
  Conditie verwanten;
  verwanten.groupId = Familie::kGroepKleineA;
  verwanten.kind = 2;
  verwanten.keuze = {1, 0, 0, 0, 3};
  ASSERT_TRUE(b.AddConditie(verwanten));
  EXPECT_TRUE(Selectie(&b, Familie::kGroepKleineA).IsMatch(P(Familie::kEls)));

  // ZoekConditie makes a storable condition from a rule, and the group id is filled in before it
  // is added.
  Conditie smit = ZoekConditie(R(81, 3, -1991, "Smit"));
  smit.groupId = Familie::kGroepKleineA;
  ASSERT_TRUE(b.AddConditie(smit));
  Conditie man = ZoekConditie(R(81, 46, -2000, "", 1));
  man.groupId = Familie::kGroepKleineA;
  ASSERT_TRUE(b.AddConditie(man));
  const Selectie groep(&b, Familie::kGroepKleineA);
  EXPECT_TRUE(groep.IsMatch(P(Familie::kTom)));
  // Lisa fails the second rule, as the first table already shows for "geslacht man", and one
  // failing rule is enough to reject her.
  EXPECT_FALSE(groep.IsMatch(P(Familie::kLisa)));
  EXPECT_FALSE(groep.IsMatch(P(Familie::kKees)));
  EXPECT_FALSE(groep.HasRelatieVelden());
  Selectie relatie(&b);
  // Field 279 belongs to a relation. The text "x" plays no part, because no person is evaluated
  // here.
  relatie.AddCriterium(R(278, 279, -1991, "x"));
  EXPECT_TRUE(relatie.HasRelatieVelden());
}

// The filter is a global. Evaluating this field must give it back as it was, so both starting
// values are tried.
TEST_F(SelectieTest, ThePublicationTestLeavesTheFilterAsItWas) {
  for (const uint8_t voor : {uint8_t{0}, uint8_t{1}}) {
    GeenPrivacycontrole = voor;
    const bool ja = Test(R(-974, -999, -2000, "", 1), P(Familie::kTom));
    const bool nee = Test(R(-974, -999, -2000, "", 0), P(Familie::kTom));
    // Says only that yes and no exclude each other for the same person, whichever of them is true
    // under this filter.
    EXPECT_NE(ja, nee);
    EXPECT_EQ(GeenPrivacycontrole, voor);
  }
  // The global outlives the fixture, so it is set to 1 again for the tests that follow.
  GeenPrivacycontrole = 1;
}

}  // namespace
