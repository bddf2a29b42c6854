/*
 * Exercises a growing table of named entries that keeps itself sorted by the bytes of the name.
 * The tests fill it from the static rows of kTagTabel or by hand, look a name up with Find and
 * pass the index on to GetItem. An index is good only until the next Add or Remove, since both can
 * shift entries. Refused adds, failed growth and the removal of absent names must leave the table
 * as it was.
 */
#include "records/symbol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/memory_pool.h"

namespace {

std::vector<std::string> Namen(const Symbol& tabel) {
  std::vector<std::string> namen;
  for (int32_t i = 0; i < tabel.Count(); ++i) namen.emplace_back(tabel.GetItem(i).naam);
  return namen;
}

void ExpectDefault(const Symbol::Item& item) {
  EXPECT_EQ(item.naam, "error");
  EXPECT_EQ(item.nummer, -1);
}

// As a template run fills it: room for the static rows and 20 more.
TEST(Symbol, FilledWithTheStaticRowsInAnyOrderHoldsThemAtTheirTableIndex) {
  // In table order each row lands at the end, in reverse each lands in front of all earlier ones;
  // both must give the same table.
  for (bool achterstevoren : {false, true}) {
    Symbol tabel(kTagAantal + 20);
    for (int i = 0; i < kTagAantal; ++i) {
      EXPECT_TRUE(tabel.Add(kTagTabel[achterstevoren ? kTagAantal - 1 - i : i]));
    }
    ASSERT_EQ(tabel.Count(), kTagAantal);
    EXPECT_EQ(tabel.Capacity(), kTagAantal + 20);
    for (int i = 0; i < kTagAantal; ++i) {
      const TagRij& rij = kTagTabel[i];
      ASSERT_EQ(tabel.Find(rij.Naam()), i) << rij.Naam();
      const Symbol::Item item = tabel.GetItem(i);
      EXPECT_EQ(item.naam, rij.Naam());
      EXPECT_EQ(item.nummer, rij.nummer);
      EXPECT_EQ(item.soort, rij.soort);
      EXPECT_EQ(item.vlaggen, rij.vlaggen);
    }
    EXPECT_EQ(tabel.Find("_surn"), -1);
    EXPECT_EQ(tabel.Find("_BURIPLAC2"), -1);  // Find itself is exact
    EXPECT_FALSE(tabel.Add(kTagTabel[ZoekTag("_SURN")]));
    EXPECT_FALSE(tabel.Add("_SURN", 999, 0, 0));
    EXPECT_EQ(tabel.Count(), kTagAantal);
    // Still 3 and not 999: a refused duplicate does not overwrite the entry it met.
    EXPECT_EQ(tabel.GetItem(tabel.Find("_SURN")).nummer, 3);
  }
}

TEST(Symbol, AnIndexOutsideTheTableGivesTheDefaultEntry) {
  Symbol leeg(4);
  for (int32_t index : {-1, 0, 1}) ExpectDefault(leeg.GetItem(index));
  EXPECT_EQ(leeg.Find(""), -1);

  Symbol tabel(4);
  ASSERT_TRUE(tabel.Add(kTagTabel[0]));
  ASSERT_TRUE(tabel.Add("_F", 527, 0, 0x08));
  EXPECT_EQ(tabel.GetItem(0).naam, "");
  EXPECT_EQ(tabel.GetItem(1).naam, "_F");
  // The table has room for 4 but holds 2, so 2 and 3 are outside as well: the count is the limit,
  // not the capacity.
  for (int32_t index : {-2, -1, 2, 3, INT32_MAX, INT32_MIN}) ExpectDefault(tabel.GetItem(index));
}

TEST(Symbol, NamesSortAsUnsignedCaseSensitiveBytesWithAPrefixFirst) {
  Symbol tabel(8);
  // As a signed char \xC9 would be negative and sort before "A"; as an unsigned byte it is 201 and
  // comes last, after \x7F at 127.
  for (const char* naam : {"_a", "_\xC9T", "_AB", "_Z", "_A", "", "[&", "_\x7F"}) {
    EXPECT_TRUE(tabel.Add(naam, 527, 0, 0x08)) << naam;
  }
  EXPECT_EQ(Namen(tabel),
            (std::vector<std::string>{"", "[&", "_A", "_AB", "_Z", "_a", "_\x7F", "_\xC9T"}));
  EXPECT_EQ(tabel.Find("_\xC9T"), 7);
  EXPECT_EQ(tabel.Find("_\xC9"), -1);
  EXPECT_EQ(tabel.Find("_z"), -1);
}

TEST(Symbol, CopiedNamesStayValidWhileTheTableGrows) {
  Symbol tabel(2);
  std::string naam = "_EERSTE";
  ASSERT_TRUE(tabel.Add(naam, 527, 0, 0x08));
  naam = "_ANDERS";  // the table holds a copy
  const std::string_view eerste = tabel.GetItem(0).naam;
  // The table starts at 2 with one entry in it and doubles when an Add finds it full: the third
  // entry (i = 1) makes it 4, the fifth 8, the ninth 16.
  const int32_t capaciteit[] = {2, 4, 4, 8, 8, 8, 8, 16};
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(tabel.Add("_F" + std::to_string(i), 527, i, 0x08));
    EXPECT_EQ(tabel.Capacity(), capaciteit[i]) << i;
  }
  EXPECT_EQ(tabel.Count(), 9);
  // The view was taken before three growths, so the bytes of a name must not move with the
  // entries.
  EXPECT_EQ(eerste, "_EERSTE");
  EXPECT_EQ(tabel.Find("_EERSTE"), 0);
  for (int i = 0; i < 8; ++i) {
    const Symbol::Item item = tabel.GetItem(tabel.Find("_F" + std::to_string(i)));
    EXPECT_EQ(item.soort, i);
    EXPECT_EQ(item.nummer, 527);
  }
}

TEST(Symbol, ATableWithoutRoomStillGrows) {
  // A negative capacity counts as 0. Doubling 0 would stay 0, so growth from nothing needs a step
  // of its own.
  for (int32_t capaciteit : {0, -5}) {
    Symbol tabel(capaciteit);
    EXPECT_EQ(tabel.Capacity(), 0);
    ASSERT_TRUE(tabel.Add(kTagTabel[5]));
    ASSERT_TRUE(tabel.Add(kTagTabel[3]));
    EXPECT_EQ(tabel.Capacity(), 2);
    EXPECT_EQ(Namen(tabel), (std::vector<std::string>{std::string(kTagTabel[3].Naam()),
                                                      std::string(kTagTabel[5].Naam())}));
  }
}

// A full table of 32 entries needs a heap block of 1024 bytes to grow.
TEST(Symbol, AFailedGrowthLeavesTheTableAsItWas) {
  Symbol tabel(32);
  for (int i = 0; i < 32; ++i) ASSERT_TRUE(tabel.Add(kTagTabel[i]));
  // The call names no table, so the setting is not bound to this one; it is made again before the
  // second Add and put back to 0 before the Add that must grow.
  PoolFailHeapAllocations(1);
  EXPECT_FALSE(tabel.Add(kTagTabel[40]));
  PoolFailHeapAllocations(1);
  EXPECT_FALSE(tabel.Add("_F", 527, 0, 0x08));
  PoolFailHeapAllocations(0);
  EXPECT_EQ(tabel.Count(), 32);
  EXPECT_EQ(tabel.Capacity(), 32);
  EXPECT_EQ(tabel.Find(kTagTabel[40].Naam()), -1);
  EXPECT_EQ(tabel.Find("_F"), -1);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(tabel.Find(kTagTabel[i].Naam()), i);

  EXPECT_TRUE(tabel.Add("_F", 527, 0, 0x08));
  EXPECT_EQ(tabel.Capacity(), 64);
  EXPECT_EQ(tabel.GetItem(tabel.Find("_F")).naam, "_F");
}

TEST(Symbol, RemoveMovesTheLaterEntriesDown) {
  Symbol tabel(8);
  for (const char* naam : {"_A", "_B", "_C", "_D"}) ASSERT_TRUE(tabel.Add(naam, 527, 0, 0x08));
  ASSERT_TRUE(tabel.Add(kTagTabel[0]));

  tabel.Remove("_B");
  EXPECT_EQ(Namen(tabel), (std::vector<std::string>{"", "_A", "_C", "_D"}));
  EXPECT_EQ(tabel.Find("_C"), 2);
  EXPECT_EQ(tabel.Find("_B"), -1);

  for (const char* afwezig : {"_B", "_", "_DD", "_c"}) tabel.Remove(afwezig);
  EXPECT_EQ(Namen(tabel), (std::vector<std::string>{"", "_A", "_C", "_D"}));

  tabel.Remove("_D");
  tabel.Remove("");
  EXPECT_EQ(Namen(tabel), (std::vector<std::string>{"_A", "_C"}));
  ExpectDefault(tabel.GetItem(2));

  EXPECT_TRUE(tabel.Add("_B", 1, 2, 3));
  const Symbol::Item item = tabel.GetItem(tabel.Find("_B"));
  EXPECT_EQ(tabel.Find("_B"), 1);
  EXPECT_EQ(item.nummer, 1);
  EXPECT_EQ(item.soort, 2);
  EXPECT_EQ(item.vlaggen, 3);
}

TEST(Symbol, ANameWithAZeroByteIsRefused) {
  Symbol tabel(4);
  // The length of 4 is given because a plain literal would end at the zero byte and reach Add as
  // "_A".
  EXPECT_FALSE(tabel.Add(std::string("_A\0B", 4), 527, 0, 0x08));
  EXPECT_EQ(tabel.Count(), 0);
  EXPECT_TRUE(tabel.Add("_A", 527, 0, 0x08));
}

}  // namespace
