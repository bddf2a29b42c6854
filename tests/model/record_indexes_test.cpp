// Keys, orders and searches of the in-memory record indexes.
#include "model/record_indexes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "fixtures/familie.h"
#include "model/stamboom_relaties_opslag.h"
#include "records/text_pools.h"
#include "store/index_array.h"

namespace {

// Builds a link from its key fields. The arguments stand in the order in which CompareKoppeling
// weighs them, so a row in a test reads as its sort key; the other fields keep their defaults.
Koppeling K(uint32_t a, uint32_t b, int16_t soort, int32_t sub, uint32_t relatie) {
  Koppeling k;
  k.personA = a;
  k.personB = b;
  k.kind = soort;
  k.subKind = sub;
  k.relationId = relatie;
  return k;
}

// In the rows for person A, person B and kind, each later field is larger in a than in b, so the
// row passes only if the named field decides before the rest. The signed rows would turn round if
// -1 were read as a large unsigned number, and the last row if 0x80000000 were read as negative.
TEST(RecordIndexes, LinkOrderField) {
  struct Case {
    const char* naam;
    Koppeling a;
    Koppeling b;
  };
  // a sorts before b in each.
  const std::vector<Case> cases = {
      {"person A", K(1, 9, 9, 9, 9), K(2, 0, 0, 0, 0)},
      {"person B", K(1, 1, 9, 9, 9), K(1, 2, 0, 0, 0)},
      {"kind", K(1, 1, 2, 9, 9), K(1, 1, 3, 0, 0)},
      {"kind is signed", K(1, 1, -1, 9, 9), K(1, 1, 1, 0, 0)},
      {"sub-kind before relation id", K(1, 1, 2, 0, 9), K(1, 1, 2, 1, 0)},
      {"sub-kind is signed", K(1, 1, 2, -1, 9), K(1, 1, 2, 0, 0)},
      {"relation id last", K(1, 1, 2, 0, 4), K(1, 1, 2, 0, 5)},
      {"ids unsigned", K(1, 1, 2, 0, 5), K(1, 1, 2, 0, 0x80000000u)},
  };
  for (const Case& c : cases) {
    // The results are compared with exactly -1 and 1, in both directions, so a comparison that
    // returns some other negative or positive number fails here.
    EXPECT_EQ(CompareKoppeling(c.a, c.b), -1) << c.naam;
    EXPECT_EQ(CompareKoppeling(c.b, c.a), 1) << c.naam;
  }
  Koppeling x = K(1, 2, 3, 4, 5);
  // Quality and position are no part of the key: links that differ only in these compare as equal.
  x.quality = 3;
  x.position = 8;
  EXPECT_EQ(CompareKoppeling(x, K(1, 2, 3, 4, 5)), 0);
}

// Each whole-array sort, against the entry order of the index files.
TEST(RecordIndexes, SortsGiveTheKeyOrder) {
  std::mt19937 rnd(7);
  std::vector<Koppeling> links;
  for (int i = 0; i < 300; ++i) {
    // The small ranges force ties. There are only 25 pairs of persons for 300 links, so kind,
    // sub-kind and relation id often have to decide. The minus one brings in negative kinds and
    // sub-kinds.
    links.push_back(K(rnd() % 5, rnd() % 5, static_cast<int16_t>(rnd() % 4) - 1,
                      static_cast<int32_t>(rnd() % 3) - 1, rnd() % 3));
  }
  // The second argument is the end of the range, one past the last entry; it equals the number of
  // entries only because the sort starts at 0.
  ASSERT_TRUE(SortKoppelingIndex(0, static_cast<int>(links.size()), links.data()));
  EXPECT_TRUE(std::is_sorted(links.begin(), links.end(), [](const auto& a, const auto& b) {
    return CompareKoppeling(a, b) < 0;
  }));

  std::vector<ValueAddIndexEntry> va;
  for (int i = 0; i < 300; ++i) {
    ValueAddIndexEntry e;
    e.personId = rnd() % 4;
    e.kind = static_cast<uint8_t>(rnd() % 2 ? 1 : 255);
    e.matchKind = static_cast<uint8_t>(std::vector<int>{0, 1, 2, 255}[rnd() % 4]);
    e.recordNr = static_cast<uint32_t>(i);
    va.push_back(e);
  }
  ASSERT_TRUE(SortValueAddIndex(0, static_cast<int>(va.size()), va.data()));
  EXPECT_TRUE(std::is_sorted(va.begin(), va.end(),
                             [](const auto& a, const auto& b) { return CompareKey(a, b) < 0; }));
  // Match kind 255 (not given) before 0 of the same person and kind.
  for (size_t i = 1; i < va.size(); ++i) {
    // Only neighbours that differ in nothing but the match kind within one person and kind say
    // something about its order, which must be 255, 0, 1, 2. The first check allows 255 in front
    // or a rising value, the second forbids 255 after any other value.
    if (va[i].personId == va[i - 1].personId && va[i].kind == va[i - 1].kind &&
        va[i].matchKind != va[i - 1].matchKind) {
      EXPECT_TRUE(va[i - 1].matchKind == 255 || va[i - 1].matchKind < va[i].matchKind);
      EXPECT_NE(va[i].matchKind, 255);
    }
  }

  // The second number is the place before the sort. Only the keys are compared below, so the test
  // demands no order among entries with equal keys. The largest key must end last, which a signed
  // comparison would break.
  std::vector<IndexEntry> feiten = {{5, 0}, {2, 1}, {5, 2}, {1, 3}, {0xFFFFFFFFu, 4}, {2, 5}};
  ASSERT_TRUE(SortFeitIndex(0, static_cast<int>(feiten.size()), feiten.data()));
  std::vector<uint32_t> sleutels;
  for (const auto& e : feiten) sleutels.push_back(e.key);
  EXPECT_EQ(sleutels, (std::vector<uint32_t>{1, 2, 2, 5, 5, 0xFFFFFFFFu}));

  std::vector<HuwelijkIndexEntry> rel(3);
  rel[0].relationId = 9;
  rel[0].partner1 = 1;
  rel[1].relationId = 2;
  rel[1].partner1 = 7;
  rel[2].relationId = 5;
  ASSERT_TRUE(SortHuwelijkIndex(0, 3, rel.data()));
  EXPECT_EQ(rel[0].relationId, 2u);
  EXPECT_EQ(rel[0].partner1, 7u);  // whole entries move
  EXPECT_EQ(rel[2].relationId, 9u);

  // Only first .. count - 1 is sorted; 0 or 1 entries stay as they are.
  std::vector<IndexEntry> deel = {{9, 0}, {3, 1}, {1, 2}, {0, 3}};
  // Start 1 and end 3 cover the keys 3 and 1 only. A sort of the whole array would give 0, 1, 3,
  // 9; here 9 and 0 keep their places at the ends.
  ASSERT_TRUE(SortGroepIndex(1, 3, deel.data()));
  EXPECT_EQ(deel[0].key, 9u);
  EXPECT_EQ(deel[1].key, 1u);
  EXPECT_EQ(deel[2].key, 3u);
  EXPECT_EQ(deel[3].key, 0u);
  // An empty range succeeds without an array, so a null pointer is accepted with it.
  EXPECT_TRUE(SortConditieIndex(0, 0, nullptr));
}

TEST(RecordIndexes, SearchesFindTheFirstOfAKeyOrTheInsertionPoint) {
  // Key 3 fills places 1 to 3, and the search must give the first of them. Key 5 is absent and
  // belongs before 8, at place 4.
  std::vector<IndexEntry> feiten = {{1, 0}, {3, 7}, {3, 1}, {3, 4}, {8, 2}};
  int i = -1;
  EXPECT_TRUE(ZoekIndexEntry(feiten, 3, i));
  EXPECT_EQ(i, 1);
  EXPECT_FALSE(ZoekIndexEntry(feiten, 5, i));
  EXPECT_EQ(i, 4);
  EXPECT_FALSE(ZoekIndexEntry({}, 5, i));
  EXPECT_EQ(i, 0);

  std::vector<Koppeling> links = {K(1, 2, 1, 0, 1), K(2, 1, 1, 0, 1), K(2, 3, 3, 0, 1),
                                  K(2, 3, 3, 1, 1), K(2, 4, 3, 0, 1), K(4, 2, 2, 0, 1)};
  EXPECT_TRUE(ZoekKoppeling(links, 2, i));
  EXPECT_EQ(i, 1);
  EXPECT_TRUE(ZoekKoppeling(links, 2, 3, i));
  EXPECT_EQ(i, 2);
  // Person 3 has no links; the place found is that of person 4, where a link of person 3 would
  // have to go.
  EXPECT_FALSE(ZoekKoppeling(links, 3, i));
  EXPECT_EQ(i, 5);
  EXPECT_TRUE(ZoekKoppeling(links, K(2, 3, 3, 1, 1), i));
  EXPECT_EQ(i, 3);
  // Relation id 0 sorts just before the stored link with relation id 1, so the full key is not
  // found but yields the same place as that link.
  EXPECT_FALSE(ZoekKoppeling(links, K(2, 3, 3, 1, 0), i));
  EXPECT_EQ(i, 3);

  std::vector<HuwelijkIndexEntry> rel(2);
  rel[0].relationId = 4;
  rel[1].relationId = 9;
  EXPECT_TRUE(ZoekHuwelijkEntry(rel, 9, i));
  EXPECT_EQ(i, 1);

  std::vector<MatchIndexEntry> match(3);
  // Match kind 255 stands before 1 here as well. A search that took 255 as the highest value would
  // look for it on the wrong side.
  match[0] = {5, 255, {}, 0};
  match[1] = {5, 1, {}, 1};
  match[2] = {6, 1, {}, 2};
  EXPECT_TRUE(ZoekMatchEntry(match, 5, 1, i));
  EXPECT_EQ(i, 1);
  EXPECT_TRUE(ZoekMatchEntry(match, 5, 255, i));
  EXPECT_EQ(i, 0);

  std::vector<ValueAddIndexEntry> va(4);
  va[0] = {5, 1, 255, {}, 0};
  va[1] = {5, 1, 0, {}, 1};
  va[2] = {5, 1, 2, {}, 2};
  va[3] = {6, 1, 0, {}, 3};
  EXPECT_TRUE(ZoekValueAddEntry(va, 5, 1, i));
  EXPECT_EQ(i, 0);
  // Match kind 1 is missing between 0 and 2, so the answer is place 2. Without a match kind, as in
  // the search above, the first entry of the person and kind counts, whatever its match kind.
  EXPECT_FALSE(ZoekValueAddEntry(va, 5, 1, 1, i));
  EXPECT_EQ(i, 2);
  EXPECT_TRUE(ZoekValueAddEntry(va, 5, 1, 0, i));
  EXPECT_EQ(i, 1);
}

// Indexes of 64 entries and more are searched from an interpolated place:
// the answers must be those of a plain binary search, however the keys lie.
TEST(RecordIndexes, SearchesOfLargeIndexesAnswerAsABinarySearch) {
  std::mt19937 rnd(11);
  // Makes n sorted keys of one shape. The uneven shapes mislead an estimate that assumes evenly
  // spread keys: in "one far" with 65 keys, 0 to 63 are followed by 0xFFFFFFF0, so a linear guess
  // for key 32 lands near place 0 instead of 32.
  const auto reeks = [&](const char* soort, size_t n) {
    std::vector<uint32_t> k(n);
    const std::string s = soort;
    for (size_t i = 0; i < n; ++i) {
      const auto x = static_cast<uint32_t>(i);
      if (s == "dense") k[i] = x + 1;
      if (s == "runs") k[i] = x / (1 + rnd() % 5) + 7;
      if (s == "clusters") k[i] = (x / 50) * 100000 + x % 50;
      if (s == "squares") k[i] = x * x;
      if (s == "equal") k[i] = 42;
      if (s == "extremes") k[i] = i < n / 3 ? 0 : 0xFFFFFFFFu;
      if (s == "random") k[i] = static_cast<uint32_t>(rnd());
      if (s == "one far") k[i] = i + 1 < n ? x : 0xFFFFFFF0u;
    }
    // The divisor in "runs" changes per key and "random" has no order at all, while both the
    // searches and lower_bound need sorted keys.
    std::sort(k.begin(), k.end());
    return k;
  };
  for (const char* soort :
       {"dense", "runs", "clusters", "squares", "equal", "extremes", "random", "one far"}) {
    for (const size_t n : {64, 65, 200, 3001}) {
      const std::vector<uint32_t> sleutels = reeks(soort, n);
      std::vector<IndexEntry> index;
      std::vector<Koppeling> links;
      std::vector<HuwelijkIndexEntry> rel;
      // All three indexes get the same keys in the same order, so one expected place serves every
      // search below.
      for (const uint32_t s : sleutels) {
        index.push_back({s, 0});
        links.push_back(K(s, 1, 1, 0, 1));
        rel.emplace_back().relationId = s;
      }
      std::vector<uint32_t> vragen = {0, 1, 2, 0xFFFFFFFEu, 0xFFFFFFFFu};
      for (const uint32_t s : sleutels) {
        // Asks for each key and its two neighbours, which hits the edges of runs and gaps. The
        // unsigned arithmetic wraps at the ends: one below 0 asks for 0xFFFFFFFF.
        for (const uint32_t d : {0u, 1u}) vragen.insert(vragen.end(), {s - d, s + d});
      }
      for (int i = 0; i < 200; ++i) vragen.push_back(static_cast<uint32_t>(rnd()) % (sleutels.back() + 2));
      for (const uint32_t v : vragen) {
        // lower_bound gives the first equal key or the insertion point, which is what the searches
        // promise. The size is tested before the key is read, as the place may lie past the end.
        const auto plek = std::lower_bound(sleutels.begin(), sleutels.end(), v) - sleutels.begin();
        const bool heeft = plek < static_cast<ptrdiff_t>(n) && sleutels[static_cast<size_t>(plek)] == v;
        int i = -1;
        EXPECT_EQ(ZoekIndexEntry(index, v, i), heeft) << soort << " " << n << " " << v;
        EXPECT_EQ(i, plek) << soort << " " << n << " " << v;
        EXPECT_EQ(ZoekKoppeling(links, v, i), heeft) << soort << " " << n << " " << v;
        EXPECT_EQ(i, plek) << soort << " " << n << " " << v;
        EXPECT_EQ(ZoekHuwelijkEntry(rel, v, i), heeft) << soort << " " << n << " " << v;
        EXPECT_EQ(i, plek) << soort << " " << n << " " << v;
      }
    }
  }
}

// The arrays the tree keeps, in blocks of uneven size after edits: the
// search finds what a binary search over all entries finds, and so do the
// key tables of a pass while no edit comes between.
TEST(RecordIndexes, SearchesOfBlockedArraysAnswerAsABinarySearch) {
  std::mt19937 rnd(5);
  std::vector<uint32_t> sleutels;
  // The division and multiplication run from left to right, so each key is even and at least 10: 7
  // with divisor 2 gives 3, then 6, then 16. Different divisors make runs of equal keys and gaps.
  for (uint32_t i = 0; i < 30000; ++i) sleutels.push_back(i / (1 + rnd() % 3) * 2 + 10);
  std::sort(sleutels.begin(), sleutels.end());
  IndexArray<IndexEntry> index;
  IndexArray<Koppeling> links;
  {
    std::vector<IndexEntry> e;
    std::vector<Koppeling> k;
    for (const uint32_t s : sleutels) {
      e.push_back({s, 0});
      k.push_back(K(s, 1, 1, 0, 1));
    }
    index.Assign(e);
    links.Assign(k);
  }
  // Erases and inserts leave blocks of many sizes.
  for (int i = 0; i < 6000; ++i) {
    const size_t p = rnd() % sleutels.size();
    if (i % 3 == 0) {
      // A key one above, after its equals: the order holds.
      const uint32_t s = sleutels[p] + 1;
      // The chosen place may lie inside a run of equal keys, so the new key goes after the whole
      // run: in 10, 10, 12 the key 11 lands at place 2. An offset is kept because the insert
      // invalidates iterators into the vector.
      const auto q = std::upper_bound(sleutels.begin(), sleutels.end(), sleutels[p]) - sleutels.begin();
      sleutels.insert(sleutels.begin() + q, s);
      index.insert(index.begin() + q, IndexEntry{s, 0});
      links.insert(links.begin() + q, K(s, 1, 1, 0, 1));
    } else {
      sleutels.erase(sleutels.begin() + static_cast<ptrdiff_t>(p));
      index.erase(index.begin() + static_cast<ptrdiff_t>(p));
      links.erase(links.begin() + static_cast<ptrdiff_t>(p));
    }
  }
  // Compares both arrays with the model as it is at the moment of the call. The label tells in a
  // failure message which round went wrong.
  const auto zoek = [&](const char* wanneer) {
    const uint32_t laatste = sleutels.back();
    std::vector<uint32_t> vragen = {0, 9, 10, 11, laatste, laatste + 1, 0xFFFFFFFFu};
    for (size_t i = 0; i < sleutels.size(); i += 97)
      vragen.insert(vragen.end(), {sleutels[i] - 1, sleutels[i], sleutels[i] + 1});
    for (int i = 0; i < 3000; ++i)
      vragen.push_back(static_cast<uint32_t>(rnd() % (sleutels.back() + 3)));
    for (const uint32_t v : vragen) {
      const auto plek = std::lower_bound(sleutels.begin(), sleutels.end(), v) - sleutels.begin();
      const auto eind = std::upper_bound(sleutels.begin(), sleutels.end(), v) - sleutels.begin();
      const bool heeft = plek < static_cast<ptrdiff_t>(sleutels.size()) &&
                         sleutels[static_cast<size_t>(plek)] == v;
      int i = -1;
      EXPECT_EQ(ZoekIndexEntry(index, v, i), heeft) << wanneer << " " << v;
      EXPECT_EQ(i, plek) << wanneer << " " << v;
      EXPECT_EQ(ZoekKoppeling(links, v, i), heeft) << wanneer << " " << v;
      EXPECT_EQ(i, plek) << wanneer << " " << v;
      // The run of one person must begin and end where the equal keys do. For a person without
      // links both ends fall on the insertion point, so the run is empty but still has a place.
      const relaties::KoppelingRun run = relaties::KoppelingenVan(links, v);
      EXPECT_EQ(run.begin() - links.begin(), plek) << wanneer << " " << v;
      EXPECT_EQ(run.end() - links.begin(), eind) << wanneer << " " << v;
    }
  };
  zoek("searched");
  // A pass over many persons reads the places from key tables, until an
  // edit drops them.
  ASSERT_TRUE(index.MaakSleutelTabel([](const IndexEntry& e) { return e.key; }));
  ASSERT_TRUE(links.MaakSleutelTabel([](const Koppeling& k) { return k.personA; }));
  // SIZE_MAX is the answer when no table is there. Without this check the next round could pass on
  // the ordinary search alone.
  EXPECT_NE(index.SleutelPlek(sleutels[0]), SIZE_MAX);
  zoek("from the tables");
  const size_t p = sleutels.size() / 2;
  const uint32_t s = sleutels[p] + 1;
  const auto q = std::upper_bound(sleutels.begin(), sleutels.end(), sleutels[p]) - sleutels.begin();
  sleutels.insert(sleutels.begin() + q, s);
  index.insert(index.begin() + q, IndexEntry{s, 0});
  links.insert(links.begin() + q, K(s, 1, 1, 0, 1));
  EXPECT_EQ(index.SleutelPlek(sleutels[0]), SIZE_MAX);
  zoek("after an insert");
  // Only the links get a new table, so the erase below meets one array with a table and one
  // without.
  ASSERT_TRUE(links.MaakSleutelTabel([](const Koppeling& k) { return k.personA; }));
  // Erasing the first entry moves all later ones down by one. Places read from a table that
  // outlived the edit would be one too high.
  sleutels.erase(sleutels.begin());
  links.erase(links.begin());
  index.erase(index.begin());
  zoek("after an erase");

  // Keys too far apart for a table of their range get none.
  IndexArray<IndexEntry> ver;
  ver.Assign({{1, 0}, {0xFFFFFFF0u, 1}});
  EXPECT_FALSE(ver.MaakSleutelTabel([](const IndexEntry& e) { return e.key; }));
  int i = -1;
  // The refused table does no harm to the lookup: the search still finds the far key at place 1.
  EXPECT_TRUE(ZoekIndexEntry(ver, 0xFFFFFFF0u, i));
  EXPECT_EQ(i, 1);
}

TEST(RecordIndexes, GroupDisplayOrder) {
  fixtures::Familie familie;
  Stamboom& b = familie.Boom();
  std::vector<GROEP> groepen(4);
  // Plain byte order would put "buren" after "Zeeland"; the expected order has it before, next to
  // "Buren".
  const char* namen[] = {"Zeeland", "buren", "Buren", "Amsterdam"};
  // Group ids after the fixture's groups 1-3.
  for (uint32_t i = 0; i < 4; ++i) {
    groepen[i].groupId = 11 + i;
    groepen[i].name = familie.Tekst(kPoolGroepnaam, namen[i]);
    groepen[i].recordNr = 10 + i;
  }
  // Group 12, "buren", gets three members and group 13, "Buren", gets one. Group 13 is expected
  // first although it was entered later, so keeping the entry order for names that differ only in
  // case is not enough.
  b.Groepen().Nieuw(12).Vervang({1, 2, 3});
  b.Groepen().Nieuw(13).Vervang({1});
  SortGroepen(b, groepen);
  std::vector<uint32_t> ids;
  for (const GROEP& g : groepen) ids.push_back(g.groupId);
  EXPECT_EQ(ids, (std::vector<uint32_t>{14, 13, 12, 11}));
  EXPECT_EQ(groepen[1].recordNr, 12u);  // whole records move
}

}  // namespace
