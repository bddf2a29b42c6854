// The relatives set of the main window: ids in order of addition, one record
// per id, the empty record beyond the list.
#include "model/obj_personen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

PERSOON_REC Rec(uint32_t id, const std::string& tekst = "") {
  PERSOON_REC p;
  p.persoon.id = id;
  p.verwantschapTekst = tekst;
  return p;
}

TEST(ObjPersonen, KeepsTheOrderOfAdditionAndOneRecordPerId) {
  objPersonen set;
  set.Add(Rec(7, "vader"));
  set.Add(Rec(3, "moeder"));
  set.Add(Rec(9, "zus"));
  // Added again: the place stays, the record is the new one.
  set.Add(Rec(7, "[adoptie] vader"));
  set.Add(Rec(0, "niemand"));

  EXPECT_EQ(set.Ids(), (std::vector<uint32_t>{7, 3, 9}));
  EXPECT_EQ(set.Count(), 3u);
  EXPECT_EQ(set.Get(0).verwantschapTekst, "[adoptie] vader");
  EXPECT_EQ(set.Get(2).persoon.id, 9u);
  EXPECT_EQ(set.GetPersoon(3).verwantschapTekst, "moeder");
  EXPECT_TRUE(set.Bevat(9));
  EXPECT_FALSE(set.Bevat(0));
  EXPECT_FALSE(set.Bevat(4));
}

TEST(ObjPersonen, APlaceBeyondTheListOrAnotherIdGivesTheEmptyRecord) {
  objPersonen set;
  EXPECT_EQ(set.Get(0).persoon.id, 0u);
  set.Add(Rec(5, "broer"));
  for (const PERSOON_REC* p : {&set.Get(1), &set.Get(1000), &set.GetPersoon(6)}) {
    EXPECT_EQ(p->persoon.id, 0u);
    EXPECT_EQ(p->persoon.sex, 2);
    EXPECT_EQ(p->verwantschapTekst, "");
  }
  set.Clear();
  EXPECT_EQ(set.Count(), 0u);
  EXPECT_FALSE(set.Bevat(5));
  EXPECT_EQ(set.Get(0).persoon.id, 0u);
}

TEST(ObjPersonen, SortsTheListAndRemovesFromListAndMapAlike) {
  objPersonen set;
  for (uint32_t id : {5u, 4u, 7u, 8u, 2u}) set.Add(Rec(id, id % 2 ? "aangetrouwd" : "bloed"));
  // Even ids first; equal ones keep their order of addition.
  set.Sort([](uint32_t a, uint32_t b) { return a % 2 == 0 && b % 2 != 0; });
  EXPECT_EQ(set.Ids(), (std::vector<uint32_t>{4, 8, 2, 5, 7}));
  set.Sort([](uint32_t a, uint32_t b) { return a < b; });
  EXPECT_EQ(set.Ids(), (std::vector<uint32_t>{2, 4, 5, 7, 8}));

  set.RemoveIf([](const PERSOON_REC& p) { return p.verwantschapTekst == "aangetrouwd"; });
  EXPECT_EQ(set.Ids(), (std::vector<uint32_t>{2, 4, 8}));
  EXPECT_FALSE(set.Bevat(5));
  EXPECT_EQ(set.GetPersoon(7).persoon.id, 0u);
  EXPECT_EQ(set.Get(2).persoon.id, 8u);
  EXPECT_EQ(set.GetPersoon(4).verwantschapTekst, "bloed");
}

}  // namespace
