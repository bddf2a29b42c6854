// The person comparator over every sort key and the person index that keeps
// its lists in that order.
#include "model/personen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <new>
#include <span>
#include <set>
#include <string>
#include <vector>

#include "app/datum.h"
#include "fixtures/familie.h"
#include "records/codes.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"

namespace {

using fixtures::Familie;

uint32_t D(int jaar, int maand = 1, int dag = 1) {
  return Datum::Maak(jaar, maand, dag).GetWaarde();
}

PersonenSortering Sleutels(std::vector<uint32_t> codes, int32_t generaties = 3) {
  PersonenSortering s;
  s.sleutels.fill(0);
  for (size_t i = 0; i < codes.size(); ++i) s.sleutels[i] = codes[i];
  s.sorteerGeneraties = generaties;
  return s;
}

class Vergelijker : public ::testing::Test {
 protected:
  PERSOON_REC Rec(uint32_t id) {
    PERSOON_REC p;
    p.persoon.id = id;
    return p;
  }
  uint32_t T(int pool, const std::string& tekst) { return familie.Tekst(pool, tekst); }

  Familie familie;
};

// Each case orders a (id 100) against b (id 200); a tie falls to the id and
// gives -1, so a case that expects 1 shows the key deciding against the id.
TEST_F(Vergelijker, EveryKeyDecidesInItsOwnWay) {
  using Zet = std::function<void(PERSOON&)>;
  struct Case {
    const char* naam;
    std::vector<uint32_t> sleutels;
    Zet a;
    Zet b;
    int verwacht;
  };
  auto niets = [](PERSOON&) {};
  const std::vector<Case> cases = {
      {"prefix ignores blanks in a case-sensitive pool",
       {1},
       [&](PERSOON& p) { p.prefix = T(kPoolVoorvoegsel, "vander"); },
       [&](PERSOON& p) { p.prefix = T(kPoolVoorvoegsel, "van der"); },
       -1},
      {"prefix",
       {1},
       [&](PERSOON& p) { p.prefix = T(kPoolVoorvoegsel, "van"); },
       [&](PERSOON& p) { p.prefix = T(kPoolVoorvoegsel, "de"); },
       1},
      {"surname ignores case",
       {2},
       [&](PERSOON& p) { p.surname = T(kPoolAchternaam, "smit"); },
       [&](PERSOON& p) { p.surname = T(kPoolAchternaam, "Bakker"); },
       1},
      {"surname keeps blanks in a case-insensitive pool",
       {2},
       [&](PERSOON& p) { p.surname = T(kPoolAchternaam, "vanDam"); },
       [&](PERSOON& p) { p.surname = T(kPoolAchternaam, "van Dam"); },
       1},
      {"missing given names first",
       {3},
       niets,
       [&](PERSOON& p) { p.givenNames = T(kPoolVoornaam, "Jan"); },
       -1},
      {"given names",
       {3},
       [&](PERSOON& p) { p.givenNames = T(kPoolVoornaam, "Piet"); },
       [&](PERSOON& p) { p.givenNames = T(kPoolVoornaam, "Jan"); },
       1},
      {"call name",
       {4},
       [&](PERSOON& p) { p.callName = T(kPoolVoornaam, "Wim"); },
       [&](PERSOON& p) { p.callName = T(kPoolVoornaam, "Bas"); },
       1},
      {"birth date falls back to baptism",
       {5},
       [](PERSOON& p) { p.birthDate = D(1900); },
       [](PERSOON& p) { p.baptismDate = D(1899); },
       1},
      {"birth date of a stillborn person is its death date",
       {5},
       [](PERSOON& p) { p.birthDate3 = D(1950); },
       [](PERSOON& p) {
         p.SetLevenloos(true);
         p.deathDate = D(1940);
       },
       1},
      {"equal birth dates: time as a signed number",
       {5},
       [](PERSOON& p) {
         p.birthDate = D(1900);
         p.birthTime = 5;
       },
       [](PERSOON& p) {
         p.birthDate = D(1900);
         p.birthTime = 0x80000000u;
       },
       1},
      {"birth place falls back to baptism place",
       {6},
       [&](PERSOON& p) { p.birthPlace = T(kPoolPlaats, "Zwolle"); },
       [&](PERSOON& p) { p.baptismPlace = T(kPoolPlaats, "Amersfoort"); },
       1},
      {"key 7 passes", {7, 16}, [](PERSOON& p) { p.birthDate = D(1990); }, niets, -1},
      {"death date falls back to burial and third date",
       {8},
       [](PERSOON& p) { p.deathDate3 = D(1990); },
       [](PERSOON& p) { p.burialDate = D(1980); },
       1},
      {"equal death dates: living first",
       {8},
       [](PERSOON& p) { p.flagsB |= persoon_vlag::kBOverleden; },
       niets,
       1},
      {"death place falls back to burial place",
       {9},
       [&](PERSOON& p) { p.deathPlace = T(kPoolPlaats, "Zwolle"); },
       [&](PERSOON& p) { p.burialPlace = T(kPoolPlaats, "Amersfoort"); },
       1},
      {"equal death places: living first",
       {9},
       [&](PERSOON& p) {
         p.deathPlace = T(kPoolPlaats, "Ede");
         p.flagsB |= persoon_vlag::kBOverleden;
       },
       [&](PERSOON& p) { p.burialPlace = T(kPoolPlaats, "Ede"); },
       1},
      {"research point 3 comes before research on birth",
       {11},
       [](PERSOON& p) { p.flagsA |= persoon_vlag::kAUitzoekenGeboorte; },
       [](PERSOON& p) { p.flagsB |= persoon_vlag::kBUitzoeken3; },
       1},
      {"a research point set sorts first",
       {11},
       niets,
       [](PERSOON& p) { p.flagsA |= persoon_vlag::kAUitzoekenOverlijden; },
       1},
      {"sex: female, male, not given",
       {12},
       [](PERSOON& p) { p.sex = kMan; },
       [](PERSOON& p) { p.sex = kVrouw; },
       1},
      {"code: 9 before 12",
       {13},
       [&](PERSOON& p) { p.code = T(kPoolCode, "12a"); },
       [&](PERSOON& p) { p.code = T(kPoolCode, "9b"); },
       1},
      {"code: equal numbers compare the rest without case",
       {13},
       [&](PERSOON& p) { p.code = T(kPoolCode, "12b"); },
       [&](PERSOON& p) { p.code = T(kPoolCode, "12B"); },
       -1},
      {"code: equal numbers, rest decides",
       {13},
       [&](PERSOON& p) { p.code = T(kPoolCode, "12c"); },
       [&](PERSOON& p) { p.code = T(kPoolCode, "12b"); },
       1},
      {"code without digits after every number",
       {13},
       [&](PERSOON& p) { p.code = T(kPoolCode, "abc"); },
       [&](PERSOON& p) { p.code = T(kPoolCode, "4000000000"); },
       1},
      {"code as first key: with a code first",
       {13, 2},
       niets,
       [&](PERSOON& p) { p.code = T(kPoolCode, "7"); },
       1},
      {"code as later key: without a code first",
       {2, 13},
       [&](PERSOON& p) { p.code = T(kPoolCode, "7"); },
       niets,
       1},
      {"last change, else entry date",
       {15},
       [](PERSOON& p) {
         p.entryDate = D(2000);
         p.changeDate = D(2010);
       },
       [](PERSOON& p) { p.entryDate = D(2005); },
       1},
      {"equal change dates: time as a signed number",
       {15},
       [](PERSOON& p) {
         p.changeDate = D(2010);
         p.changeTime = 1;
       },
       [](PERSOON& p) {
         p.entryDate = D(2010);
         p.entryTime = 0xFFFFFFFFu;
       },
       1},
      {"online matches: more first",
       {19},
       [](PERSOON& p) { p.matchCount = -1; },
       [](PERSOON& p) { p.matchCount = 2; },
       1},
      {"unknown codes pass",
       {10, 14, 17, 20, 99},
       [](PERSOON& p) { p.sex = kGeslachtOnbekend; },
       [](PERSOON& p) { p.sex = kVrouw; },
       -1},
      {"no keys: by id", {}, [](PERSOON& p) { p.sex = kGeslachtOnbekend; }, niets, -1},
  };
  for (const Case& c : cases) {
    PERSOON_REC a = Rec(100);
    PERSOON_REC b = Rec(200);
    c.a(a.persoon);
    c.b(b.persoon);
    PersoonVergelijker v(familie.Boom());
    v.SetSortering(Sleutels(c.sleutels));
    EXPECT_EQ(v.Compare(a, b), c.verwacht) << c.naam;
    EXPECT_EQ(v.Compare(b, a), -c.verwacht) << c.naam;
  }
}

TEST_F(Vergelijker, OnlyTheSamePersonIsEqual) {
  PersoonVergelijker v(familie.Boom());
  v.SetSortering(Sleutels({2, 3}));
  PERSOON_REC a = Rec(7);
  PERSOON_REC b = Rec(7);
  b.persoon.sex = kVrouw;
  EXPECT_EQ(v.Compare(a, b), 0);
  // Ids compare unsigned.
  EXPECT_EQ(v.Compare(Rec(0x80000000u), Rec(1)), 1);
}

TEST_F(Vergelijker, KeyOnTextThatLinksToAnotherComparesAsThatText) {
  TxtFile& pool = *familie.Boom().Pool(PoolSlot(kPoolAchternaam));
  const uint32_t z = T(kPoolAchternaam, "Zomer");
  const uint32_t a = T(kPoolAchternaam, "Aarts");
  const uint32_t m = T(kPoolAchternaam, "Mulder");
  ASSERT_TRUE(pool.SetLink(z, a, true));
  PERSOON_REC p = Rec(1);
  p.persoon.surname = z;
  PERSOON_REC q = Rec(2);
  q.persoon.surname = m;
  PersoonVergelijker v(familie.Boom());
  v.SetSortering(Sleutels({2}));
  EXPECT_EQ(v.Compare(p, q), -1);
}

// Key 18: no links first, then fewer ancestor, then fewer descendant
// generations, each counted one generation beyond the setting.
TEST_F(Vergelijker, GenerationsKeyCountsThroughTheLinks) {
  PersoonVergelijker v(familie.Boom());
  v.SetSortering(Sleutels({18}));
  v.VernieuwGeneraties();
  auto persoon = [&](uint32_t id) {
    return familie.Index().Kopie(*familie.Index().FindPersoon(id));
  };
  EXPECT_EQ(v.Compare(Rec(500), persoon(Familie::kHenk)), -1);                  // no links at all
  EXPECT_EQ(v.Compare(persoon(Familie::kPieter), persoon(Familie::kTom)), -1);  // 1 < 2 up
  EXPECT_EQ(v.Compare(persoon(Familie::kTom), persoon(Familie::kLisa)), -1);    // equal: by id
  EXPECT_EQ(v.Compare(persoon(Familie::kJan), persoon(Familie::kPieter)), -1);  // 0 up
  EXPECT_EQ(v.Compare(persoon(Familie::kHenk), persoon(Familie::kTom)), -1);    // 0/0 first

  // With a depth of 0 + 1 only one generation counts: Pieter and Tom tie
  // upwards, and Tom's missing descendants put him first.
  v.SetSortering(Sleutels({18}, 0));
  v.VernieuwGeneraties();
  EXPECT_EQ(v.Compare(persoon(Familie::kTom), persoon(Familie::kPieter)), -1);
}

class Index : public ::testing::Test {
 protected:
  std::vector<uint32_t> Ids(const PersonenFilter& lijst) {
    std::vector<uint32_t> ids;
    for (const PERSOON* p : lijst) ids.push_back(p->id);
    return ids;
  }
  // Every pointer of both lists is a stored record of its id.
  void ExpectListsOwned() {
    for (const PersonenFilter* l : {&familie.Index().Alle(), &familie.Index().Zichtbaar()}) {
      for (const PERSOON* p : *l) {
        bool gevonden = false;
        for (const PERSOON* q : familie.Index().Alle()) gevonden |= p == q;
        EXPECT_TRUE(gevonden);
        EXPECT_NE(familie.Index().FindPersoon(p->id), nullptr);
      }
    }
  }

  Familie familie;
  Personen& index = familie.Index();
};

TEST_F(Index, ListsFollowTheDefaultKeys) {
  using F = Familie;
  // The stillborn child has no given names: first of the Smits.
  const std::vector<uint32_t> verwacht = {
      F::kEls,       F::kKees, F::kTruus,  F::kHenk,  F::kSophie, F::kFenna,
      F::kLevenloos, F::kBram, F::kDaan,   F::kGreet, F::kJan,    F::kLisa,
      F::kPieter,    F::kTom,  F::kWillem, F::kAnna,  F::kMaria};
  EXPECT_EQ(Ids(index.Alle()), verwacht);
  EXPECT_EQ(Ids(index.Zichtbaar()), verwacht);
  EXPECT_EQ(index.Aantal(), 17u);
}

// Persons added unsorted take the places a whole sort would give them, at
// the front, between and at the end, also when a sorted person left
// meanwhile.
TEST_F(Index, AddedPersonsAreMergedIntoTheirPlaces) {
  using F = Familie;
  std::vector<uint32_t> verwacht = Ids(index.Alle());
  std::vector<PERSOON_REC> terug;
  for (uint32_t id : {F::kMaria, F::kEls, F::kLisa, F::kDaan}) {
    terug.push_back(index.Kopie(*index.FindPersoon(id)));
    index.Remove(*index.FindPersoon(id));
  }
  index.Sort(true);
  for (const PERSOON_REC& p : terug) index.AddUnsorted(p);
  index.Remove(*index.FindPersoon(F::kTom));
  index.ToonAlle();  // as a bulk scope does when every person was visible
  index.SorteerToegevoegde(true);

  std::erase(verwacht, static_cast<uint32_t>(F::kTom));
  EXPECT_EQ(Ids(index.Alle()), verwacht);
  EXPECT_EQ(Ids(index.Zichtbaar()), verwacht);
  ExpectListsOwned();
}

TEST_F(Index, LookupsOfUnknownIdsGiveTheEmptyPerson) {
  for (uint32_t id : {0u, 12u, 999u}) {
    const PERSOON_REC p = index.GetPersoon(id);
    EXPECT_EQ(p.persoon.id, 0u);
    EXPECT_EQ(p.persoon.sex, kGeslachtOnbekend);
    EXPECT_EQ(p.persoon.burialKind, kBegraven);
    EXPECT_EQ(index.FindPersoon(id), nullptr);
  }
  EXPECT_EQ(index.GetPersoon(Familie::kTom).persoon.id, Familie::kTom);
}

TEST_F(Index, NextIdReusesTheHighestAfterItsDeletion) {
  EXPECT_EQ(index.NextId(), 19u);
  index.Remove(index.GetPersoon(Familie::kTruus));
  EXPECT_EQ(index.NextId(), 18u);
  index.Clear();
  EXPECT_EQ(index.NextId(), 1u);
  EXPECT_TRUE(index.Alle().empty());
  EXPECT_TRUE(index.Zichtbaar().empty());
}

TEST_F(Index, RemovingOneOfTwoEqualPersonsRemovesThatOne) {
  PERSOON_REC tweeling = index.Kopie(*index.FindPersoon(Familie::kLisa));
  tweeling.persoon.id = 40;
  index.Insert(tweeling);
  tweeling.persoon.id = 41;
  index.Insert(tweeling);
  index.Remove(*index.FindPersoon(40));
  EXPECT_EQ(index.FindPersoon(40), nullptr);
  ASSERT_NE(index.FindPersoon(41), nullptr);
  const auto ids = Ids(index.Alle());
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 41u), 1);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 40u), 0);
  EXPECT_EQ(Ids(index.Zichtbaar()), ids);
}

// A stored record whose sort field was changed in place is no longer where
// its fields say; removing it must still take it out of both lists before
// it is freed.
TEST_F(Index, RemoveNeverLeavesAFreedRecordListed) {
  PERSOON* tom = index.FindPersoon(Familie::kTom);
  tom->surname = familie.Tekst(kPoolAchternaam, "Aalders");
  index.Remove(*tom);
  EXPECT_EQ(index.FindPersoon(Familie::kTom), nullptr);
  EXPECT_EQ(index.Alle().size(), 16u);
  EXPECT_EQ(index.Zichtbaar().size(), 16u);
  ExpectListsOwned();
}

// Two records with one id (an add that found its id taken) stay listed
// until the repair; the lookup gives the newest; removing the newest keeps
// the older one findable, and no list points at the freed one.
TEST_F(Index, ADuplicateIdKeepsBothRecordsOwned) {
  PERSOON_REC nieuw = index.Kopie(*index.FindPersoon(Familie::kTom));
  nieuw.persoon.sex = kGeslachtOnbekend;
  PERSOON* tweede = index.Insert(nieuw);
  EXPECT_EQ(index.FindPersoon(Familie::kTom), tweede);
  EXPECT_EQ(index.Alle().size(), 18u);
  index.Remove(index.GetPersoon(Familie::kTom));
  ASSERT_NE(index.FindPersoon(Familie::kTom), nullptr);
  EXPECT_EQ(index.FindPersoon(Familie::kTom)->sex, kMan);
  EXPECT_EQ(index.Alle().size(), 17u);
  ExpectListsOwned();
}

TEST_F(Index, ALoadOfManySlotsFindsEveryIdWhereverItLies) {
  // Enough slots for the table by id to be sized beside the reading, for
  // ids up to about their number: ids past that size, past the table's
  // limit, one id in two slots and deleted slots.
  constexpr size_t kSlots = 70000;
  const std::map<size_t, uint32_t> anders = {{5, 4000000}, {11, 150000}, {9, 7}};
  const auto idVan = [&](size_t i) {
    const auto it = anders.find(i);
    return it != anders.end() ? it->second : static_cast<uint32_t>(i + 1);
  };
  const auto levendSlot = [](size_t i) { return i % 1000 != 999; };
  index.Clear();
  index.LaadSlots(kSlots, [&](size_t van, size_t tot, std::span<PERSOON> plaatsen,
                              std::span<uint8_t> levend) {
    for (size_t i = van; i < tot; ++i) {
      if (!levendSlot(i)) continue;
      PERSOON* p = new (&plaatsen[i]) PERSOON();
      p->id = idVan(i);
      p->recordNr = static_cast<uint32_t>(i);
      levend[i] = 1;
    }
  });
  size_t aantal = 0;
  for (size_t i = 0; i < kSlots; ++i) {
    if (!levendSlot(i)) {
      EXPECT_EQ(index.FindPersoon(idVan(i)), nullptr) << i;
      continue;
    }
    ++aantal;
    if (i == 6) continue;  // its id is the later slot's
    const PERSOON* p = index.FindPersoon(idVan(i));
    ASSERT_NE(p, nullptr) << i;
    EXPECT_EQ(p->recordNr, i);
  }
  EXPECT_EQ(index.Alle().size(), aantal);
  // The earlier record of the shared id comes back when the later goes.
  index.Remove(*index.FindPersoon(7));
  ASSERT_NE(index.FindPersoon(7), nullptr);
  EXPECT_EQ(index.FindPersoon(7)->recordNr, 6u);
}

TEST_F(Index, IndexOfGivesTheLowerBoundOrZeroPastTheEnd) {
  const PersonenFilter& alle = index.Alle();
  EXPECT_EQ(alle.IndexOf(*index.FindPersoon(Familie::kEls)), 0);
  EXPECT_EQ(alle.IndexOf(*index.FindPersoon(Familie::kPieter)), 12);
  // A probe filled only in its search fields.
  PERSOON_REC probe;
  probe.persoon.surname = familie.Tekst(kPoolAchternaam, "Smits");
  EXPECT_EQ(alle.IndexOf(probe), 15);
  probe.persoon.surname = familie.Tekst(kPoolAchternaam, "Zwart");
  EXPECT_EQ(alle.IndexOf(probe), 0);
  EXPECT_EQ(index.GetFilterIndex(*index.FindPersoon(Familie::kTom)), 13);
}

TEST_F(Index, VisibleSelectionIsSortedAgainAndKeptAsSelection) {
  using F = Familie;
  for (uint32_t id : {F::kJan, F::kMaria, F::kKees, F::kAnna, F::kHenk}) {
    index.RemoveFromFilter(index.GetPersoon(id));
  }
  EXPECT_FALSE(index.IsInFilter(F::kJan));
  EXPECT_TRUE(index.IsInFilter(F::kTom));
  index.SortPersonen(Sleutels({16}));
  EXPECT_EQ(
      Ids(index.Zichtbaar()),
      (std::vector<uint32_t>{F::kPieter, F::kEls, F::kSophie, F::kTom, F::kLisa, F::kDaan, F::kBram,
                             F::kFenna, F::kLevenloos, F::kWillem, F::kGreet, F::kTruus}));
  EXPECT_EQ(index.Alle().size(), 17u);
  index.AddToFilter(index.GetPersoon(F::kJan));
  index.AddToFilter(index.GetPersoon(F::kJan));
  EXPECT_EQ(index.Zichtbaar().size(), 13u);
  EXPECT_EQ(index.FindInFilter(index.GetPersoon(F::kJan)), 0u);
  // A visible list as long as the full one becomes a copy of it.
  for (uint32_t id : {F::kMaria, F::kKees, F::kAnna, F::kHenk})
    index.AddToFilter(index.GetPersoon(id));
  index.SortPersonen(Sleutels({2, 3}));
  EXPECT_EQ(Ids(index.Zichtbaar()), Ids(index.Alle()));
}

// A pass over many persons remembers the visible list by id: it answers as
// the list does, and a change of the list after that is seen at once.
TEST_F(Index, ARememberedVisibleListAnswersAsTheListAndFollowsItsChanges) {
  using F = Familie;
  index.RemoveFromFilter(index.GetPersoon(F::kJan));
  std::vector<bool> gezocht;
  for (uint32_t id = 0; id < 40; ++id) gezocht.push_back(index.IsInFilter(id));
  index.OnthoudFilter();
  for (uint32_t id = 0; id < 40; ++id) EXPECT_EQ(index.IsInFilter(id), gezocht[id]) << id;
  EXPECT_FALSE(index.IsInFilter(F::kJan));
  EXPECT_TRUE(index.IsInFilter(F::kTom));
  index.RemoveFromFilter(index.GetPersoon(F::kTom));
  index.AddToFilter(index.GetPersoon(F::kJan));
  EXPECT_FALSE(index.IsInFilter(F::kTom));
  EXPECT_TRUE(index.IsInFilter(F::kJan));
  index.OnthoudFilter();
  PERSOON_REC nieuw = index.GetPersoon(F::kTom);
  nieuw.persoon.id = index.NextId();
  index.Insert(nieuw);
  EXPECT_TRUE(index.IsInFilter(nieuw.persoon.id));
  index.VergeetFilter();
  EXPECT_FALSE(index.IsInFilter(F::kTom));
}

// The tree's exclusion list: the visible list becomes every person but
// those of both maps (by key, whatever record they point at, unknown ids
// ignored), in the full list's order; it starts from the full list each
// time and is applied again until two empty maps end it.
TEST_F(Index, ExcludedPersonsLeaveTheVisibleListUntilTheExclusionEnds) {
  using F = Familie;
  Stamboom& boom = familie.Boom();
  PERSOON_REC jan = index.GetPersoon(F::kJan);
  const auto zonder = [this](std::set<uint32_t> weg) {
    std::vector<uint32_t> ids;
    for (const PERSOON* p : index.Alle()) {
      if (!weg.contains(p->id)) ids.push_back(p->id);
    }
    return ids;
  };
  index.RemoveFromFilter(index.GetPersoon(F::kHenk));  // a selection before
  boom.ExcludePersonen({{F::kJan, &jan}, {F::kTom, nullptr}},
                       {{F::kTom, nullptr}, {F::kLisa, nullptr}, {999, nullptr}});
  EXPECT_EQ(Ids(index.Zichtbaar()), zonder({F::kJan, F::kTom, F::kLisa}));
  index.AddToFilter(index.GetPersoon(F::kTom));
  boom.ToonKiesbarePersonen();
  EXPECT_EQ(Ids(index.Zichtbaar()), zonder({F::kJan, F::kTom, F::kLisa}));
  boom.ExcludePersonen({}, {{F::kMaria, nullptr}});
  EXPECT_EQ(Ids(index.Zichtbaar()), zonder({F::kMaria}));
  boom.ExcludePersonen({}, {});
  EXPECT_EQ(Ids(index.Zichtbaar()), Ids(index.Alle()));
  index.RemoveFromFilter(index.GetPersoon(F::kHenk));
  boom.ToonKiesbarePersonen();
  EXPECT_EQ(Ids(index.Zichtbaar()), Ids(index.Alle()));
}

// The publication filter may mask the copy that GetPersoon gives (other
// name, other dates); the visible list is still searched with the stored
// record, so a masked person is found where it is.
TEST_F(Index, MaskedCopiesStandForTheStoredPerson) {
  index.SetPublicatieFilter([](PERSOON_REC& p) {
    p.persoon.surname = PERSOON::kMaskedSurname;
    p.persoon.birthDate = 0;
    p.publicatieReden = "afgeschermd";
  });
  const PERSOON_REC kopie = index.GetPersoon(Familie::kTom);
  EXPECT_EQ(kopie.persoon.surname, PERSOON::kMaskedSurname);
  EXPECT_EQ(kopie.publicatieReden, "afgeschermd");
  EXPECT_NE(index.FindPersoon(Familie::kTom)->surname, PERSOON::kMaskedSurname);
  EXPECT_TRUE(index.IsInFilter(Familie::kTom));
  EXPECT_EQ(index.FindInFilter(kopie), 13u);
  index.RemoveFromFilter(kopie);
  EXPECT_FALSE(index.IsInFilter(Familie::kTom));
  index.AddToFilter(kopie);
  EXPECT_EQ(Ids(index.Zichtbaar()), Ids(index.Alle()));
  ExpectListsOwned();
}

// The keys come from the settings; settings that hold none (not read yet)
// give the keys of new settings.
TEST_F(Index, KeysOfTheSettings) {
  const CONFIGURATIE_REC bewaard = Configuratie;
  std::fill(std::begin(Configuratie.Voorkeur.Sorteersleutels),
            std::end(Configuratie.Voorkeur.Sorteersleutels), 0);
  EXPECT_EQ(SorteringUitConfiguratie().sleutels, Sleutels({2, 3}).sleutels);
  Configuratie.Voorkeur.Sorteersleutels[0] = 12;
  Configuratie.Voorkeur.Sorteersleutels[1] = 16;
  index.SortPersonen();
  using F = Familie;
  EXPECT_EQ(Ids(index.Alle()),
            (std::vector<uint32_t>{F::kMaria, F::kAnna, F::kEls, F::kSophie, F::kLisa, F::kFenna,
                                   F::kGreet, F::kTruus, F::kJan, F::kKees, F::kPieter, F::kTom,
                                   F::kDaan, F::kHenk, F::kBram, F::kWillem, F::kLevenloos}));
  Personen nieuw(familie.Boom());
  EXPECT_EQ(nieuw.Vergelijker().Sortering().sleutels, Sleutels({12, 16}).sleutels);
  Configuratie = bewaard;
}

// Key 18 with a parent-link cycle (Jan entered as a child of his grandson
// Tom) and a generation depth of 9999: the sort ends, and every person on
// or below the cycle counts the full depth.
TEST_F(Index, GenerationsKeySortsATreeWithAParentCycle) {
  familie.Koppel(Familie::kJan, Familie::kTom, kOuder, 0);
  PERSOON_REC los = familie.Persoon(30, "Los", "Zand", kMan);
  index.Insert(los);
  index.SortPersonen(Sleutels({18}, 9998));
  const auto ids = Ids(index.Alle());
  // (links, up, down): Los has none; Henk 0/0, Sophie 0/1; Maria, Kees and
  // Anna have no parents but descendants that run into the cycle; Truus one
  // generation up and none down, Els one up and endless down; Lisa, Daan and
  // the other children of Pieter and of Jan endless up, none down; Jan,
  // Pieter and Tom endless both ways.
  using F = Familie;
  EXPECT_EQ(ids, (std::vector<uint32_t>{30, F::kHenk, F::kSophie, F::kMaria, F::kKees, F::kAnna,
                                        F::kTruus, F::kEls, F::kLisa, F::kDaan, F::kBram, F::kFenna,
                                        F::kLevenloos, F::kWillem, F::kGreet, F::kJan, F::kPieter,
                                        F::kTom}));
  // ResortPersonen keeps the order while the links stay.
  index.ResortPersonen();
  EXPECT_EQ(Ids(index.Alle()), ids);
}

}  // namespace
