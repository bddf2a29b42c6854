/*
 * Checks the path that AscentList climbs from a person to the ancestor with a given number, where
 * the father of number n is 2n and the mother 2n + 1. Each list is flattened by Stappen into plain
 * Stap values, so that a whole path is compared at once and printed readably on failure. The tests
 * share the family of the fixture, built anew for each test, so a changed link quality does not
 * reach the others.
 */
#include "kinship/ascent_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "fixtures/familie.h"

namespace {

using fixtures::Familie;

struct Stap {
  uint32_t persoon;
  uint64_t kwartier;
  uint32_t icoon;
  bool operator==(const Stap&) const = default;
};

std::vector<Stap> Stappen(const AscentList& lijst) {
  std::vector<Stap> s;
  for (size_t i = 0; i < lijst.Count(); ++i) {
    s.push_back({lijst[i].persoon, lijst[i].kwartier, lijst[i].icoon});
  }
  return s;
}

// Found by the test library through the argument's type, so it has to stay in the same namespace
// as Stap.
void PrintTo(const Stap& s, std::ostream* os) {
  *os << "{" << s.persoon << ", " << s.kwartier << ", " << s.icoon << "}";
}

TEST(AscentList, ClimbsByTheBitsOfTheAncestorNumberAndEndsWhereNoParentIsRecorded) {
  Familie f;
  Stamboom* boom = &f.Boom();
  // Tom's father's father, mother's father and mother's mother.
  EXPECT_EQ(
      Stappen(AscentList(boom, Familie::kTom, 4)),
      (std::vector<Stap>{{Familie::kTom, 1, 0}, {Familie::kPieter, 2, 0}, {Familie::kJan, 4, 0}}));
  // 6 is 110 in binary: after the leading 1, the bit 1 goes to the mother (3) and the bit 0 to her
  // father (6).
  EXPECT_EQ(
      Stappen(AscentList(boom, Familie::kTom, 6)),
      (std::vector<Stap>{{Familie::kTom, 1, 0}, {Familie::kEls, 3, 0}, {Familie::kKees, 6, 0}}));
  EXPECT_EQ(
      Stappen(AscentList(boom, Familie::kTom, 7)),
      (std::vector<Stap>{{Familie::kTom, 1, 0}, {Familie::kEls, 3, 0}, {Familie::kAnna, 7, 0}}));
  EXPECT_EQ(Stappen(AscentList(boom, Familie::kTom, 1)),
            (std::vector<Stap>{{Familie::kTom, 1, 0}}));
  // Daan's mother is his adoptive mother: no biological line goes through her.
  EXPECT_EQ(Stappen(AscentList(boom, Familie::kDaan, 3)),
            (std::vector<Stap>{{Familie::kDaan, 1, 0}}));
  // Beyond the recorded grandparents the path stops at the last one found.
  EXPECT_EQ(
      Stappen(AscentList(boom, Familie::kTom, 8)),
      (std::vector<Stap>{{Familie::kTom, 1, 0}, {Familie::kPieter, 2, 0}, {Familie::kJan, 4, 0}}));
}

TEST(AscentList, CarriesTheWeakestLinkQualityOfThePathSoFar) {
  Familie f;
  Stamboom& boom = f.Boom();
  Koppeling link = boom.GetKoppelingTussen(Familie::kEls, Familie::kKees, kOuder);
  // Makes sure that the link found is the one from Els to Kees before its quality is changed.
  ASSERT_EQ(link.personB, Familie::kKees);
  link.quality = 2;
  ASSERT_TRUE(boom.SetKoppelingKwaliteit(link));
  // The quality shows from the step the link leads to: Els, reached before it, keeps 0 and Kees
  // gets 2.
  EXPECT_EQ(
      Stappen(AscentList(&boom, Familie::kTom, 6)),
      (std::vector<Stap>{{Familie::kTom, 1, 0}, {Familie::kEls, 3, 0}, {Familie::kKees, 6, 2}}));
}

TEST(AscentList, IsEmptyWithoutATreeOrAPersonAndCanBeCopied) {
  Familie f;
  EXPECT_TRUE(AscentList().Leeg());
  EXPECT_TRUE(AscentList(nullptr, Familie::kTom, 4).Leeg());
  EXPECT_TRUE(AscentList(&f.Boom(), 0, 4).Leeg());
  // The copy is made by assignment over an existing list; assigning an empty list afterwards must
  // leave no old steps behind.
  AscentList a(&f.Boom(), Familie::kTom, 4);
  AscentList b;
  b = a;
  EXPECT_EQ(Stappen(b), Stappen(a));
  b = AscentList();
  EXPECT_TRUE(b.Leeg());
}

}  // namespace
