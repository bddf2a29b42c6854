// The reference person on the tree: set, set again, cleared, and applied
// again after it was deleted.
#include "mainwin/referentie.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "app/progress.h"
#include "fixtures/familie.h"
#include "model/personen.h"
#include "model/stamboom.h"

namespace {

using fixtures::Familie;

// GoogleTest builds a new fixture object for each test, so every test starts with its own Familie
// and no numbering leaks into the next.
class ReferentieTest : public ::testing::Test {
 protected:
  // Leaves out everyone whose number is 0, so comparing the whole map also proves that nobody
  // outside the expected list is numbered.
  std::map<uint32_t, int64_t> Nummers() {
    std::map<uint32_t, int64_t> n;
    for (const PERSOON* p : f.Index().Alle()) {
      const PERSOON_REC r = f.Index().GetPersoon(p->id);
      if (r.kwartiernummer != 0) n[p->id] = r.kwartiernummer;
    }
    return n;
  }
  void Zet(uint32_t id) {
    PERSOON_REC p = f.Index().GetPersoon(id);
    ZetReferentie(f.Boom(), p);
  }
  // Returns a reference into the header, so a test can reset the mark to 0 just before the step it
  // measures.
  uint32_t& Gewijzigd() { return f.Boom().Header().changed; }
  uint32_t Referentie() { return f.Boom().Header().referencePersonId; }

  Familie f;
};

// The reference person has -1 and ancestors count on below it, here the parents with -2 and -3.
// Descendants share the number 1.
const std::map<uint32_t, int64_t> kVanPieter = {
    {Familie::kJan, -2}, {Familie::kMaria, -3}, {Familie::kPieter, -1}, {Familie::kTom, 1},
    {Familie::kLisa, 1}, {Familie::kDaan, 1},   {Familie::kBram, 1},    {Familie::kLevenloos, 1},
};

TEST_F(ReferentieTest, SettingNumbersAncestorsAndDescendantsAndMarksAChange) {
  Gewijzigd() = 0;
  Zet(Familie::kPieter);
  EXPECT_EQ(Referentie(), Familie::kPieter);
  EXPECT_EQ(Gewijzigd(), 1u);
  EXPECT_EQ(Nummers(), kVanPieter);
  // The foster daughter is no descendant; the status follows the number.
  EXPECT_EQ(f.Index().GetPersoon(Familie::kFenna).kwartiernummer, 0);
  EXPECT_EQ(f.Index().GetPersoon(Familie::kJan).verwantschapStatus, 2);
}

TEST_F(ReferentieTest, SettingTheSamePersonAgainRenumbersWithoutMarkingAChange) {
  Zet(Familie::kPieter);
  Gewijzigd() = 0;
  // Numbers gone stale since: a wrong one and one of somebody unrelated.
  f.Index().SetKwartiernummer(Familie::kTom, 7);
  f.Index().SetKwartiernummer(Familie::kHenk, 5);
  // Tom must go back from 7 to 1 and Henk must drop out of the map, so the same id still causes a
  // full renumbering.
  Zet(Familie::kPieter);
  EXPECT_EQ(Gewijzigd(), 0u);
  EXPECT_EQ(Nummers(), kVanPieter);
  // Another person is a change, and every old number goes.
  Zet(Familie::kTom);
  EXPECT_EQ(Gewijzigd(), 1u);
  // The parents of -n get -2n and -(2n+1): Pieter at -2 gives Jan -4 and Maria -5, Els at -3 gives
  // Kees -6 and Anna -7. Those who had 1 as Pieter's descendants are gone.
  EXPECT_EQ(Nummers(), (std::map<uint32_t, int64_t>{{Familie::kTom, -1},
                                                    {Familie::kPieter, -2},
                                                    {Familie::kEls, -3},
                                                    {Familie::kJan, -4},
                                                    {Familie::kMaria, -5},
                                                    {Familie::kKees, -6},
                                                    {Familie::kAnna, -7}}));
}

// Keeps only the last values reported. The start value -1 tells "never called" apart from a
// reported 0.
class Meter : public Voortgang {
 public:
  void SetMax(int m) override { max = m; }
  void SetPos(int p) override { pos = p; }
  void SetTekst(const std::string&) override {}
  bool Gestopt() override { return false; }
  int max = -1;
  int pos = -1;
};

TEST_F(ReferentieTest, ClearingDropsEveryNumberAndMarksAChangeOnlyWhenThereWasOne) {
  Zet(Familie::kPieter);
  Gewijzigd() = 0;
  Meter meter;
  HefReferentieOp(f.Boom(), &meter);
  EXPECT_EQ(Referentie(), 0u);
  EXPECT_EQ(Gewijzigd(), 1u);
  EXPECT_TRUE(Nummers().empty());
  EXPECT_EQ(meter.max, static_cast<int>(f.Index().Aantal()));
  EXPECT_EQ(meter.pos, meter.max);
  Gewijzigd() = 0;
  // Nothing is set any more, so the mark stays 0. This call also shows that the progress pointer
  // may be null.
  HefReferentieOp(f.Boom(), nullptr);
  EXPECT_EQ(Gewijzigd(), 0u);
}

TEST_F(ReferentieTest, ApplyingAgainFollowsTheLinksAndClearsADeletedReferencePersonQuietly) {
  Zet(Familie::kPieter);
  // A new child link of Pieter: applying again numbers the child.
  f.Koppel(Familie::kHenk, Familie::kPieter, kOuder, 0);
  Gewijzigd() = 0;
  EXPECT_TRUE(VernieuwReferentie(f.Boom()));
  EXPECT_EQ(f.Index().GetPersoon(Familie::kHenk).kwartiernummer, 1);
  EXPECT_EQ(Gewijzigd(), 0u);

  f.Boom().DeletePersoon(Familie::kPieter);
  // Reset after the deletion, so the check below measures the renewal alone. It drops the id and
  // the numbers without a mark, where HefReferentieOp on a set reference leaves 1.
  Gewijzigd() = 0;
  EXPECT_FALSE(VernieuwReferentie(f.Boom()));
  EXPECT_EQ(Referentie(), 0u);
  EXPECT_TRUE(Nummers().empty());
  EXPECT_EQ(Gewijzigd(), 0u);
  // Without a reference person every call clears again.
  f.Index().SetKwartiernummer(Familie::kTom, 3);
  EXPECT_FALSE(VernieuwReferentie(f.Boom()));
  EXPECT_TRUE(Nummers().empty());
}

}  // namespace
