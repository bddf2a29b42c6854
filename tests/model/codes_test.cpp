// Code tables and the text-pool table of a tree.
#include "records/codes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "records/text_pools.h"

namespace {

// Kinds 1, 4, 5 and 6 are their own mirror, 2 and 3 swap, and 7 to 12 pair with 13 to 18 at a
// distance of six, so 9 gives 15 and 15 gives 9.
TEST(Codes, EveryLinkKindMirrorsAndMirrorsBack) {
  const std::pair<int, int> cases[] = {{1, 1},  {2, 3},  {3, 2},  {4, 4},   {5, 5},   {6, 6},
                                       {7, 13}, {8, 14}, {9, 15}, {10, 16}, {11, 17}, {12, 18},
                                       {13, 7}, {14, 8}, {15, 9}, {16, 10}, {17, 11}, {18, 12}};
  for (auto [soort, spiegel] : cases) {
    // Checking both directions per row makes a one-sided change to the mapping fail, even where
    // the row for the other kind was changed along with it.
    EXPECT_EQ(SpiegelSoort(soort), spiegel) << soort;
    EXPECT_EQ(SpiegelSoort(spiegel), soort) << soort;
  }
}

TEST(Codes, WordsOfTheCodeTables) {
  EXPECT_EQ(BegrafenissoortTekst(2), "ter beschikking aan de wetenschap gesteld");
  EXPECT_EQ(BegrafenissoortTekst(4), "onbekend");
  // A code past the end of the table and a negative one both give an empty text. That differs from
  // a code that does mean unknown, such as 4 here or relation form 5, which has words of its own.
  EXPECT_EQ(BegrafenissoortTekst(5), "");
  EXPECT_EQ(BegrafenissoortTekst(-1), "");
  EXPECT_EQ(RelatievormNaam(3), "overig");
  EXPECT_EQ(RelatievormNaam(5), "onbekende relatievorm");
  EXPECT_EQ(RelatievormNaam(6), "");
  EXPECT_EQ(OuderSoortTekst(0), "");
  EXPECT_EQ(OuderSoortTekst(3), "[stief]");
  EXPECT_EQ(KoppelingKwaliteitTekst(3), "Onbetrouwbaar");
  EXPECT_EQ(KoppelingKwaliteitTekst(4), "");
}

// Types 1 and 2 keep their value at offsets of their own, 52 and 56; the other known types share
// offset 40 and differ only in the pool. A category has no fixed name, because its name is the
// text its value points to. Unknown types give pool -1, since 0 is a valid pool number.
TEST(Codes, FactValueLivesInThePoolOfItsType) {
  struct Case {
    int soort, offset, pool;
    std::string naam;
  };
  const Case cases[] = {{0, 40, kPoolStraat, "Adres"},
                        {1, 52, kPoolBeroep, "Beroep"},
                        {2, 56, kPoolReligie, "Religie"},
                        {3, 40, kPoolCategorie, ""},
                        {4, 40, kPoolFunctie, "Functie"},
                        {5, 40, kPoolHeerlijkheid, "Heerlijkheid"},
                        {6, 40, kPoolOnderscheiding, "Onderscheiding"},
                        {7, 40, kPoolOpleiding, "Opleiding"},
                        {8, 40, kPoolPredikaat, "Predikaat"},
                        {9, 40, kPoolTitel, "Titel"},
                        {10, 40, kPoolVermeld, "Vermelding"},
                        {11, 0, -1, ""},
                        {-1, 0, -1, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(FeitWaardeVan(c.soort).offset, c.offset) << c.soort;
    EXPECT_EQ(FeitWaardeVan(c.soort).pool, c.pool) << c.soort;
    EXPECT_EQ(FeitNaam(c.soort), c.naam) << c.soort;
  }
}

TEST(TextPools, TableCoversEveryPoolOnce) {
  // Sets drop duplicates, so 26 distinct numbers with lowest 0 and highest 25 can only be the full
  // range without a gap.
  std::set<std::string> suffixes;
  std::set<int> nummers;
  for (size_t slot = 0; slot < kPools.size(); ++slot) {
    suffixes.insert(kPools[slot].suffix);
    nummers.insert(kPools[slot].nummer);
    EXPECT_EQ(PoolSlot(kPools[slot].nummer), slot);
  }
  EXPECT_EQ(suffixes.size(), 26u);
  EXPECT_EQ(nummers.size(), 26u);
  EXPECT_EQ(*nummers.begin(), 0);
  EXPECT_EQ(*nummers.rbegin(), 25);
  // An unknown number gives the slot count, one past the last slot, so the result must be compared
  // with kAantalPools before it indexes kPools.
  EXPECT_EQ(PoolSlot(26), kAantalPools);
  EXPECT_STREQ(kPools[kSlotAantekening].suffix, "_aa");
  EXPECT_STREQ(kPools[kSlotGroepnaam].suffix, "_gt");
  EXPECT_STREQ(kPools[kSlotAantekening].label, "");
}

TEST(TextPools, CaseRules) {
  // Opened by the tree: surnames and name prefixes case-sensitive, the rest not.
  for (const auto& p : kPools) {
    const bool want = p.nummer == kPoolAchternaam || p.nummer == kPoolVoorvoegsel;
    EXPECT_EQ(p.hoofdlettergevoelig, want) << p.suffix;
  }
  // An empty pool: surnames start case-insensitive, prefixes case-sensitive.
  EXPECT_FALSE(StandaardHoofdlettergevoelig(kPoolAchternaam));
  EXPECT_TRUE(StandaardHoofdlettergevoelig(kPoolVoorvoegsel));
  EXPECT_FALSE(StandaardHoofdlettergevoelig(kPoolPlaats));
  EXPECT_FALSE(StandaardHoofdlettergevoelig(99));
}

}  // namespace
