// The sort on ranks against the person comparator: for every key alone,
// every pair of keys and many longer lists of keys, over the family
// fixture and a seeded synthetic tree whose persons were given awkward
// values (texts that differ only in case or blanks, a linked text, codes
// with and without digits, qualified dates, signed times, research flags),
// the ranks give the order that sorting with the comparator gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../../tools/synthetic_family_tree.h"
#include "app/datum.h"
#include "fixtures/familie.h"
#include "model/personen.h"
#include "records/codes.h"
#include "records/text_pools.h"
#include "store/txt_file.h"

namespace {

using fixtures::Familie;

PersonenSortering Sleutels(const std::vector<uint32_t>& codes, int32_t generaties = 3) {
  PersonenSortering s;
  s.sleutels.fill(0);
  for (size_t i = 0; i < codes.size(); ++i) s.sleutels[i] = codes[i];
  s.sorteerGeneraties = generaties;
  return s;
}

uint32_t D(int jaar, int maand, int dag, DatumKwalificatie k = DatumKwalificatie::Geen) {
  return Datum::Maak(jaar, maand, dag, k).GetWaarde();
}

// Gives the persons of the tree values that put every key to work, drawn
// with a fixed seed; the records are changed in place, as no sort has to
// notice before the next one.
void MaakLastig(Stamboom& boom, uint32_t zaad) {
  std::mt19937 rnd(zaad);
  auto kies = [&rnd](const auto& lijst) { return lijst[rnd() % std::size(lijst)]; };
  auto ids = [&boom](int pool, std::initializer_list<const char*> teksten) {
    std::vector<uint32_t> uit = {0};
    for (const char* t : teksten) uit.push_back(boom.Pool(PoolSlot(pool))->AddText(t, true));
    return uit;
  };
  const auto voorvoegsels =
      ids(kPoolVoorvoegsel, {"van", "van der", "vander", "Van Der", "de", "'t"});
  const auto achternamen = ids(kPoolAchternaam, {"Smit", "Smit ", "van Dam", "vanDam", "Bakker",
                                                 "\xC9lie", "Zomer", "Aarts"});
  const auto voornamen =
      ids(kPoolVoornaam, {"Jan", "Jan Piet", "JanPiet", "piet", "\xE9va", "Eva"});
  const auto plaatsen = ids(kPoolPlaats, {"Ede", "ede", "Den Haag", "Den  Haag", "Zwolle"});
  const auto codes = ids(kPoolCode, {"12a", "12B", "12b", "9", "0009", "abc", "4000000000",
                                     "99999999999", "7 x", "7"});
  // "Zomer" sorts as "Aarts".
  TxtFile& namen = *boom.Pool(PoolSlot(kPoolAchternaam));
  ASSERT_TRUE(namen.SetLink(achternamen[7], achternamen[8], true));
  const uint32_t datums[] = {0,
                             D(1900, 0, 0),
                             D(1900, 0, 0, DatumKwalificatie::Na),
                             D(1900, 0, 0, DatumKwalificatie::Voor),
                             D(1900, 0, 0, DatumKwalificatie::Omstreeks),
                             D(1900, 5, 0, DatumKwalificatie::Omstreeks),
                             D(1900, 5, 0),
                             D(1900, 5, 12, DatumKwalificatie::Na),
                             D(1900, 5, 13),
                             D(1900, 5, 13, DatumKwalificatie::Voor),
                             D(1900, 12, 31, DatumKwalificatie::Na),
                             D(1901, 1, 1),
                             D(1850, 2, 28)};
  const uint32_t tijden[] = {0, 5, 0x80000000u, 0xFFFFFFFFu, 1000};
  const int32_t matches[] = {-1, 0, 2, INT_MIN, INT_MAX};
  const uint8_t geslachten[] = {kMan, kVrouw, kGeslachtOnbekend};

  for (PERSOON* rec : boom.Personen().Alle()) {
    PERSOON& p = *rec;
    if (rnd() % 3 == 0) p.prefix = kies(voorvoegsels);
    if (rnd() % 3 == 0) p.surname = kies(achternamen);
    if (rnd() % 3 == 0) p.givenNames = kies(voornamen);
    p.callName = kies(voornamen);
    p.birthPlace = kies(plaatsen);
    p.baptismPlace = kies(plaatsen);
    p.deathPlace = kies(plaatsen);
    p.burialPlace = kies(plaatsen);
    p.code = kies(codes);
    if (rnd() % 2 == 0) p.birthDate = kies(datums);
    p.baptismDate = kies(datums);
    p.birthDate3 = kies(datums);
    p.deathDate = kies(datums);
    p.burialDate = kies(datums);
    p.deathDate3 = kies(datums);
    p.birthTime = kies(tijden);
    p.entryDate = kies(datums);
    p.entryTime = kies(tijden);
    p.changeDate = rnd() % 2 == 0 ? 0 : kies(datums);
    p.changeTime = kies(tijden);
    p.flagsA = static_cast<uint8_t>(rnd() & 0xF0u);
    p.flagsB = static_cast<uint8_t>((rnd() & 0x4Fu) | (p.flagsB & 0x30u));
    p.sex = kies(geslachten);
    p.matchCount = kies(matches);
  }
}

std::vector<uint32_t> Ids(const std::vector<PERSOON*>& lijst) {
  std::vector<uint32_t> ids;
  for (const PERSOON* p : lijst) ids.push_back(p->id);
  return ids;
}

// The order of the comparator: a sort with Compare over keys read once per
// person, as the person lists were sorted before the ranks.
std::vector<uint32_t> VolgensVergelijker(const PersoonVergelijker& v,
                                         std::vector<PERSOON*> personen) {
  std::deque<std::string> reserve;
  std::vector<PersoonVergelijker::Sleutels> sleutels;
  for (PERSOON* p : personen) sleutels.push_back(v.Lees(*p, reserve));
  std::sort(sleutels.begin(), sleutels.end(),
            [&](const auto& a, const auto& b) { return v.Compare(a, b) < 0; });
  for (size_t i = 0; i < sleutels.size(); ++i) personen[i] = sleutels[i].rec;
  return Ids(personen);
}

std::vector<uint32_t> VolgensRangen(const PersoonVergelijker& v,
                                    const std::vector<PERSOON*>& personen) {
  std::vector<PERSOON*> uit;
  for (uint32_t i : v.Volgorde(personen)) uit.push_back(personen[i]);
  return Ids(uit);
}

// Every key alone, every ordered pair of keys and lists of three to eight
// keys drawn with a fixed seed.
std::vector<std::vector<uint32_t>> Sleutellijsten() {
  const std::vector<uint32_t> sleutels = {1, 2, 3, 4, 5, 6, 8, 9, 11, 12, 13, 15, 16, 18, 19};
  std::vector<std::vector<uint32_t>> lijsten = {{}, {7}, {10, 14, 17, 20}};
  for (uint32_t a : sleutels) {
    lijsten.push_back({a});
    for (uint32_t b : sleutels) {
      if (a != b) lijsten.push_back({a, b});
    }
  }
  std::mt19937 rnd(11);
  for (int i = 0; i < 40; ++i) {
    std::vector<uint32_t> lijst = sleutels;
    std::shuffle(lijst.begin(), lijst.end(), rnd);
    lijst.resize(3 + rnd() % 6);
    lijsten.push_back(lijst);
  }
  lijsten.push_back({13, 13, 2, 13});
  return lijsten;
}

void VergelijkVolgorden(Stamboom& boom) {
  const PersonenFilter& alle = boom.Personen().Alle();
  const std::vector<PERSOON*> personen(alle.begin(), alle.end());
  PersoonVergelijker v(boom);
  for (const auto& lijst : Sleutellijsten()) {
    for (int32_t diepte : {3, 0}) {
      if (diepte == 0 && std::find(lijst.begin(), lijst.end(), 18u) == lijst.end()) continue;
      v.SetSortering(Sleutels(lijst, diepte));
      v.VernieuwGeneraties();
      std::string naam;
      for (uint32_t k : lijst) naam += std::to_string(k) + " ";
      ASSERT_EQ(VolgensRangen(v, personen), VolgensVergelijker(v, personen))
          << "keys " << naam << "depth " << diepte;
    }
  }
}

TEST(SortOnRanks, GivesTheComparatorsOrderOverTheFamily) {
  Familie familie;
  // A second record of an id, as an add that found its id taken leaves it.
  PERSOON_REC tweede = familie.Index().Kopie(*familie.Index().FindPersoon(Familie::kTom));
  familie.Index().Insert(tweede);
  MaakLastig(familie.Boom(), 3);
  VergelijkVolgorden(familie.Boom());
}

TEST(SortOnRanks, GivesTheComparatorsOrderOverASyntheticTree) {
  synthetic::FamilieBoom gen(1200, 9);
  ASSERT_TRUE(gen.IsOpen());
  MaakLastig(gen.Tree(), 5);
  VergelijkVolgorden(gen.Tree());
}

// The lists of the index are sorted on ranks: after a sort they stand in
// the comparator's order.
TEST(SortOnRanks, TheIndexListsFollowTheComparator) {
  synthetic::FamilieBoom gen(600, 4);
  ASSERT_TRUE(gen.IsOpen());
  MaakLastig(gen.Tree(), 8);
  Personen& index = gen.Tree().Personen();
  for (const auto& lijst : {std::vector<uint32_t>{2, 3}, {13, 5}, {9, 18, 1}}) {
    index.SortPersonen(Sleutels(lijst));
    for (const PersonenFilter* l : {&index.Alle(), &index.Zichtbaar()}) {
      ASSERT_EQ(l->size(), 600u);
      for (size_t i = 1; i < l->size(); ++i) {
        ASSERT_LT(index.ComparePersonen(*(*l)[i - 1], *(*l)[i]), 0) << i;
      }
    }
  }
}

// A part of a sorted list takes its order in one pass: the comparator's
// order of the part. A part with a record the sorted list lacks, or a
// sorted list with an id twice, is refused and left as it was.
TEST(SortOnRanks, APartFollowsTheSortedList) {
  synthetic::FamilieBoom gen(900, 6);
  ASSERT_TRUE(gen.IsOpen());
  MaakLastig(gen.Tree(), 12);
  PersoonVergelijker v(gen.Tree());
  v.SetSortering(Sleutels({2, 3, 5}));
  PersonenFilter alle(v);
  for (PERSOON* p : gen.Tree().Personen().Alle()) alle.PushBack(p);
  alle.Sort();
  std::vector<PERSOON*> deel;
  std::mt19937 rnd(4);
  for (PERSOON* p : alle) {
    if (rnd() % 3 != 0) deel.push_back(p);
  }
  std::shuffle(deel.begin(), deel.end(), rnd);
  const auto vul = [&v](const std::vector<PERSOON*>& personen) {
    auto f = std::make_unique<PersonenFilter>(v);
    for (PERSOON* p : personen) f->PushBack(p);
    return f;
  };
  auto gevolgd = vul(deel);
  ASSERT_TRUE(gevolgd->SorteerVolgens(alle));
  EXPECT_EQ(Ids({gevolgd->begin(), gevolgd->end()}), VolgensVergelijker(v, deel));

  PERSOON vreemd = *deel.front();
  std::vector<PERSOON*> metVreemd = deel;
  metVreemd.push_back(&vreemd);
  auto geweigerd = vul(metVreemd);
  EXPECT_FALSE(geweigerd->SorteerVolgens(alle));
  EXPECT_EQ(Ids({geweigerd->begin(), geweigerd->end()}), Ids(metVreemd));

  auto dubbel = vul({alle.begin(), alle.end()});
  dubbel->PushBack(&vreemd);
  auto klein = vul({deel.begin(), deel.begin() + 10});
  EXPECT_FALSE(klein->SorteerVolgens(*dubbel));
}

// A list's own order: the tree's visible persons in the order of keys of
// its own, whatever the tree's keys; it follows the visible list (a person
// taken out leaves it, a narrowed list narrows it) and never the tree's keys.
TEST(EigenVolgorde, SortsTheVisiblePersonsByItsOwnKeysAndFollowsTheirChanges) {
  synthetic::FamilieBoom gen(700, 3);
  ASSERT_TRUE(gen.IsOpen());
  MaakLastig(gen.Tree(), 21);
  Personen& index = gen.Tree().Personen();
  index.SortPersonen(Sleutels({2, 3}));
  EigenVolgorde eigen(gen.Tree(), index, Sleutels({5, 9}));
  PersoonVergelijker v(gen.Tree());
  v.SetSortering(Sleutels({5, 9}));
  const auto verwacht = [&] {
    return VolgensVergelijker(v, {index.Zichtbaar().begin(), index.Zichtbaar().end()});
  };
  const auto ids = [&] { return Ids({eigen.Lijst().begin(), eigen.Lijst().end()}); };
  EXPECT_EQ(ids(), verwacht());

  // The tree's keys change: this order stays.
  const std::vector<uint32_t> voor = ids();
  index.SortPersonen(Sleutels({16}));
  EXPECT_EQ(ids(), voor);

  // A person leaves the tree, another is added, the visible list narrows.
  const uint32_t weg = voor[voor.size() / 2];
  index.Remove(*index.FindPersoon(weg));
  PERSOON_REC nieuw = index.Kopie(*index.FindPersoon(voor.front()));
  nieuw.persoon.id = index.NextId();
  index.Insert(nieuw);
  const std::vector<uint32_t> na = ids();
  EXPECT_EQ(na, verwacht());
  EXPECT_EQ(std::count(na.begin(), na.end(), weg), 0);
  index.LeegZichtbaar();
  for (size_t i = 0; i < voor.size(); i += 3) {
    if (const PERSOON* p = index.FindPersoon(voor[i])) index.AddToFilter(*p);
  }
  EXPECT_EQ(ids(), verwacht());
  EXPECT_LT(ids().size(), voor.size() / 2);

  // Keys of its own again, the same as the tree's: still that order.
  eigen.SetSortering(Sleutels({16}));
  EXPECT_EQ(ids(), Ids({index.Zichtbaar().begin(), index.Zichtbaar().end()}));
  eigen.SetSortering(Sleutels({3, 2}));
  v.SetSortering(Sleutels({3, 2}));
  EXPECT_EQ(ids(), verwacht());
}

}  // namespace
