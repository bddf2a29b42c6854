/*
 * Checks the queue that carries work from other threads to the main thread, with the test's own
 * thread acting as that main thread. Workers post closures or block in Synchronize, and the work
 * runs only when the test pumps. The queue and the wake handler outlive a single test, so the
 * fixture empties the one before and clears the other after.
 */
#include "platform/dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/pump_until.h"

namespace {

using namespace std::chrono_literals;

using fixtures::PumpUntil;

class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::PumpMainThread(); }
  // The wake test's handler refers to a local counter, so it must not stay installed once that
  // test returns.
  void TearDown() override { platform::SetMainThreadWakeHandler({}); }
};

TEST_F(DispatcherTest, PostedWorkRunsOnTheMainThreadInOrder) {
  EXPECT_TRUE(platform::IsMainThread());
  std::vector<int> order;
  std::thread worker([&] {
    EXPECT_FALSE(platform::IsMainThread());
    for (int i = 0; i < 5; ++i)
      platform::PostToMainThread([&order, i] {
        EXPECT_TRUE(platform::IsMainThread());
        order.push_back(i);
      });
  });
  worker.join();
  EXPECT_TRUE(order.empty());  // nothing runs before the main thread pumps
  EXPECT_EQ(platform::PumpMainThread(), 5);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(DispatcherTest, SynchronizeWaitsForTheMainThreadAndPassesExceptionsBack) {
  std::atomic<int> step{0};
  std::string caught;
  std::thread worker([&] {
    platform::Synchronize([&] { step = 1; });
    // The call has run by the time Synchronize returns.
    EXPECT_EQ(step.load(), 1);
    try {
      platform::Synchronize([] { throw std::runtime_error("mislukt"); });
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
    step = 2;
  });
  // Pumping has to come before the join: the worker blocks in Synchronize until its closure has
  // run here, so joining first would deadlock.
  EXPECT_TRUE(PumpUntil([&] { return step == 2; }));
  worker.join();
  EXPECT_EQ(caught, "mislukt");
}

TEST_F(DispatcherTest, SynchronizeOnTheMainThreadRunsAtOnce) {
  bool ran = false;
  platform::Synchronize([&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_FALSE(platform::MainThreadWorkPending());
}

TEST_F(DispatcherTest, NestedPumpKeepsOrderAndSelfPostingWorkCannotTrapThePump) {
  std::vector<int> order;
  platform::PostToMainThread([&] {
    order.push_back(1);
    platform::PumpMainThread();  // e.g. a wait inside posted work
  });
  platform::PostToMainThread([&] { order.push_back(2); });
  platform::PostToMainThread([&] { order.push_back(3); });
  platform::PumpMainThread();
  // The order holds whether the inner or the outer pump runs 2 and 3.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));

  std::function<void()> again;
  int runs = 0;
  again = [&] {
    ++runs;
    platform::PostToMainThread(again);
  };
  platform::PostToMainThread(again);
  // The repost made during this pump waits for the next one; otherwise the call would never
  // return.
  EXPECT_EQ(platform::PumpMainThread(), 1);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(platform::MainThreadWorkPending());
  // Drain: the function object it captures stays alive until then.
  platform::SetMainThreadWakeHandler({});
  // The queued closure now reposts an empty function, so nothing left over for the next SetUp
  // touches these locals.
  again = [] {};
  platform::PumpMainThread();
}

TEST_F(DispatcherTest, WakeHandlerIsCalledForEveryPost) {
  std::atomic<int> wakes{0};
  platform::SetMainThreadWakeHandler([&] { ++wakes; });
  std::thread worker([] {
    platform::PostToMainThread([] {});
    platform::PostToMainThread([] {});
  });
  worker.join();
  EXPECT_EQ(wakes.load(), 2);
  platform::PumpMainThread();
}

}  // namespace
