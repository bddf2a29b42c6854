/*
 * Checks that work handed over by other threads runs in Qt's event loop on the GUI thread while a
 * QtDispatcher exists. The tests start a thread and then run only that loop until the result is
 * there.
 */
#include "ui/qt_dispatcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/dispatcher.h"
#include "platform/thread.h"

namespace {

// Runs the Qt event loop (not the engine's pump) until done() or 10 s.
template <typename Done>
bool RunLoopUntil(Done done) {
  // The condition is tested every 5 ms. The answer comes from done() itself, so work that finishes
  // just as the time runs out still counts.
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (done()) loop.quit();
  });
  poll.start(5);
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  loop.exec();
  return done();
}

TEST(QtDispatcher, WorkerPostsRunInTheEventLoopOnTheGuiThread) {
  QtDispatcher dispatcher;
  std::vector<int> order;
  bool on_gui_thread = true;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i)
      platform::PostToMainThread([&, i] {
        on_gui_thread = on_gui_thread && QThread::currentThread() == qApp->thread();
        order.push_back(i);
      });
  });
  // The GUI thread waits here without running its loop, so a post must queue its work and return
  // at once. The list needs no lock, as only the GUI thread touches it.
  worker.join();
  ASSERT_TRUE(RunLoopUntil([&] { return order.size() == 100; }));
  EXPECT_TRUE(on_gui_thread);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
}

TEST(QtDispatcher, ThreadEndHandlerAndFreeOnTerminateNeedOnlyTheEventLoop) {
  QtDispatcher dispatcher;
  // Shared with the thread, which outlives this test should the test fail.
  struct State {
    int steps = 0;
    bool ended = false;
  };
  auto state = std::make_shared<State>();
  auto* t = new platform::Thread([state](platform::Thread& self) {
    for (int i = 0; i < 3; ++i) self.Synchronize([state] { ++state->steps; });
  });
  t->SetOnTerminate([state](platform::Thread&) { state->ended = state->steps == 3; });
  // Set before Resume, as the thread may delete itself once it runs; t is not used after that.
  t->SetFreeOnTerminate(true);
  t->Resume();
  EXPECT_TRUE(RunLoopUntil([&] { return state->ended; }));
}

}  // namespace
