// The relatives of a reference person as the relatives run numbers them.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "fixtures/log_opvang.h"
#include "fixtures/pump_until.h"
#include "kin_boom.h"
#include "kinship/thread_verwanten.h"
#include "model/obj_personen.h"
#include "platform/dispatcher.h"

namespace {

using namespace std::chrono_literals;

// The whole run at once, on the calling thread.
objPersonen Nummer(kin::Boom& b, uint32_t persoon, int graad) {
  // Begin returns the number of steps, which are then taken in order from 1 up to and including
  // that number. Nothing has to be pumped, so the set is complete on return.
  objPersonen set;
  auto n = MaakVerwantenNummering();
  const int stappen = n->Begin(b.S(), b.S().Personen().GetPersoon(persoon), set, graad);
  for (int k = 1; k <= stappen; ++k) n->Stap(k);
  return set;
}

std::pair<uint64_t, uint64_t> L1(const objPersonen& s, uint32_t id) {
  return {s.GetPersoon(id).lijn1.K_A, s.GetPersoon(id).lijn1.K_B};
}
// The second line stays (0, 0) for a relative who has just one.
std::pair<uint64_t, uint64_t> L2(const objPersonen& s, uint32_t id) {
  return {s.GetPersoon(id).lijn2.K_A, s.GetPersoon(id).lijn2.K_B};
}
using P = std::pair<uint64_t, uint64_t>;

TEST(Verwantenrun, AlonePersonHoldsOnlyHimself) {
  kin::Boom b;
  const uint32_t ik = b.Man();
  const objPersonen s = Nummer(b, ik, 6);
  EXPECT_EQ(s.Ids(), std::vector<uint32_t>{ik});
  EXPECT_EQ(L1(s, ik), P(1, 1));
}

// K_A numbers the common ancestor as seen from ik, K_B as seen from the relative: 1 is the person
// himself, the father of n is 2n and the mother 2n + 1. A full brother is thus (2, 2) through the
// father and (3, 3) through the mother.
TEST(Verwantenrun, SiblingsGetBothLinesHalfSiblingsOne) {
  kin::Boom b;
  const uint32_t v = b.Man(), m = b.Vrouw(), ander = b.Man();
  const uint32_t ik = b.Kind(v, m, kMan);
  const uint32_t broer = b.Kind(v, m, kMan), zus = b.Kind(v, m, kVrouw);
  const uint32_t half = b.Kind(ander, m, kVrouw);
  const uint32_t neef = b.Kind(broer, b.Vrouw(), kMan);
  const uint32_t nicht = b.Kind(b.Man(), zus, kVrouw);
  const objPersonen s = Nummer(b, ik, 6);
  EXPECT_EQ(s.Ids().front(), ik);
  EXPECT_EQ(L1(s, v), P(2, 1));
  EXPECT_EQ(L1(s, m), P(3, 1));
  EXPECT_EQ(L1(s, broer), P(2, 2));
  EXPECT_EQ(L2(s, broer), P(3, 3));
  EXPECT_EQ(L1(s, zus), P(2, 2));
  EXPECT_EQ(L2(s, zus), P(3, 3));
  EXPECT_EQ(L1(s, half), P(3, 3));
  EXPECT_EQ(L2(s, half), P(0, 0));
  // A brother's child sees the father's father at 4, a sister's child the
  // mother's father at 6.
  EXPECT_EQ(L1(s, neef), P(2, 4));
  EXPECT_EQ(L2(s, neef), P(3, 5));
  EXPECT_EQ(L1(s, nicht), P(2, 6));
  EXPECT_EQ(L2(s, nicht), P(3, 7));
  // The half-sister's father shares no ancestor with ik, so being a relative's parent does not
  // bring him in.
  EXPECT_FALSE(s.Bevat(ander));
}

TEST(Verwantenrun, CollapseBelowKeepsTheSmallerKBAndTheDegreeBoundsTheSet) {
  kin::Boom b;
  const uint32_t gv = b.Man(), gm = b.Vrouw();
  const uint32_t v = b.Kind(gv, gm, kMan), oom = b.Kind(gv, gm, kMan);
  const uint32_t m = b.Vrouw();
  const uint32_t ik = b.Kind(v, m, kMan), zus = b.Kind(v, m, kVrouw);
  const uint32_t zoon = b.Kind(ik, b.Vrouw(), kMan), dochter = b.Kind(ik, b.Vrouw(), kVrouw);
  // A grandchild of both the son and the daughter.
  const uint32_t kleinkind = b.Kind(zoon, dochter, kMan);
  const uint32_t achter = b.Kind(kleinkind, b.Vrouw(), kVrouw);
  const uint32_t neef = b.Kind(oom, b.Vrouw(), kMan);
  const uint32_t zusKind = b.Kind(b.Man(), zus, kMan);
  const objPersonen s = Nummer(b, ik, 6);
  // Through the son, ik is the father's father, 4; through the daughter he is the mother's father,
  // 6. The smaller one is kept.
  EXPECT_EQ(L1(s, kleinkind), P(1, 4));
  EXPECT_TRUE(s.Bevat(achter));

  // Degree 2: parents, grandparents, children, grandchildren, siblings.
  const objPersonen twee = Nummer(b, ik, 2);
  for (const uint32_t id : {ik, v, m, gv, gm, zus, zoon, dochter, kleinkind}) {
    EXPECT_TRUE(twee.Bevat(id)) << id;
  }
  // The degree adds the links up and down: a sister is 1 + 1 = 2 and stays in, the uncle is 2 + 1
  // and the sister's child 1 + 2, both 3, and the cousin is 2 + 2 = 4.
  for (const uint32_t id : {oom, neef, zusKind, achter}) EXPECT_FALSE(twee.Bevat(id)) << id;
  // A degree outside 1 to 62 is held to it: never an overflowing number.
  EXPECT_EQ(Nummer(b, ik, 0).Count(), Nummer(b, ik, 1).Count());
  // A number doubles with each generation, so 62 generations up stay below 2^63 and fit in 64
  // bits.
  EXPECT_EQ(Nummer(b, ik, 500).Count(), Nummer(b, ik, 62).Count());
}

TEST(Verwantenrun, OnlyBiologicalChildLinksCountAndTheWeakestLinkSetsTheCertainty) {
  kin::Boom b;
  const uint32_t v = b.Man(), m = b.Vrouw();
  const uint32_t ik = b.Kind(v, m, kMan);
  const uint32_t geadopteerd = b.Man();
  b.Ouder(geadopteerd, v, kAdoptie);
  const uint32_t stief = b.Vrouw();
  b.Ouder(stief, m, kStief);
  const uint32_t twijfel = b.Man();
  b.Ouder(twijfel, v, kBiologisch, 3);  // "Onbetrouwbaar"
  const uint32_t kindVanTwijfel = b.Kind(twijfel, b.Vrouw(), kVrouw);
  const objPersonen s = Nummer(b, ik, 6);
  EXPECT_FALSE(s.Bevat(geadopteerd));
  EXPECT_FALSE(s.Bevat(stief));
  EXPECT_EQ(L1(s, twijfel), P(2, 2));
  EXPECT_EQ(s.GetPersoon(twijfel).lijn1.certainty, 3u);
  // Her own parent link carries no doubt; the 3 comes from the link between twijfel and v, further
  // along the path to ik.
  EXPECT_EQ(s.GetPersoon(kindVanTwijfel).lijn1.certainty, 3u);
  EXPECT_EQ(s.GetPersoon(v).lijn1.certainty, 0u);
}

TEST(Verwantenrun, ParentLinkCyclesEnd) {
  kin::Boom b;
  const uint32_t x = b.Man(), y = b.Vrouw();
  const uint32_t z = b.Kind(x, y, kMan);
  // x is the father of z and now also his child, so a walk that followed the links without a bound
  // would circle here. That the calls below return at all is the main check.
  b.Ouder(x, z);
  const uint32_t w = b.Kind(z, y, kVrouw);
  for (const int graad : {1, 2, 6, 62}) {
    const objPersonen s = Nummer(b, w, graad);
    EXPECT_TRUE(s.Bevat(w));
  }
}

TEST(Verwantenrun, TheDiagnosticsLines) {
  kin::Boom b;
  const uint32_t ik = b.Kind(b.Man(), b.Vrouw(), kMan);
  // Made before the controller, so the line of the very first Stop is already caught.
  LogOpvang log;
  ThreadVerwanten ctl;
  ctl.Stop(false);
  EXPECT_TRUE(log.Bevat("00:00:00:00 stop verwanten-thread [00000000]: thread was niet gestart"));
  objPersonen set;
  bool klaar = false;
  ASSERT_TRUE(ctl.Start(b.S(), b.S().Personen().GetPersoon(ik), set, 3, {}, [&] {
    ctl.Stop(true);
    klaar = true;
  }));
  ASSERT_FALSE(log.regels.empty());
  // rfind from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(log.regels.back().rfind("00:00:00:00 start verwanten-thread [", 0), 0u);
  // The 9 is eight characters of thread number plus the closing bracket, as in the zeros above.
  EXPECT_EQ(log.regels.back().size(),
            std::string("00:00:00:00 start verwanten-thread [").size() + 9);
  EXPECT_FALSE(ctl.Start(b.S(), b.S().Personen().GetPersoon(ik), set, 3, {}, {}));
  // 26 is the length of the expected ending, which leaves out the varying thread number; the 18
  // further down works the same way.
  EXPECT_EQ(log.regels.back().substr(log.regels.back().size() - 26), "]: [FOUT] thread loopt nog");
  ASSERT_TRUE(fixtures::PumpUntil([&] { return klaar; }));
  EXPECT_NE(log.regels.back().find(" stop verwanten-thread ["), std::string::npos);
  EXPECT_EQ(log.regels.back().substr(log.regels.back().size() - 18), "]: normaal gestopt");
  ctl.Stop(false);
  // The person and both parents.
  EXPECT_EQ(set.Count(), 3u);
}

TEST(Verwantenrun, AStopBetweenSlicesDeliversNothingAndTheMainThreadAnswers) {
  synthetic::FamilieBoom t(20000, 3);
  ThreadVerwanten ctl;
  objPersonen set;
  int einden = 0, voortgang = 0;
  // A founder: his descendants are most of the tree.
  ASSERT_TRUE(ctl.Start(
      t.Tree(), t.Tree().Personen().GetPersoon(1), set, 62, [&](int, int) { ++voortgang; },
      [&] { ++einden; }));
  // Slices come one by one, each a piece of main-thread work of its own.
  int stukken = 0;
  const auto grens = std::chrono::steady_clock::now() + 20s;
  while (stukken < 4 && std::chrono::steady_clock::now() < grens) {
    // Pumping only when work is pending, and sleeping otherwise, gives the worker time to queue
    // its next slice.
    if (platform::MainThreadWorkPending()) {
      stukken += platform::PumpMainThread();
    } else {
      std::this_thread::sleep_for(100us);
    }
  }
  ASSERT_GE(stukken, 4);
  // Relatives are already in the set while at most one report has come, so a single step was cut
  // into several pieces and the stop lands in the middle of it.
  EXPECT_GT(set.Count(), 1u);
  EXPECT_LE(voortgang, 1);  // the founder's walk is not done yet
  ctl.Stop(false);
  for (int i = 0; i < 10; ++i) platform::WaitAndPumpMainThread(10ms);
  EXPECT_EQ(einden, 0);
  EXPECT_FALSE(ctl.HeeftThread());
}

}  // namespace
