#include "kinship/relation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/exception.h"
#include "app/progress.h"
#include "fixtures/pump_until.h"
#include "kin_boom.h"
#include "kinship/relation_job.h"
#include "platform/dispatcher.h"

namespace {

// Two grandparent couples on the father's side, one on the mother's:
//   ov x om          (great-grandparents)
//      |
//   gv x gm                    gv2 x gm2
//    |    \                         |
//  vader   oom x tante          moeder        stiefvader, adoptiefvader
//    |          |                  |
//  ik, zus (full), halfzus (mother only)      neef (child of oom)
struct Gezin {
  kin::Boom b;
  uint32_t ov = b.Man(), om = b.Vrouw();
  uint32_t gv = b.Kind(ov, om, kMan), gm = b.Vrouw();
  uint32_t gv2 = b.Man(), gm2 = b.Vrouw();
  uint32_t vader = b.Kind(gv, gm, kMan), oom = b.Kind(gv, gm, kMan), tante = b.Vrouw();
  uint32_t moeder = b.Kind(gv2, gm2, kVrouw);
  uint32_t ik = b.Kind(vader, moeder, kMan), zus = b.Kind(vader, moeder, kVrouw);
  uint32_t anderemam = b.Man();
  uint32_t halfzus = b.Kind(anderemam, moeder, kVrouw);
  uint32_t neef = b.Kind(oom, tante, kMan);
  uint32_t stief = b.Man(), onbekend = b.Persoon(kGeslachtOnbekend);
  uint32_t kind = b.Kind(ik, 0, kMan);
  Gezin() {
    b.Ouder(zus, stief, kStief);
    b.Ouder(ik, onbekend);
  }
};

struct Verwacht {
  std::vector<std::pair<uint64_t, uint64_t>> lijnen;
  std::vector<std::string> teksten;
  double som;
};

void Controleer(const Relation& r, const Verwacht& v) {
  std::vector<std::pair<uint64_t, uint64_t>> lijnen;
  std::vector<std::string> teksten;
  for (size_t i = 0; i < r.Count(); ++i) {
    lijnen.emplace_back(r[i].K_A, r[i].K_B);
    teksten.push_back(r[i].GetTekst(false));
  }
  EXPECT_EQ(lijnen, v.lijnen);
  EXPECT_EQ(teksten, v.teksten);
  EXPECT_DOUBLE_EQ(r.Bloedverwantschap(), v.som);
}

TEST(Relation, TheLinesOfTheNearKinInBothModes) {
  Gezin g;
  struct Geval {
    const char* naam;
    uint32_t a, b;
    Verwacht v;
  };
  const std::vector<Geval> gevallen = {
      {"zelf", g.ik, g.ik, {{{1, 1}}, {"1"}, 1.0}},
      {"vader", g.ik, g.vader, {{{2, 1}}, {"2"}, 0.5}},
      {"kind van de vader", g.vader, g.ik, {{{1, 2}}, {"1.02"}, 0.5}},
      {"kind van de moeder", g.moeder, g.zus, {{{1, 3}}, {"1.03"}, 0.5}},
      {"volle zus", g.ik, g.zus, {{{2, 2}, {3, 3}}, {"2.02", "3.03"}, 0.5}},
      {"halfzus van moederskant", g.ik, g.halfzus, {{{3, 3}}, {"3.03"}, 0.25}},
      {"neef", g.ik, g.neef, {{{4, 4}, {5, 5}}, {"4.04", "5.05"}, 0.125}},
      {"overgrootvader", g.ik, g.ov, {{{8, 1}}, {"8"}, 0.125}},
      {"stiefvader, ouder van onbekend geslacht", g.zus, g.stief, {{}, {}, 0.0}},
      {"onbekend geslacht", g.ik, g.onbekend, {{}, {}, 0.0}},
      {"aangetrouwd", g.ik, g.tante, {{}, {}, 0.0}},
  };
  for (const Geval& c : gevallen) {
    for (const bool nearest : {false, true}) {
      SCOPED_TRACE(std::string(c.naam) + (nearest ? " nearest" : ""));
      Controleer(Relation(&g.b.S(), c.a, c.b, 16, nearest), c.v);
    }
  }
  // The second line of a full couple is marked; the grandparents' parents
  // of cousins give no line of their own (the grandparents lie on both paths).
  const Relation neven(&g.b.S(), g.ik, g.neef, 16, false);
  ASSERT_EQ(neven.Count(), 2u);
  EXPECT_EQ(neven[0].full, 0);
  EXPECT_EQ(neven[1].full, 1);
  EXPECT_EQ(neven[0].voorouder, g.gv);
  EXPECT_EQ(neven[1].voorouder, g.gm);
  EXPECT_EQ(neven[0].GetTekst(true), "4.04");
  EXPECT_EQ(neven[1].width, 2);
}

TEST(Relation, TheLimitCountsThePersonAndBoundsBothSides) {
  Gezin g;
  // 1: only the person himself.
  EXPECT_EQ(Relation(&g.b.S(), g.ik, g.vader, 1, false).Count(), 0u);
  EXPECT_EQ(Relation(&g.b.S(), g.ik, g.ik, 1, false).Count(), 1u);
  // 2: parents, children and siblings; no grandparents, no cousins.
  EXPECT_EQ(Relation(&g.b.S(), g.ik, g.zus, 2, false).Count(), 2u);
  EXPECT_EQ(Relation(&g.b.S(), g.ik, g.gv, 2, false).Count(), 0u);
  EXPECT_EQ(Relation(&g.b.S(), g.ik, g.neef, 2, false).Count(), 0u);
  EXPECT_EQ(Relation(&g.b.S(), g.ik, g.neef, 3, false).Count(), 2u);
  // Outside 1 to 63 the limit is held, never overflowing the numbers.
  EXPECT_EQ(Relation(&g.b.S(), g.ik, g.zus, 0, false).Count(), 0u);
  EXPECT_EQ(Relation(&g.b.S(), g.ik, g.ov, 1000, false).Count(), 1u);
}

TEST(Relation, WithoutLinesReadingALineRaisesTheProgramsException) {
  Gezin g;
  const Relation r(&g.b.S(), g.ik, g.tante, 6, true);
  EXPECT_EQ(r.Count(), 0u);
  try {
    (void)r[0];
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Geen verwantschap tussen de personen.");
  }
  EXPECT_THROW(VerwantschapTekst(r, 0, true), Exception);
  // Ids that no longer exist: no line, also for a person with himself.
  EXPECT_EQ(Relation(&g.b.S(), 9999, 9999, 6, true).Count(), 0u);
  EXPECT_EQ(Relation(&g.b.S(), g.ik, 9999, 6, false).Count(), 0u);
}

TEST(Relation, NearestOnlyKeepsTheLineOfTheSmallestDegreeNotOfTheSmallestKB) {
  // The relative's great-grandfather is the proband's father (2, 8: degree
  // 4), and the relative's mother's father is the proband's mother's
  // father's father (12, 6: degree 5). Taking the smallest K_B first would
  // report the line of degree 5.
  kin::Boom b;
  const uint32_t m = b.Man();
  const uint32_t pmf = b.Kind(m, b.Vrouw(), kMan);
  const uint32_t pm = b.Kind(pmf, b.Vrouw(), kVrouw);
  const uint32_t f = b.Man();
  const uint32_t p = b.Kind(f, pm, kMan);
  const uint32_t s = b.Kind(f, b.Vrouw(), kMan);
  const uint32_t rf = b.Kind(s, b.Vrouw(), kMan);
  const uint32_t rm = b.Kind(m, b.Vrouw(), kVrouw);
  const uint32_t r = b.Kind(rf, rm, kVrouw);

  const Relation alle(&b.S(), p, r, 6, false);
  ASSERT_EQ(alle.Count(), 2u);
  EXPECT_EQ(alle[0].GetTekst(false), "2.08");
  EXPECT_EQ(alle[1].GetTekst(false), "12.06");
  const Relation naaste(&b.S(), p, r, 6, true);
  ASSERT_EQ(naaste.Count(), 1u);
  EXPECT_EQ(naaste[0].K_A, 2u);
  EXPECT_EQ(naaste[0].K_B, 8u);
  EXPECT_DOUBLE_EQ(naaste.Bloedverwantschap(), 1.0 / 16);
}

using kin::Ineengestort;

class StopMeteen final : public Voortgang {
 public:
  void SetMax(int) override {}
  void SetPos(int) override {}
  void SetTekst(const std::string&) override {}
  bool Gestopt() override { return true; }
};

TEST(Relation, UnderHeavyCollapseTheWindowModeStopsAtItsBoundWithTheNotice) {
  Ineengestort t(30);
  const Relation r(&t.b.S(), t.a, t.c, 63, false);
  EXPECT_FALSE(r.Volledig());
  EXPECT_FALSE(r.Gestopt());
  EXPECT_EQ(r.Melding(),
            "Er zijn meer verwantschapslijnen dan hier getoond; de getoonde bloedverwantschap is "
            "een ondergrens.");
  ASSERT_GT(r.Count(), 0u);
  // Nearest first: the shared grandparents (double first cousins) are in.
  int kleinste = 200;
  for (size_t i = 0; i < r.Count(); ++i) {
    kleinste = std::min(kleinste, KinGeneratie(r[i].K_A) + KinGeneratie(r[i].K_B));
  }
  EXPECT_EQ(kleinste, 4);
  EXPECT_GE(r.Bloedverwantschap(), 4.0 / 16);
  // The tags' mode: the nearest line and its partner, complete.
  const Relation kort(&t.b.S(), t.a, t.c, 6, true);
  EXPECT_TRUE(kort.Volledig());
  ASSERT_EQ(kort.Count(), 2u);
  EXPECT_EQ(kort[0].GetTekst(false), "6.04");
  EXPECT_EQ(kort[1].GetTekst(false), "7.05");
  EXPECT_EQ(kort[1].full, 1);
  // A stop ends the computation with what it has.
  StopMeteen stop;
  const Relation gestopt(&t.b.S(), t.a, t.c, 63, false, &stop);
  EXPECT_TRUE(gestopt.Gestopt());
  EXPECT_FALSE(gestopt.Volledig());
}

TEST(Relation, ParentLinkCyclesEndAtEveryLimit) {
  kin::Boom b;
  const uint32_t x = b.Man(), y = b.Vrouw();
  const uint32_t z = b.Kind(x, y, kMan);
  b.Ouder(x, z);  // damaged data: z is his own grandfather
  const uint32_t w = b.Kind(z, y, kVrouw);
  for (const int limiet : {1, 2, 6, 16, 63}) {
    const Relation r(&b.S(), z, w, limiet, false);
    EXPECT_TRUE(r.Volledig()) << limiet;
    const Relation n(&b.S(), w, z, limiet, true);
    EXPECT_TRUE(n.Volledig()) << limiet;
  }
  AncestorList lijst(&b.S(), w, 63, false);
  lijst.AddAncestor(w, 1, 0, 0);
  // The mother, reached first as the father's mother (5), moves to 3; 5
  // stays in the map, as the walk keeps the numbers it gave.
  EXPECT_EQ(lijst.Personen().size(), 5u);
  EXPECT_EQ(lijst.Nummer(y), 3u);
}

TEST(KinCode, OrdersAndCoefficient) {
  const auto code = [](uint64_t a, uint64_t b, uint8_t vol = 0) {
    KinCode k;
    k.K_A = a, k.K_B = b, k.full = vol;
    return k;
  };
  // Insertion order: father before mother before the lines through him.
  EXPECT_TRUE(KinCodeLess(code(2, 1), code(3, 1)));
  EXPECT_TRUE(KinCodeLess(code(3, 1), code(2, 2)));
  EXPECT_TRUE(KinCodeLess(code(4, 4), code(4, 4, 1)));
  EXPECT_TRUE(KinCodeEqual(code(4, 4), code(4, 4)));
  EXPECT_FALSE(KinCodeEqual(code(4, 4), code(4, 4, 1)));
  // Final order: the wife's full line right after the husband's.
  EXPECT_TRUE(KinCodeSortLess(code(4, 4), code(5, 5, 1)));
  EXPECT_TRUE(KinCodeSortLess(code(5, 5, 1), code(4, 6)));
  EXPECT_TRUE(KinCodeSortLess(code(4, 6), code(5, 5)));
  EXPECT_FALSE(KinCodeSortLess(code(0, 0), code(9, 9)));
  EXPECT_TRUE(KinCodeSortLess(code(9, 9), code(0, 0)));
  EXPECT_DOUBLE_EQ(code(1, 1).Coefficient(), 1.0);
  EXPECT_DOUBLE_EQ(code(5, 5).Coefficient(), 0.0625);
  EXPECT_DOUBLE_EQ(code(uint64_t{1} << 62, 1).Coefficient(), std::ldexp(1.0, -62));
}

}  // namespace

// The window's job: what the synchronous computation gives, delivered once
// on the main thread after progress; a stop at any point delivers nothing.
struct Jobontvangst {
  std::vector<int> voortgang;
  std::unique_ptr<Relation> resultaat;
  int einden = 0;
  bool hoofdthread = true;
};

void StartJob(RelationJob& job, Stamboom& boom, uint32_t a, uint32_t b, int limiet,
              Jobontvangst& o) {
  job.Start(
      boom, a, b, limiet, false,
      [&o](int p) {
        o.voortgang.push_back(p);
        o.hoofdthread &= platform::IsMainThread();
      },
      [&o](std::unique_ptr<Relation> r) {
        o.resultaat = std::move(r);
        ++o.einden;
        o.hoofdthread &= platform::IsMainThread();
      });
}

TEST(RelationJob, DeliversTheSynchronousResultOnceOnTheMainThread) {
  Ineengestort t(12);
  Gezin g;
  struct Geval {
    Stamboom* boom;
    uint32_t a, b;
    int limiet;
  };
  const std::vector<Geval> gevallen = {{&t.b.S(), t.a, t.c, 63},      {&t.b.S(), t.a, t.c, 6},
                                       {&g.b.S(), g.ik, g.neef, 16},  {&g.b.S(), g.ik, g.ik, 16},
                                       {&g.b.S(), g.ik, g.tante, 16}, {&g.b.S(), g.ik, 0, 16}};
  for (const Geval& c : gevallen) {
    RelationJob job;
    Jobontvangst o;
    StartJob(job, *c.boom, c.a, c.b, c.limiet, o);
    EXPECT_TRUE(job.Loopt());
    ASSERT_TRUE(fixtures::PumpUntil([&] { return o.einden > 0; }));
    EXPECT_FALSE(job.Loopt());
    platform::PumpMainThread();
    EXPECT_EQ(o.einden, 1);
    EXPECT_TRUE(o.hoofdthread);
    EXPECT_TRUE(std::is_sorted(o.voortgang.begin(), o.voortgang.end()));
    const Relation zelf(c.boom, c.a, c.b, c.limiet, false);
    ASSERT_EQ(o.resultaat->Count(), zelf.Count()) << c.limiet;
    for (size_t i = 0; i < zelf.Count(); ++i) {
      EXPECT_TRUE(KinCodeEqual((*o.resultaat)[i], zelf[i]));
      EXPECT_EQ((*o.resultaat)[i].voorouder, zelf[i].voorouder);
    }
    EXPECT_EQ(o.resultaat->Bloedverwantschap(), zelf.Bloedverwantschap());
    EXPECT_EQ(o.resultaat->Volledig(), zelf.Volledig());
  }
}

TEST(RelationJob, AStopOrANewStartAtAnyPointDeliversNothingOfTheOldJob) {
  Ineengestort t(30);
  for (const int pompen : {0, 1, 3, 20}) {
    RelationJob job;
    Jobontvangst o;
    StartJob(job, t.b.S(), t.a, t.c, 63, o);
    for (int i = 0; i < pompen; ++i) platform::WaitAndPumpMainThread(std::chrono::milliseconds(2));
    job.Stop();
    EXPECT_FALSE(job.Loopt());
    for (int i = 0; i < 5; ++i) platform::WaitAndPumpMainThread(std::chrono::milliseconds(2));
    EXPECT_EQ(o.einden, 0) << pompen;
    EXPECT_TRUE(o.voortgang.empty() || pompen > 0);
    const size_t gezien = o.voortgang.size();
    // The next start replaces the old job; only its own end arrives.
    Jobontvangst nieuw;
    StartJob(job, t.b.S(), t.a, t.c, 4, nieuw);
    ASSERT_TRUE(fixtures::PumpUntil([&] { return nieuw.einden > 0; }));
    EXPECT_EQ(o.voortgang.size(), gezien);
    EXPECT_EQ(o.einden, 0);
    ASSERT_NE(nieuw.resultaat, nullptr);
    EXPECT_GT(nieuw.resultaat->Count(), 0u);
  }
  // A job dropped while running ends with it.
  Jobontvangst o;
  {
    RelationJob job;
    StartJob(job, t.b.S(), t.a, t.c, 63, o);
  }
  for (int i = 0; i < 5; ++i) platform::WaitAndPumpMainThread(std::chrono::milliseconds(2));
  EXPECT_EQ(o.einden, 0);
}
