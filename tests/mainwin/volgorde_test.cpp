// The manual orders of partners and children on the family fixture.
#include "mainwin/volgorde.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/vraag.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "model/stamboom.h"
#include "records/codes.h"

using fixtures::Familie;
using volgorde::Zet;

namespace {

// The values stay in the order of the rows as they were before the move, so a move shows as
// changed numbers and not as moved elements. For row 2 of 1, 2, 3, 4 going to the top, that row
// gets 1, the two rows above it go from 1 and 2 to 2 and 3, and the 4 below is left alone.
TEST(PartnerWaarden, MovesGiveTheValuesOfTheRules) {
  struct Geval {
    const char* naam;
    std::vector<uint32_t> voor;
    // Counts from 0; the last case passes -1 for no selected row, which must leave the values as
    // they are.
    int rij;
    Zet zet;
    std::vector<uint32_t> na;
  };
  // In the case with gaps, row 1 of 4, 7, 9 goes to the bottom: the row after it takes over the 7
  // and the moved row gets 8, the next number up, while the 4 above keeps its value.
  const Geval gevallen[] = {
      {"top of the third of four", {1, 2, 3, 4}, 2, Zet::Bovenaan, {2, 3, 1, 4}},
      {"top of the first", {1, 2, 3}, 0, Zet::Bovenaan, {1, 2, 3}},
      {"bottom of the first of three", {1, 2, 3}, 0, Zet::Onderaan, {3, 1, 2}},
      {"bottom of the middle, gaps kept", {4, 7, 9}, 1, Zet::Onderaan, {4, 8, 7}},
      {"up from the third", {1, 2, 3}, 2, Zet::NaarBoven, {1, 3, 2}},
      {"up from the first", {1, 2, 3}, 0, Zet::NaarBoven, {1, 2, 3}},
      {"down from the first", {1, 2, 3}, 0, Zet::NaarOnderen, {2, 1, 3}},
      {"down from the last", {1, 2, 3}, 2, Zet::NaarOnderen, {1, 2, 3}},
      {"no partners", {}, 0, Zet::Onderaan, {}},
      {"no row", {1, 2}, -1, Zet::Bovenaan, {1, 2}},
  };
  for (const Geval& g : gevallen) {
    EXPECT_EQ(volgorde::PartnerWaarden(g.voor, g.rij, g.zet), g.na) << g.naam;
  }
}

// Moving is offered only in manual order and only where there is a row to swap with. Of three
// partners the first can only go down, the last only up and the middle one both ways; with one
// partner or none both items are off, even in manual order.
TEST(PartnerWaarden, MenuItemsOnlyInManualOrder) {
  struct Geval {
    bool handmatig;
    int n, r;
    bool omhoog, omlaag;
  };
  const Geval gevallen[] = {
      {false, 3, 1, false, false}, {true, 3, 1, true, true},   {true, 3, 0, false, true},
      {true, 3, 2, true, false},   {true, 0, 0, false, false}, {true, 1, 0, false, false},
  };
  for (const Geval& g : gevallen) {
    const volgorde::PartnerMenuStaat s = volgorde::PartnerMenu(g.handmatig, g.n, g.r);
    // The cases have no name, so the three inputs are printed to tell which one failed.
    EXPECT_EQ(s.omhoog, g.omhoog) << g.handmatig << " " << g.n << " " << g.r;
    EXPECT_EQ(s.omlaag, g.omlaag) << g.handmatig << " " << g.n << " " << g.r;
  }
}

class VolgordeTest : public ::testing::Test {
 protected:
  // The body runs when the members exist already, so the pointer that is handed over refers to a
  // live handler.
  VolgordeTest() { SetUserInterface(&vraag); }
  // The handler dies with the fixture, so the global pointer is cleared first.
  ~VolgordeTest() override { SetUserInterface(nullptr); }
  // Each call builds a new object on the same tree. A test uses that to see what was stored
  // instead of what an earlier object still holds in memory.
  std::unique_ptr<PersonComplete> Bekijk(uint32_t id) {
    return std::make_unique<PersonComplete>(&f.Boom(), id, true);
  }
  // Reduces a list of partners or children to the ids in their listed order, so that two orders
  // can be compared directly.
  static std::vector<uint32_t> Ids(const PERSOON_RELATIE& lijst) {
    std::vector<uint32_t> ids;
    for (const PEREL& e : lijst) ids.push_back(e.persoon.persoon.id);
    return ids;
  }
  // Two more partners for Pieter, so that he has four.
  void VierPartners() {
    f.Koppel(Familie::kPieter, Familie::kTruus, kPartner, 90);
    f.Koppel(Familie::kPieter, Familie::kGreet, kPartner, 91);
    // The indexes are written once, after both links, and before a test loads Pieter.
    f.SchrijfIndexen();
  }

  // GoogleTest makes a new fixture object for each test, so an order changed in one test does not
  // reach the next.
  Familie f;
  NepVraagHandler vraag;
};

TEST_F(VolgordeTest, TopOnTheThirdOfFourPartnersIsStoredAndListed) {
  VierPartners();
  auto pieter = Bekijk(Familie::kPieter);
  volgorde::PartnersHandmatig(*pieter);
  pieter->Load(false);
  // Read after the switch to manual and a reload, so these are the rows that the index given to
  // VerplaatsPartner counts in.
  const std::vector<uint32_t> voor = Ids(pieter->partners);
  ASSERT_EQ(voor.size(), 4u);
  EXPECT_TRUE(volgorde::VerplaatsPartner(*pieter, 2, Zet::Bovenaan));
  std::vector<uint32_t> waarden;
  // Follows the old row order, so each value lines up with its id in voor: the old third row is
  // expected to hold 1.
  for (uint32_t id : voor) {
    waarden.push_back(f.Boom().GetKoppelingTussen(Familie::kPieter, id, kPartner).position);
  }
  EXPECT_EQ(waarden, (std::vector<uint32_t>{2, 3, 1, 4}));
  pieter->Load(false);
  // Sorting by the values 2, 3, 1, 4 puts the old rows 2, 0, 1, 3 in that order.
  EXPECT_EQ(Ids(pieter->partners), (std::vector<uint32_t>{voor[2], voor[0], voor[1], voor[3]}));
  // The partner's own link back is untouched: each keeps an order of its own.
  EXPECT_EQ(f.Boom().GetKoppelingTussen(voor[2], Familie::kPieter, kPartner).position, 0u);
  // The reload made the moved partner row 0, so the same move has nothing left to change and
  // returns false.
  EXPECT_FALSE(volgorde::VerplaatsPartner(*pieter, 0, Zet::Bovenaan)) << "already on top";
}

TEST_F(VolgordeTest, BottomOnTheFirstOfThreePartners) {
  f.Koppel(Familie::kPieter, Familie::kTruus, kPartner, 90);
  // Without the helper for four partners, this test has to write the indexes itself after adding
  // its link.
  f.SchrijfIndexen();
  auto pieter = Bekijk(Familie::kPieter);
  volgorde::PartnersHandmatig(*pieter);
  pieter->Load(false);
  const std::vector<uint32_t> voor = Ids(pieter->partners);
  ASSERT_EQ(voor.size(), 3u);
  // The first row moves below the other two, which each go up one place and keep their order
  // between them.
  EXPECT_TRUE(volgorde::VerplaatsPartner(*pieter, 0, Zet::Onderaan));
  pieter->Load(false);
  EXPECT_EQ(Ids(pieter->partners), (std::vector<uint32_t>{voor[1], voor[2], voor[0]}));
  volgorde::PartnersAutomatisch(*pieter);
  // No reload comes in between: the object that was passed in must itself show that manual order
  // is off.
  EXPECT_FALSE(pieter->AccessVlag(false, "_RELASORT", false));
}

TEST_F(VolgordeTest, ManualChildOrderIsTheOrderOfInternalNumbers) {
  auto pieter = Bekijk(Familie::kPieter);
  // The order before the switch is kept, because the last part of the test expects it back.
  const std::vector<uint32_t> datum = Ids(pieter->kinderen);
  std::vector<uint32_t> gesorteerd = datum;
  std::sort(gesorteerd.begin(), gesorteerd.end());
  // If both orders were equal, the checks below would pass even when the switch did nothing.
  ASSERT_NE(datum, gesorteerd) << "the fixture's date order must differ from the id order";
  volgorde::KinderenHandmatig(*pieter);
  pieter->Load(false);
  EXPECT_EQ(Ids(pieter->kinderen), gesorteerd);
  // One up swaps with the child above in that order.
  EXPECT_EQ(volgorde::VerplaatsKind(*pieter, 2, Zet::NaarBoven), 1);
  // The expected list gets the same swap by hand. VerplaatsKind returns the row where the child
  // ends up, here 1 for a child that came from row 2.
  std::swap(gesorteerd[1], gesorteerd[2]);
  // The list is read without a Load after the move, so VerplaatsKind has to leave the children of
  // the passed object in the new order.
  EXPECT_EQ(Ids(pieter->kinderen), gesorteerd);
  // A refused move returns the row that was passed in, and the list stays as it was.
  EXPECT_EQ(volgorde::VerplaatsKind(*pieter, 0, Zet::NaarBoven), 0) << "refused at the top";
  EXPECT_EQ(Ids(pieter->kinderen), gesorteerd);
  // To the top and to the bottom.
  const uint32_t vierde = gesorteerd[3];
  EXPECT_EQ(volgorde::VerplaatsKind(*pieter, 3, Zet::Bovenaan), 0);
  EXPECT_EQ(pieter->kinderen[0].persoon.persoon.id, vierde);
  const int laatste = static_cast<int>(gesorteerd.size()) - 1;
  // Row 0 is the child that just went to the top, so the same child is followed all the way to the
  // bottom.
  EXPECT_EQ(volgorde::VerplaatsKind(*pieter, 0, Zet::Onderaan), laatste);
  EXPECT_EQ(pieter->kinderen.back().persoon.persoon.id, vierde);
  // Automatic again, for Pieter and the other parents.
  volgorde::KinderenAutomatisch(*pieter);
  pieter->Load(false);
  // The moves in manual order must not have lost anything that the automatic order needs.
  EXPECT_EQ(Ids(pieter->kinderen), datum);
  // Els is loaded afresh, so this reads what the call on Pieter stored for her.
  EXPECT_FALSE(Bekijk(Familie::kEls)->AccessVlag(false, "_CHILSORT", false));
}

TEST_F(VolgordeTest, MovingAChildChangesTheOtherParentsOrderToo) {
  auto pieter = Bekijk(Familie::kPieter);
  volgorde::KinderenHandmatig(*pieter);
  pieter->Load(false);
  // The first two of Pieter's manual list are Tom and Lisa, both Els's.
  ASSERT_EQ(Ids(pieter->kinderen)[0], Familie::kTom);
  ASSERT_EQ(Ids(pieter->kinderen)[1], Familie::kLisa);
  // Swaps Tom and Lisa in Pieter's list; Els is only loaded afterwards, so the change must come
  // from the tree.
  volgorde::VerplaatsKind(*pieter, 0, Zet::NaarOnderen);
  auto els = Bekijk(Familie::kEls);
  EXPECT_TRUE(els->AccessVlag(false, "_CHILSORT", false));
  // Els's rows need not match Pieter's, so only the places of Tom and Lisa relative to each other
  // are compared.
  const std::vector<uint32_t> bijEls = Ids(els->kinderen);
  const auto tom = std::find(bijEls.begin(), bijEls.end(), Familie::kTom);
  const auto lisa = std::find(bijEls.begin(), bijEls.end(), Familie::kLisa);
  // Both must be found first: an end iterator would make the comparison below say nothing about
  // the order.
  ASSERT_NE(tom, bijEls.end());
  ASSERT_NE(lisa, bijEls.end());
  EXPECT_LT(lisa, tom);
  EXPECT_EQ(f.Boom().GetKoppelingTussen(Familie::kEls, Familie::kTom, kKind).position,
            f.Boom().GetKoppelingTussen(Familie::kPieter, Familie::kTom, kKind).position);
}

TEST_F(VolgordeTest, ShiftDownSwitchesToManualAndFollowsTheChild) {
  auto pieter = Bekijk(Familie::kPieter);
  ASSERT_FALSE(pieter->AccessVlag(false, "_CHILSORT", false));
  // The id is kept because the row number loses its meaning once the switch to manual order
  // rearranges the list.
  const uint32_t eerste = pieter->kinderen[0].persoon.persoon.id;
  // The switch can put the child on another row before the step down, so the test doesn't assume
  // row 1 but looks up the child at the row returned.
  const int rij = volgorde::ShiftPijlKind(*pieter, 0, 1);
  EXPECT_TRUE(pieter->AccessVlag(false, "_CHILSORT", false));
  ASSERT_GE(rij, 0);
  EXPECT_EQ(pieter->kinderen[static_cast<size_t>(rij)].persoon.persoon.id, eerste);
  // The child went one place down from where the manual order put it.
  auto opnieuw = Bekijk(Familie::kPieter);
  // A new object reads the same order from the tree, so the move was stored and not just made in
  // memory.
  EXPECT_EQ(Ids(opnieuw->kinderen), Ids(pieter->kinderen));
  // Without a selected row or without children there is nothing to follow, and the result is -1.
  EXPECT_EQ(volgorde::ShiftPijlKind(*pieter, -1, 1), -1);
  EXPECT_EQ(volgorde::ShiftPijlKind(*Bekijk(Familie::kTom), 0, 1), -1) << "no children";
}

}  // namespace
