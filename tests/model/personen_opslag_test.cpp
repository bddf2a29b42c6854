// Where the person index keeps its persons: records that never move while
// persons come and go, the lookup by id (dense ids, stray high ids, shared
// ids) and the fields that live only in memory beside the records.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "fixtures/familie.h"
#include "model/personen.h"
#include "model/persoon_opslag.h"

namespace {

using fixtures::Familie;

PERSOON_REC Rec(uint32_t id) {
  PERSOON_REC p;
  p.persoon.id = id;
  p.persoon.recordNr = id;
  return p;
}

// Every listed record is a stored record of its id and both lists hold
// every stored record once, in the comparator's order.
void ExpectConsistent(Personen& index) {
  const PersonenFilter& alle = index.Alle();
  EXPECT_EQ(alle.size(), index.Aantal());
  for (size_t i = 0; i < alle.size(); ++i) {
    if (i > 0) {
      EXPECT_LT(index.ComparePersonen(*alle[i - 1], *alle[i]), 0) << i;
    }
    EXPECT_NE(index.FindPersoon(alle[i]->id), nullptr);
  }
  std::vector<const PERSOON*> a(alle.begin(), alle.end());
  std::vector<const PERSOON*> z(index.Zichtbaar().begin(), index.Zichtbaar().end());
  EXPECT_EQ(a, z);
  std::sort(a.begin(), a.end());
  EXPECT_EQ(std::adjacent_find(a.begin(), a.end()), a.end());
}

// Single adds past the reserved block and past several grown blocks, with
// removals between them whose places the next adds take: no record moves,
// every lookup and both lists stay right.
TEST(PersoonOpslag, RecordsNeverMoveWhilePersonsComeAndGo) {
  Familie familie;
  Personen& index = familie.Index();
  std::map<uint32_t, const PERSOON*> plek;
  for (const PERSOON* p : index.Alle()) plek[p->id] = p;
  std::mt19937 rnd(17);
  uint32_t volgende = index.NextId();
  for (int i = 0; i < 5000; ++i) {
    if (i % 7 == 3) {
      auto it = plek.begin();
      std::advance(it, rnd() % plek.size());
      index.Remove(*index.FindPersoon(it->first));
      EXPECT_EQ(index.FindPersoon(it->first), nullptr);
      plek.erase(it);
      continue;
    }
    PERSOON_REC r = Rec(volgende++);
    r.persoon.sex = static_cast<uint8_t>(rnd() % 3);
    plek[r.persoon.id] = index.Insert(r);
  }
  ASSERT_EQ(index.Aantal(), plek.size());
  for (const auto& [id, p] : plek) ASSERT_EQ(index.FindPersoon(id), p) << id;
  ExpectConsistent(index);
  EXPECT_EQ(index.NextId(), plek.rbegin()->first + 1);
}

// The lookup by id: ids far beyond the number of persons, id 0, ids that a
// growing table later covers, and shared ids, newest first.
TEST(PersoonOpslag, LookupByIdOfDenseStrayAndSharedIds) {
  PersoonOpslag opslag;
  PersoonIds ids;
  auto zet = [&](uint32_t id) {
    PERSOON p;
    p.id = id;
    PERSOON* plek = opslag.Nieuw(p);
    ids.Zet(id, plek);
    return plek;
  };
  PERSOON* ver = zet(0xFFFFFFF0u);
  PERSOON* nul = zet(0);
  PERSOON* midden = zet(200000);  // beyond the table at first
  EXPECT_EQ(ids.Hoogste(), 0xFFFFFFF0u);
  for (uint32_t id = 1; id <= 120000; ++id) zet(id);  // the table grows over 200000
  PERSOON* midden2 = zet(200000);
  PERSOON* midden3 = zet(200000);
  EXPECT_EQ(ids.Aantal(), 120005u);
  EXPECT_EQ(ids.Nieuwste(200000), midden3);
  EXPECT_EQ(ids.Nieuwste(0), nul);
  EXPECT_EQ(ids.Nieuwste(0xFFFFFFF0u), ver);
  EXPECT_EQ(ids.Nieuwste(0xFFFFFFF1u), nullptr);
  EXPECT_EQ(ids.Nieuwste(120001), nullptr);

  // The older of a shared id goes: the newest stays; then the newest goes
  // and the oldest left is found.
  EXPECT_TRUE(ids.Haal(200000, midden2));
  EXPECT_FALSE(ids.Haal(200000, midden2));
  EXPECT_TRUE(ids.Heeft(200000, midden));
  EXPECT_EQ(ids.Nieuwste(200000), midden3);
  EXPECT_TRUE(ids.Haal(200000, midden3));
  EXPECT_EQ(ids.Nieuwste(200000), midden);
  EXPECT_FALSE(ids.Haal(7, midden));  // not a record of that id

  EXPECT_TRUE(ids.Haal(0xFFFFFFF0u, ver));
  EXPECT_EQ(ids.Hoogste(), 200000u);
  EXPECT_TRUE(ids.Haal(200000, midden));
  EXPECT_EQ(ids.Hoogste(), 120000u);
  for (uint32_t id = 120000; id >= 1; --id) ids.Haal(id, ids.Nieuwste(id));
  EXPECT_EQ(ids.Aantal(), 1u);
  EXPECT_EQ(ids.Hoogste(), 0u);
  EXPECT_EQ(ids.Nieuwste(0), nul);
}

TEST(PersoonOpslag, ReservedIdsInAnyOrderAreFoundAndStrayOnesStillAre) {
  // Reserved by count alone, and with the highest id known (the table then
  // takes its size at once and takes in an id set before beyond it).
  for (const uint32_t hoogste : {0u, 600000u}) {
    SCOPED_TRACE(hoogste);
    PersoonOpslag opslag;
    PersoonIds ids;
    std::vector<std::pair<uint32_t, PERSOON*>> gezet;
    const auto zet = [&](uint32_t id) {
      PERSOON p;
      p.id = id;
      PERSOON* plek = opslag.Nieuw(p);
      ids.Zet(id, plek);
      gezet.emplace_back(id, plek);
    };
    zet(500000);
    ids.Reserveer(300000, hoogste);
    // Ids from high to low, as a copy of a name-sorted list adds them, and
    // one far beyond what was announced.
    for (uint32_t id : {0xFFFFFF00u, 600000u, 599999u, 250000u, 7u, 1u}) zet(id);
    for (const auto& [id, plek] : gezet) EXPECT_EQ(ids.Nieuwste(id), plek) << id;
    EXPECT_EQ(ids.Nieuwste(600001), nullptr);
    EXPECT_EQ(ids.Hoogste(), 0xFFFFFF00u);
    EXPECT_TRUE(ids.Haal(0xFFFFFF00u, gezet[1].second));
    EXPECT_EQ(ids.Hoogste(), 600000u);
    EXPECT_TRUE(ids.Haal(600000, gezet[2].second));
    EXPECT_TRUE(ids.Haal(599999, gezet[3].second));
    EXPECT_EQ(ids.Hoogste(), 500000u);
    ids.Clear();
    EXPECT_EQ(ids.Nieuwste(7), nullptr);
    EXPECT_EQ(ids.Nieuwste(500000), nullptr);
  }
}

// The fields a person has only in memory come back with the person, go
// with it, and do not pass to the next person that takes its place.
TEST(PersoonOpslag, MemoryOnlyFieldsStayWithTheirPerson) {
  Familie familie;
  Personen& index = familie.Index();
  PERSOON_REC r = Rec(50);
  r.lijn1.K_A = 4;
  r.kwartiernummer = -3;
  r.aanverwantschap.graad = 2;
  r.verwantschapTekst = "neef";
  r.publicatieReden = "reden";
  const PERSOON* p = index.Insert(r);
  const PERSOON_REC terug = index.Kopie(*index.FindPersoon(50));
  EXPECT_EQ(static_cast<const PersoonGeheugen&>(terug), static_cast<const PersoonGeheugen&>(r));
  EXPECT_EQ(index.GetPersoon(50).verwantschapTekst, "neef");
  EXPECT_EQ(index.Kopie(*index.FindPersoon(Familie::kTom)).verwantschapTekst, "");

  index.Remove(*p);
  const PERSOON* q = index.Insert(Rec(51));
  EXPECT_EQ(q, p);  // the freed place is taken again
  EXPECT_EQ(static_cast<const PersoonGeheugen&>(index.Kopie(*q)), PersoonGeheugen{});
}

}  // namespace
