/*
 * Looks at a relatives run on its own thread from the main thread's side: a test starts it, pumps
 * the main thread so that the worker's steps and callbacks can run, and compares the filled set
 * and the recorded progress with what is expected. Stop breaks off a run, and also frees the
 * thread a finished run still holds, so the next start depends on it. The last test needs no
 * thread and checks how relatives are ordered and added.
 */
#include "kinship/thread_verwanten.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "app/datum.h"
#include "fixtures/familie.h"
#include "fixtures/pump_until.h"
#include "fixtures/verwanten_nummering.h"
#include "model/personen.h"
#include "platform/dispatcher.h"

namespace {

using namespace std::chrono_literals;
using fixtures::Familie;
using fixtures::PumpUntil;
using fixtures::VasteNummeringScope;

// What one run delivered, and on which thread.
struct Ontvangst {
  std::vector<std::pair<int, int>> voortgang;
  int einden = 0;
  // Each callback ands its own thread check into this, so a single call on another thread leaves
  // it false for good.
  bool allesOpHoofdthread = true;
};

// The callbacks capture this, so the object must stay at its address while a run is going.
struct Relatierun {
  ThreadVerwanten ctl;
  objPersonen set;
  Ontvangst ontvangen;

  bool Start(Familie& f, uint32_t id) {
    return ctl.Start(
        f.Boom(), f.Index().GetPersoon(id), set, 3,
        [this](int totaal, int gedaan) {
          ontvangen.voortgang.emplace_back(totaal, gedaan);
          ontvangen.allesOpHoofdthread &= platform::IsMainThread();
        },
        [this] {
          // Called from inside the run's own end: Gestopt() holds from here on, but the thread is
          // kept until Stop(false).
          ctl.Stop(true);
          ++ontvangen.einden;
          ontvangen.allesOpHoofdthread &= platform::IsMainThread();
        });
  }
};

std::vector<uint32_t> Ids(const objPersonen& set) { return set.Ids(); }

TEST(ThreadVerwanten, ARunEmptiesTheSetFillsItStepByStepAndEndsOnTheMainThread) {
  Familie f;
  VasteNummeringScope nummering(
      {{Familie::kTom, 1, 1}, {Familie::kPieter, 2, 1}, {Familie::kJan, 4, 1}});
  Relatierun r;
  r.set.Add(f.Index().GetPersoon(Familie::kHenk));  // left from an earlier person
  EXPECT_TRUE(r.ctl.Gestopt());
  ASSERT_TRUE(r.Start(f, Familie::kTom));
  EXPECT_FALSE(r.ctl.Gestopt());
  // At most one run: a second start is refused while the first holds its thread.
  EXPECT_FALSE(r.Start(f, Familie::kLisa));
  ASSERT_TRUE(PumpUntil([&] { return r.ontvangen.einden > 0; }));
  // Three fixed entries make three steps: one report of 0 before them, one after each, and the
  // full total once more at the close.
  EXPECT_EQ(r.ontvangen.voortgang,
            (std::vector<std::pair<int, int>>{{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 3}}));
  EXPECT_EQ(r.ontvangen.einden, 1);
  EXPECT_TRUE(r.ontvangen.allesOpHoofdthread);
  EXPECT_TRUE(r.ctl.Gestopt());
  // Henk is gone although he was in the set before the start, so the run began with an empty one.
  EXPECT_EQ(Ids(r.set), (std::vector<uint32_t>{Familie::kTom, Familie::kPieter, Familie::kJan}));
  EXPECT_EQ(r.set.GetPersoon(Familie::kJan).lijn1.K_A, 4u);
  // Stopped, but the finished thread is still held: a start needs the stop first.
  EXPECT_FALSE(r.Start(f, Familie::kLisa));
  r.ctl.Stop(false);
  EXPECT_FALSE(r.ctl.HeeftThread());
  EXPECT_TRUE(r.Start(f, Familie::kLisa));
  ASSERT_TRUE(PumpUntil([&] { return r.ontvangen.einden == 2; }));
}

TEST(ThreadVerwanten, TheDefaultNumberingNumbersTheBloodRelatives) {
  Familie f;
  Relatierun r;
  r.set.Add(f.Index().GetPersoon(Familie::kHenk));
  ASSERT_TRUE(r.Start(f, Familie::kTom));
  ASSERT_TRUE(PumpUntil([&] { return r.ontvangen.einden > 0; }));
  EXPECT_FALSE(r.set.Bevat(Familie::kHenk));
  EXPECT_EQ(r.set.Ids().front(), Familie::kTom);
  EXPECT_EQ(r.set.GetPersoon(Familie::kPieter).lijn1.K_A, 2u);
  EXPECT_EQ(r.set.GetPersoon(Familie::kJan).lijn1.K_A, 4u);
  ASSERT_GE(r.ontvangen.voortgang.size(), 2u);
  // The number of steps depends on the family here, so the total is taken from the first report
  // and the last one must reach it.
  const int totaal = r.ontvangen.voortgang.front().first;
  EXPECT_EQ(r.ontvangen.voortgang.front(), std::make_pair(totaal, 0));
  EXPECT_EQ(r.ontvangen.voortgang.back(), std::make_pair(totaal, totaal));
}

TEST(ThreadVerwanten, AStopDuringASlowedRunDeliversNothingOfThatRun) {
  Familie f;
  VasteNummeringScope traag({{Familie::kTom, 1, 1},
                             {Familie::kPieter, 2, 1},
                             {Familie::kJan, 4, 1},
                             {Familie::kEls, 3, 1},
                             {Familie::kKees, 6, 1}},
                            40ms);
  Relatierun r;
  ASSERT_TRUE(r.Start(f, Familie::kTom));
  ASSERT_TRUE(PumpUntil([&] { return r.ontvangen.voortgang.size() >= 2; }));
  // The stop comes while the worker's next step waits on the main thread:
  // that step is not run either.
  const auto grens = std::chrono::steady_clock::now() + 10s;
  // Only look, without pumping: a pump would run the very step that has to be waiting when the
  // stop comes. The time limit keeps a failure from hanging.
  while (!platform::MainThreadWorkPending() && std::chrono::steady_clock::now() < grens) {
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(platform::MainThreadWorkPending());
  const size_t gezien = r.ontvangen.voortgang.size();
  r.ctl.Stop(false);
  EXPECT_TRUE(r.ctl.Gestopt());
  EXPECT_FALSE(r.ctl.HeeftThread());
  // Five entries give six reports up to (5, 5), so fewer than six means the stop came before the
  // last step was reported.
  EXPECT_LT(gezien, 6u);
  // Nothing of the stopped run arrives afterwards, however long one waits.
  for (int i = 0; i < 10; ++i) platform::WaitAndPumpMainThread(20ms);
  EXPECT_EQ(r.ontvangen.einden, 0);
  EXPECT_EQ(r.ontvangen.voortgang.size(), gezien);
}

TEST(ThreadVerwanten, AStopDiscardsAnEndThatWasAlreadyQueuedOnTheMainThread) {
  Familie f;
  // One entry gives the reports (1, 0), (1, 1) and (1, 1), hence the wait for three below.
  VasteNummeringScope nummering({{Familie::kTom, 1, 1}});
  Relatierun r;
  ASSERT_TRUE(r.Start(f, Familie::kTom));
  // Pump until the last progress step, then no more: the worker queues its end.
  ASSERT_TRUE(PumpUntil([&] { return r.ontvangen.voortgang.size() == 3; }));
  const auto grens = std::chrono::steady_clock::now() + 10s;
  while (!platform::MainThreadWorkPending() && std::chrono::steady_clock::now() < grens) {
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(platform::MainThreadWorkPending());
  // A navigation now: the next person's run starts after the stop.
  r.ctl.Stop(false);
  EXPECT_EQ(r.ontvangen.einden, 0);
  platform::PumpMainThread();
  EXPECT_EQ(r.ontvangen.einden, 0);
  ASSERT_TRUE(r.Start(f, Familie::kLisa));
  ASSERT_TRUE(PumpUntil([&] { return r.ontvangen.einden > 0; }));
  EXPECT_EQ(r.ontvangen.einden, 1);
}

TEST(ThreadVerwanten, DestroyingTheControllerStopsItsRun) {
  Familie f;
  VasteNummeringScope traag({{Familie::kTom, 1, 1}, {Familie::kPieter, 2, 1}}, 50ms);
  int einden = 0;
  {
    // The block ends the controller's life while the counter lives on, so a late end would still
    // be counted and seen.
    ThreadVerwanten ctl;
    objPersonen set;
    ASSERT_TRUE(
        ctl.Start(f.Boom(), f.Index().GetPersoon(Familie::kTom), set, 3, {}, [&] { ++einden; }));
  }
  for (int i = 0; i < 5; ++i) platform::WaitAndPumpMainThread(20ms);
  EXPECT_EQ(einden, 0);
}

TEST(CompareVerwanten, OrdersByKinshipLineThenFirstDateThenTimeOfBirth) {
  objPersonen set;
  const auto lid = [&](uint32_t id, uint64_t ka, uint64_t kb, uint32_t geboren, uint32_t tijd) {
    PERSOON_REC r;
    r.persoon.id = id;
    r.lijn1.K_A = ka;
    r.lijn1.K_B = kb;
    r.persoon.birthDate = geboren;
    r.persoon.birthTime = tijd;
    AddVerwant(set, r);
  };
  const uint32_t d1950 = Datum::Maak(1950, 1, 1).GetWaarde();
  const uint32_t d1960 = Datum::Maak(1960, 1, 1).GetWaarde();
  lid(1, 0, 0, d1950, 0);    // no line: last
  lid(2, 2, 2, d1960, 0);    // brother born later
  lid(3, 2, 2, d1950, 500);  // twin, born later in the day
  lid(4, 2, 2, d1950, 100);
  lid(5, 2, 1, d1960, 0);  // father
  lid(6, 1, 2, d1950, 0);  // child
  // The line outranks the date: the father of 1960 precedes the brothers of 1950. Within (2, 2), 4
  // and 3 share a date and go by time, 100 before 500, and 2 follows with 1960. The (0, 0) of
  // person 1 goes last though its numbers are the smallest.
  set.Sort([&](uint32_t a, uint32_t b) { return CompareVerwanten(set, a, b); });
  EXPECT_EQ(Ids(set), (std::vector<uint32_t>{6, 5, 4, 3, 2, 1}));

  // Adding an id again changes nothing: a relative keeps his kinship lines.
  PERSOON_REC nieuw = set.GetPersoon(4);
  // nieuw is a copy, so this text could reach the set only through AddVerwant.
  nieuw.verwantschapTekst = "tweeling";
  AddVerwant(set, nieuw);
  EXPECT_EQ(Ids(set), (std::vector<uint32_t>{6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(set.GetPersoon(4).verwantschapTekst, "");
}

}  // namespace
