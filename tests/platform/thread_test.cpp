/*
 * Exercises the life of a worker thread: created suspended, resumed, asked to stop, waited for,
 * and in some cases deleting itself. The body runs on the worker and reaches the main thread
 * through Synchronize; the end handler runs on the main thread as well, so a test that waits must
 * keep serving that work, by WaitFor or PumpUntil. Flags written by a running worker are atomic,
 * while those touched on the main thread are plain. Handlers are set before Resume, so that a
 * thread cannot end before its handler is known.
 */
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "fixtures/pump_until.h"
#include "platform/dispatcher.h"

namespace {

using namespace std::chrono_literals;

using fixtures::PumpUntil;

TEST(Thread, TerminateWhileSuspendedEndsAtTheFirstStep) {
  std::atomic<bool> saw_terminated{false};
  std::atomic<int> steps{0};
  bool ended = false;
  platform::Thread t([&](platform::Thread& self) {
    saw_terminated = self.Terminated();
    while (!self.Terminated()) ++steps;
  });
  t.SetOnTerminate([&](platform::Thread&) { ended = true; });
  EXPECT_TRUE(t.Suspended());
  EXPECT_EQ(t.ThreadId(), 0u);
  // Terminate before Resume leaves a request behind: the body still starts, sees Terminated() true
  // at its first line and skips its loop, so steps stays 0 while the end handler still runs.
  t.Terminate();
  t.Resume();
  EXPECT_NE(t.ThreadId(), 0u);
  EXPECT_NE(t.ThreadId(), platform::CurrentThreadId());
  t.WaitFor();
  EXPECT_TRUE(saw_terminated);
  EXPECT_EQ(steps.load(), 0);
  EXPECT_TRUE(ended);
  EXPECT_TRUE(t.Finished());
}

TEST(Thread, BodySynchronizesAndTheEndHandlerComesLast) {
  std::vector<std::string> order;  // touched on the main thread only
  platform::Thread t([&](platform::Thread& self) {
    for (int i = 0; i < 3; ++i)
      self.Synchronize([&, i] {
        EXPECT_TRUE(platform::IsMainThread());
        order.push_back("stap " + std::to_string(i));
      });
    self.SetReturnValue(7);
  });
  t.SetOnTerminate([&](platform::Thread& ended) {
    EXPECT_TRUE(platform::IsMainThread());
    EXPECT_FALSE(ended.Terminated());
    order.push_back("einde");
  });
  t.Resume();
  // WaitFor on the main thread runs the synchronized steps while it waits.
  EXPECT_EQ(t.WaitFor(), 7);
  EXPECT_EQ(order, (std::vector<std::string>{"stap 0", "stap 1", "stap 2", "einde"}));
}

TEST(Thread, WaitOnAThreadThatEndedReturnsAtOnce) {
  platform::Thread t([](platform::Thread& self) { self.SetReturnValue(3); });
  t.Resume();
  // Pumping first makes sure that WaitFor meets a thread that is already over; the second call
  // shows that the first does not use up the return value.
  EXPECT_TRUE(PumpUntil([&] { return t.Finished(); }));
  EXPECT_EQ(t.WaitFor(), 3);
  EXPECT_EQ(t.WaitFor(), 3);

  platform::Thread never([](platform::Thread&) {});
  EXPECT_EQ(never.WaitFor(), 0);  // never resumed: nothing to wait for
}

TEST(Thread, FreeOnTerminateDeletesAfterTheEndHandler) {
  struct Counted : platform::Thread {
    Counted(std::atomic<int>& events, std::atomic<bool>& gone)
        : platform::Thread([](platform::Thread&) {}), gone_(gone) {
      SetOnTerminate([&events](platform::Thread&) { events = 1; });
    }
    // gone_ refers to a flag outside the object, so it can still be read after the deletion that
    // it reports.
    ~Counted() override { gone_ = true; }
    std::atomic<bool>& gone_;
  };
  std::atomic<int> events{0};
  std::atomic<bool> gone{false};
  auto* t = new Counted(events, gone);
  t->SetFreeOnTerminate(true);
  t->Resume();
  // From here on the thread may delete itself, so the test polls the outside flag and no longer
  // touches t.
  EXPECT_TRUE(PumpUntil([&] { return gone.load(); }));
  EXPECT_EQ(events.load(), 1);
}

TEST(Thread, StopProtocolWithTheEndHandlerAlreadyPending) {
  // The body has ended and waits for the main thread to run its end handler
  // when the owner stops it: the cleared handler must not run and the owner,
  // not the thread, deletes the object.
  bool handler_ran = false;
  auto t = std::make_unique<platform::Thread>([](platform::Thread&) {});
  t->SetOnTerminate([&](platform::Thread&) { handler_ran = true; });
  t->SetFreeOnTerminate(true);
  t->Resume();
  // This loop polls without pumping, because running the queued work here would call the handler
  // before it can be cleared.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!platform::MainThreadWorkPending() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(platform::MainThreadWorkPending());
  // Both settings are cleared before WaitFor, which runs the pending end work on this thread and
  // must then find no handler and no request to delete.
  t->SetOnTerminate({});
  t->SetFreeOnTerminate(false);
  t->Terminate();
  if (t->Suspended()) t->Resume();
  t->WaitFor();
  EXPECT_FALSE(handler_ran);
  t.reset();  // would be a double delete had the thread freed itself
}

TEST(Thread, StopProtocolOnALongRunningBody) {
  std::atomic<int> steps{0};
  auto t = std::make_unique<platform::Thread>([&](platform::Thread& self) {
    while (!self.Terminated()) {
      ++steps;
      std::this_thread::sleep_for(1ms);
    }
  });
  t->Resume();
  EXPECT_TRUE(PumpUntil([&] { return steps > 3; }));
  t->Terminate();
  t->WaitFor();
  EXPECT_TRUE(t->Finished());
}

TEST(Thread, DestructorStopsARunningThread) {
  std::atomic<bool> stopped{false};
  {
    platform::Thread t([&](platform::Thread& self) {
      while (!self.Terminated()) std::this_thread::sleep_for(1ms);
      stopped = true;
    });
    // The closing brace destroys t, and its destructor has to ask for the stop and wait for the
    // body, or stopped could still be false below.
    t.Resume();
  }
  EXPECT_TRUE(stopped);
}

TEST(Thread, EscapedExceptionIsKeptAndTheEndHandlerStillRuns) {
  bool ended = false;
  platform::Thread t([](platform::Thread&) { throw std::runtime_error("kapot"); });
  t.SetOnTerminate([&](platform::Thread&) { ended = true; });
  t.Resume();
  t.WaitFor();
  EXPECT_TRUE(ended);
  // ASSERT ends the test when no exception was kept, since rethrowing a null exception pointer is
  // undefined.
  ASSERT_TRUE(t.FatalException());
  EXPECT_THROW(std::rethrow_exception(t.FatalException()), std::runtime_error);
}

TEST(Thread, WaitFromAnotherWorker) {
  // Off the main thread WaitFor blocks; the main thread keeps pumping.
  platform::Thread target([](platform::Thread& self) {
    self.Synchronize([] {});
    self.SetReturnValue(5);
  });
  std::atomic<int> seen{-1};
  target.Resume();
  std::thread waiter([&] { seen = target.WaitFor(); });
  // The body waits in Synchronize for this thread, so joining the waiter before pumping would
  // deadlock: waiter on target, target on the main thread.
  EXPECT_TRUE(PumpUntil([&] { return seen.load() != -1; }));
  waiter.join();
  EXPECT_EQ(seen.load(), 5);
}

}  // namespace
