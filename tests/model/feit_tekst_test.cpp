// Fact texts, the changes that reach the online matching, the two fact
// orders and the group order.
#include "model/feit_tekst.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/datum.h"
#include "app/datum_tekst.h"
#include "fixtures/familie.h"
#include "records/codes.h"
#include "records/text_pools.h"

namespace {

using fixtures::Familie;

// Gives the raw value, the form in which a fact record stores its dates. Month and day 0 leave a
// date that is known by its year only.
uint32_t D(int jaar, int maand = 0, int dag = 0, DatumKwalificatie k = DatumKwalificatie::Geen,
           bool vc = false) {
  return Datum::Maak(jaar, maand, dag, k, vc).GetWaarde();
}

// A date of 0 stands for no date. The value fields are left to the caller, as each type reads
// different ones.
FEIT Feit(int32_t soort, uint32_t van = 0, uint32_t tot = 0, uint32_t recordNr = 0) {
  FEIT f;
  f.type = soort;
  f.fromDate = van;
  f.untilDate = tot;
  f.recordNr = recordNr;
  return f;
}

TEST(FeitTekst, PeriodShowsYears) {
  struct Case {
    uint32_t van;
    uint32_t tot;
    std::string tekst;
  };
  // Two dates that give the same year collapse into one text, taken from the from date, so the
  // qualifier on the until date in the second row is lost. The third row runs from year 50 before
  // the era to year 50 after it and still shows a single year. Both expected texts come from
  // DatumJaarTekst, which is why the checks after the loop pin them down separately.
  const std::vector<Case> cases = {
      {D(1900, 3, 1), D(1900, 12, 31), "1900"},
      {D(1900, 3, 1, DatumKwalificatie::Omstreeks), D(1900, 0, 0, DatumKwalificatie::Na),
       DatumJaarTekst(Datum(D(1900, 3, 1, DatumKwalificatie::Omstreeks)))},
      {D(50, 0, 0, DatumKwalificatie::Geen, true), D(50),
       DatumJaarTekst(Datum(D(50, 0, 0, DatumKwalificatie::Geen, true)))},
      {D(1900), D(1910), "1900 - 1910"},
      {D(1900), 0, "vanaf 1900"},
      {0, D(1910), "tot 1910"},
      {0, 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FeitPeriodeTekst(Feit(kFeitBeroep, c.van, c.tot)), c.tekst) << c.tekst;
  }
  // The qualifier of the from date only, and one year text across the era.
  EXPECT_NE(cases[1].tekst, "1900");
  EXPECT_EQ(cases[2].tekst.find(" - "), std::string::npos);
}

class MetBoom : public ::testing::Test {
 protected:
  // Puts the text in the pool and returns its id, which is what a fact stores. Ids belong to the
  // tree of this fixture, and each test gets a new one.
  uint32_t T(int pool, const std::string& tekst) { return familie.Tekst(pool, tekst); }
  Familie familie;
};

TEST_F(MetBoom, NamesAndValuesOfEveryType) {
  struct Case {
    int32_t soort;
    std::function<void(FEIT&)> zet;
    std::string naam;
    std::string waarde;
  };
  // The lambdas only run in the loop below, so a text enters its pool just before the fact that
  // uses it is checked. Empty address parts drop out together with their separator. A category
  // moves its text to the name and leaves the value empty, and type 11 shows nothing even with a
  // value set.
  const std::vector<Case> cases = {
      {kFeitAdres,
       [&](FEIT& f) {
         f.value = T(kPoolStraat, "Kerkstraat 1");
         std::strcpy(f.postalCode.data(), "1234 AB");
         f.place = T(kPoolPlaats, "Ede");
         f.country = T(kPoolLand, "Nederland");
       },
       "Adres", "Kerkstraat 1, 1234 AB, Ede, Nederland"},
      {kFeitAdres,
       [&](FEIT& f) {
         f.place = T(kPoolPlaats, "Ede");
         f.country = T(kPoolLand, "Nederland");
       },
       "Adres", "Ede, Nederland"},
      {kFeitAdres,
       [&](FEIT& f) {
         std::strcpy(f.postalCode.data(), "1234 AB");
         f.place = T(kPoolPlaats, "Ede");
       },
       "Adres", "1234 AB, Ede"},
      {kFeitBeroep,
       [&](FEIT& f) {
         // Both fields are filled to show that an occupation reads only its own field and ignores
         // the general value.
         f.occupation = T(kPoolBeroep, "smid");
         f.value = T(kPoolFunctie, "niet dit");
       },
       "Beroep", "smid"},
      {kFeitReligie, [&](FEIT& f) { f.religion = T(kPoolReligie, "katholiek"); }, "Religie",
       "katholiek"},
      {kFeitCategorie, [&](FEIT& f) { f.value = T(kPoolCategorie, "Hobby"); }, "Hobby", ""},
      {kFeitFunctie, [&](FEIT& f) { f.value = T(kPoolFunctie, "burgemeester"); }, "Functie",
       "burgemeester"},
      {kFeitHeerlijkheid, [&](FEIT& f) { f.value = T(kPoolHeerlijkheid, "Ameide"); },
       "Heerlijkheid", "Ameide"},
      {kFeitOnderscheiding, [&](FEIT& f) { f.value = T(kPoolOnderscheiding, "lintje"); },
       "Onderscheiding", "lintje"},
      {kFeitOpleiding, [&](FEIT& f) { f.value = T(kPoolOpleiding, "HBS"); }, "Opleiding", "HBS"},
      {kFeitPredikaat, [&](FEIT& f) { f.value = T(kPoolPredikaat, "jonkheer"); }, "Predikaat",
       "jonkheer"},
      {kFeitTitel, [&](FEIT& f) { f.value = T(kPoolTitel, "dr."); }, "Titel", "dr."},
      {kFeitVermelding, [&](FEIT& f) { f.value = T(kPoolVermeld, "krant"); }, "Vermelding",
       "krant"},
      {kFeitTitel, [](FEIT&) {}, "Titel", ""},
      {11, [&](FEIT& f) { f.value = T(kPoolTitel, "x"); }, "", ""},
  };
  for (const Case& c : cases) {
    FEIT f = Feit(c.soort);
    c.zet(f);
    EXPECT_EQ(FeitSoortTekst(f, &familie.Boom()), c.naam) << c.soort;
    EXPECT_EQ(FeitWaardeTekst(f, &familie.Boom()), c.waarde) << c.soort << " " << c.naam;
    // Without a tree the value is empty for every type in the table, also for an address whose
    // postal code is held in the record itself and needs no pool.
    EXPECT_EQ(FeitWaardeTekst(f, nullptr), "") << c.soort;
  }
}

// A part whose id is set but whose text is gone counts as an empty part:
// its separator is written once something precedes it.
TEST_F(MetBoom, AddressPartWithAMissingTextKeepsItsSeparator) {
  FEIT f = Feit(kFeitAdres);
  std::strcpy(f.postalCode.data(), "9999 ZZ");
  f.value = 777;  // no such street
  // Nothing precedes the missing street, so no separator is written before the postal code either.
  EXPECT_EQ(FeitWaardeTekst(f, &familie.Boom()), "9999 ZZ");
  // Ending the string at its first byte empties the postal code, so the place becomes the first
  // part and the missing country follows it.
  f.postalCode[0] = '\0';
  f.value = 0;
  f.place = T(kPoolPlaats, "Ede");
  f.country = 778;  // no such country
  EXPECT_EQ(FeitWaardeTekst(f, &familie.Boom()), "Ede, ");
}

TEST_F(MetBoom, NoteAndCategoryNeedATree) {
  FEIT f = Feit(kFeitCategorie);
  f.value = T(kPoolCategorie, "Hobby");
  f.note = T(kPoolNotitie, "zie brief");
  EXPECT_EQ(FeitNotitieTekst(f, &familie.Boom()), "zie brief");
  EXPECT_EQ(FeitNotitieTekst(f, nullptr), "");
  // The name of a category is a pool text, so it cannot be found without the tree, unlike the
  // fixed names of the other types.
  EXPECT_EQ(FeitSoortTekst(f, nullptr), "");
  f.note = 0;
  EXPECT_EQ(FeitNotitieTekst(f, &familie.Boom()), "");
}

TEST(FeitTekst, ChangesThatReachTheOnlineMatching) {
  // The loop starts and ends one step outside the known types, so -1 and 11 must be refused as
  // well.
  for (int32_t soort = -1; soort <= 11; ++soort) {
    const bool overzicht = soort == 0 || soort == 1 || soort == 2 || soort == 5 || soort == 7;
    EXPECT_EQ(IsOverzichtFeit(Feit(soort)), overzicht) << soort;
  }
  struct Case {
    int32_t soort;
    std::function<void(FEIT&)> wijzig;
    bool gewijzigd;
  };
  // A change counts when the type is one that reaches the matching and the field is one that this
  // type uses. The postal code is compared without regard to case, so "1234 ab" equals "1234 AB"
  // while "1234 AC" does not. A note does not count, and for a title even a new value does not.
  const std::vector<Case> cases = {
      {kFeitAdres, [](FEIT& f) { f.fromDate = D(1900); }, true},
      {kFeitAdres, [](FEIT& f) { f.untilDate = D(1900); }, true},
      {kFeitAdres, [](FEIT& f) { std::strcpy(f.postalCode.data(), "1234 ab"); }, false},
      {kFeitAdres, [](FEIT& f) { std::strcpy(f.postalCode.data(), "1234 AC"); }, true},
      {kFeitAdres, [](FEIT& f) { f.value = 9; }, true},
      {kFeitAdres, [](FEIT& f) { f.place = 9; }, true},
      {kFeitAdres, [](FEIT& f) { f.country = 9; }, true},
      {kFeitAdres, [](FEIT& f) { f.note = 9; }, false},
      {kFeitBeroep, [](FEIT& f) { f.occupation = 9; }, true},
      {kFeitBeroep, [](FEIT& f) { f.value = 9; }, false},
      {kFeitReligie, [](FEIT& f) { f.religion = 9; }, true},
      {kFeitReligie, [](FEIT& f) { f.occupation = 9; }, false},
      {kFeitHeerlijkheid, [](FEIT& f) { f.value = 9; }, true},
      {kFeitOpleiding, [](FEIT& f) { f.untilDate = 9; }, true},
      {kFeitTitel, [](FEIT& f) { f.value = 9; }, false},
  };
  for (const Case& c : cases) {
    // Both facts start out equal, so the one field that the lambda touches decides the outcome.
    // The postal code is filled first to give the rows on case something to differ from.
    FEIT oud = Feit(c.soort);
    std::strcpy(oud.postalCode.data(), "1234 AB");
    FEIT nieuw = oud;
    c.wijzig(nieuw);
    EXPECT_EQ(IsOverzichtFeitGewijzigd(oud, nieuw), c.gewijzigd) << c.soort;
  }
}

TEST_F(MetBoom, FactOrders) {
  const Stamboom& b = familie.Boom();
  // The comparisons promise a sign and not a size, so results are reduced to -1, 0 or 1 before
  // they are compared.
  auto teken = [](int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); };
  FEIT hobby = Feit(kFeitCategorie, D(1990), 0, 5);
  hobby.value = T(kPoolCategorie, "hobby");
  FEIT sport = Feit(kFeitCategorie, D(1950), 0, 6);
  sport.value = T(kPoolCategorie, "Sport");
  struct Case {
    const char* naam;
    FEIT a;
    FEIT b;
    int opSoort;
    int opDatum;
  };
  // In the order by type, "hobby" comes before "Sport" only because case is ignored; by character
  // code the capital S would come first. That order also lets 1920 serve as the start when the
  // from date is missing, and reads an open end as today: before 3000, after 1950. The order by
  // date does not fill in today, so there the open end comes first in both rows.
  const std::vector<Case> cases = {
      {"type first", Feit(kFeitTitel, D(1900), 0, 1), Feit(kFeitBeroep, D(1950), 0, 2), 1, -1},
      {"categories by their text", hobby, sport, -1, 1},
      {"start: until date when no from date", Feit(kFeitBeroep, 0, D(1920), 1),
       Feit(kFeitBeroep, D(1910), D(1930), 2), 1, -1},
      {"open end is today", Feit(kFeitBeroep, D(1900), 0, 1),
       Feit(kFeitBeroep, D(1900), D(3000), 2), -1, -1},
      {"open end against an earlier end", Feit(kFeitBeroep, D(1900), 0, 1),
       Feit(kFeitBeroep, D(1900), D(1950), 2), 1, -1},
      {"equal dates: record number", Feit(kFeitBeroep, D(1900), D(1910), 9),
       Feit(kFeitBeroep, D(1900), D(1910), 3), 1, 1},
      {"same record", Feit(kFeitBeroep, D(1900), D(1910), 3),
       Feit(kFeitBeroep, D(1900), D(1910), 3), 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(teken(CompareFeitOpSoort(b, c.a, c.b)), c.opSoort) << c.naam;
    // Swapping the arguments must flip the sign, since sorting with a comparison that contradicts
    // itself has no defined result.
    EXPECT_EQ(teken(CompareFeitOpSoort(b, c.b, c.a)), -c.opSoort) << c.naam;
    EXPECT_EQ(teken(CompareFeitOpDatum(c.a, c.b)), c.opDatum) << c.naam;
  }
}

TEST_F(MetBoom, GroupsByNameThenFewerMembersThenId) {
  Stamboom& b = familie.Boom();
  auto groep = [&](uint32_t id, const std::string& naam, size_t leden) {
    GROEP g;
    g.groupId = id;
    g.name = T(kPoolGroepnaam, naam);
    // A group without members gets no list at all, so the comparison also has to cope with a group
    // id that has no entry in Groepen().
    if (leden > 0) {
      Koppel& k = b.Groepen().Nieuw(id);
      for (uint32_t i = 1; i <= leden; ++i) k.Add(i);
    }
    return g;
  };
  const GROEP klein = groep(10, "familie", 1);
  const GROEP groot = groep(3, "Familie", 4);
  const GROEP leeg = groep(11, "FAMILIE", 0);
  const GROEP anders = groep(2, "Buren", 9);
  auto teken = [](int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); };
  // The names differ only in case and count as equal, so one member goes before four although id
  // 10 is higher than id 3.
  EXPECT_EQ(teken(CompareGroep(b, klein, groot)), -1);
  EXPECT_EQ(teken(CompareGroep(b, leeg, klein)), -1);
  // The name decides before the member count: "Buren" comes first with nine members against none.
  EXPECT_EQ(teken(CompareGroep(b, anders, leeg)), -1);
  // The copy has the same name and, as no list exists under id 12, also no members, which leaves
  // only the id to decide.
  GROEP zelfde = leeg;
  zelfde.groupId = 12;
  EXPECT_EQ(teken(CompareGroep(b, leeg, zelfde)), -1);
  EXPECT_EQ(CompareGroep(b, leeg, leeg), 0);
}

}  // namespace
