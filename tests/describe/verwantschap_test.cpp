// Kinship words between two persons, and the ancestor and generation numbers
// of a reference person: pedigree collapse, step links, a chain of 100,000
// generations and parent links that run in a circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixtures/familie.h"
#include "model/personen.h"
#include "model/record_indexes.h"
#include "model/stamboom.h"
#include "records/codes.h"

namespace {

using fixtures::Familie;
using F = Familie;

PERSOON_REC Lees(Familie& f, uint32_t id) { return f.Index().GetPersoon(id); }

int64_t Nummer(Familie& f, uint32_t id) {
  const PERSOON* p = f.Index().FindPersoon(id);
  return p ? f.Index().Kopie(*p).kwartiernummer : 0;
}

// --- Ancestor and generation numbers -----------------------------------------

// Persons 200 to 207 above a reference person 200: 206 is both the father's
// father's father (8) and the mother's father's father (12).
class Stamverlies : public ::testing::Test {
 protected:
  enum : uint32_t { kRef = 200, kV, kM, kVV, kMV, kVM, kA, kAV };
  void SetUp() override {
    for (uint32_t id = kRef; id <= kAV; ++id) {
      f.VoegToe(f.Persoon(id, "", "Stam", id == kM || id == kVM ? kVrouw : kMan));
    }
    f.Index().Sort(true);
    f.Koppel(kRef, kV, kOuder, 0);
    f.Koppel(kRef, kM, kOuder, 0);
    f.Koppel(kV, kVV, kOuder, 0);
    f.Koppel(kV, kVM, kOuder, 0);
    f.Koppel(kM, kMV, kOuder, 0);
    f.Koppel(kVV, kA, kOuder, 0);
    f.Koppel(kMV, kA, kOuder, 0);
    f.Koppel(kA, kAV, kOuder, 0);
  }
  Familie f;
};

TEST_F(Stamverlies, AnAncestorOnTwoLinesKeepsTheLowestNumber) {
  Stamboom& b = f.Boom();
  EXPECT_TRUE(b.SetKwartierNummers(Lees(f, kRef), -1));
  EXPECT_EQ(Nummer(f, kA), -8);
  EXPECT_EQ(Nummer(f, kAV), -16);
  EXPECT_EQ(Nummer(f, kVM), -5);
  EXPECT_EQ(Nummer(f, kMV), -6);
  // Offered -12 again, it is left alone.
  EXPECT_FALSE(b.SetKwartierNummers(Lees(f, kA), -12));
  EXPECT_EQ(Nummer(f, kA), -8);
}

TEST_F(Stamverlies, TheLowestNumberWinsWhicheverLineComesFirst) {
  Stamboom& b = f.Boom();
  // The mother's line first: 206 becomes 12, its father 24.
  EXPECT_TRUE(b.SetKwartierNummers(Lees(f, kMV), -6));
  EXPECT_EQ(Nummer(f, kA), -12);
  EXPECT_EQ(Nummer(f, kAV), -24);
  EXPECT_TRUE(b.SetKwartierNummers(Lees(f, kRef), -1));
  EXPECT_EQ(Nummer(f, kA), -8);
  EXPECT_EQ(Nummer(f, kAV), -16);
  EXPECT_EQ(Nummer(f, kMV), -6);
}

// A chain of 100,000 generations, each person the only child of the next:
// deeper than any call stack would carry one frame per generation.
TEST(Kwartiernummers, AChainOf100000GenerationsIsNumberedToTheEnd) {
  Familie f;
  constexpr uint32_t kEerste = 1000;
  constexpr uint32_t kAantal = 100000;
  Personen& index = f.Index();
  std::vector<Koppeling> koppelingen = f.Boom().koppelingen.ToVector();
  for (uint32_t i = 0; i < kAantal; ++i) {
    PERSOON_REC p;
    p.persoon.id = kEerste + i;
    p.persoon.sex = kMan;
    index.AddUnsorted(p);
    if (i + 1 < kAantal) {
      Koppeling k;
      k.personA = kEerste + i;
      k.personB = kEerste + i + 1;
      k.kind = kOuder;
      koppelingen.push_back(k);
      koppelingen.push_back(k.Spiegel());
    }
  }
  index.Sort(true);
  std::sort(koppelingen.begin(), koppelingen.end(),
            [](const Koppeling& a, const Koppeling& b) { return CompareKoppeling(a, b) < 0; });
  f.Boom().koppelingen.Assign(koppelingen);

  const PERSOON_REC onderste = Lees(f, kEerste);
  ASSERT_TRUE(f.Boom().SetKwartierNummers(onderste, -1));
  EXPECT_EQ(Nummer(f, kEerste), -1);
  EXPECT_EQ(Nummer(f, kEerste + 1), -2);
  EXPECT_EQ(Nummer(f, kEerste + 29), -536870912);
  EXPECT_EQ(Nummer(f, kEerste + 30), -1073741824);  // 2n still fits in 32 bits
  // From here on every father shares one number.
  EXPECT_EQ(Nummer(f, kEerste + 31), -1073741823);
  EXPECT_EQ(Nummer(f, kEerste + kAantal - 1), -1073741823);

  for (uint32_t i = 0; i < kAantal; ++i) index.SetKwartiernummer(kEerste + i, 0);
  ASSERT_TRUE(f.Boom().SetGeneratieNummers(Lees(f, kEerste + kAantal - 1), -1));
  EXPECT_EQ(Nummer(f, kEerste + kAantal - 1), 0);
  EXPECT_EQ(Nummer(f, kEerste + kAantal - 2), 1);
  EXPECT_EQ(Nummer(f, kEerste), kAantal - 1);
}

// Parent links that run in a circle end where a person is offered a number
// no nearer zero than it holds (or, for generations, holds one already).
TEST(Kwartiernummers, ParentLinksInACircleEnd) {
  Familie f;
  enum : uint32_t { kKind = 300, kVader, kGrootvader };
  for (uint32_t id = kKind; id <= kGrootvader; ++id) f.VoegToe(f.Persoon(id, "", "Kring", kMan));
  f.Index().Sort(true);
  f.Koppel(kKind, kVader, kOuder, 0);
  f.Koppel(kVader, kGrootvader, kOuder, 0);
  f.Koppel(kGrootvader, kVader, kOuder, 0);  // the grandfather's father is the father
  Stamboom& b = f.Boom();

  EXPECT_TRUE(b.SetKwartierNummers(Lees(f, kKind), -1));
  EXPECT_EQ(Nummer(f, kKind), -1);
  EXPECT_EQ(Nummer(f, kVader), -2);
  EXPECT_EQ(Nummer(f, kGrootvader), -4);

  for (uint32_t id = kKind; id <= kGrootvader; ++id) f.Index().SetKwartiernummer(id, 0);
  // From the father down: his children are his son and the grandfather, the
  // grandfather's child the father again, whose own start number was not
  // stored.
  EXPECT_TRUE(b.SetGeneratieNummers(Lees(f, kVader), -1));
  EXPECT_EQ(Nummer(f, kKind), 1);
  EXPECT_EQ(Nummer(f, kGrootvader), 1);
  EXPECT_EQ(Nummer(f, kVader), 2);

  // A circle through the reference person itself.
  Familie g;
  for (uint32_t id : {310u, 311u}) g.VoegToe(g.Persoon(id, "", "Kring", kMan));
  g.Index().Sort(true);
  g.Koppel(310, 311, kOuder, 0);
  g.Koppel(311, 310, kOuder, 0);
  const PERSOON_REC ref = Lees(g, 310);  // read before the numbering, as its caller does
  EXPECT_TRUE(g.Boom().SetKwartierNummers(ref, -1));
  EXPECT_EQ(Nummer(g, 310), -1);
  EXPECT_EQ(Nummer(g, 311), -2);
  EXPECT_TRUE(g.Boom().SetGeneratieNummers(ref, -1));
  EXPECT_EQ(Nummer(g, 310), -1);
  EXPECT_EQ(Nummer(g, 311), -2);  // an ancestor is no descendant
}

}  // namespace
