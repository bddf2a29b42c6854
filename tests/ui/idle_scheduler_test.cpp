#include "ui/idle_scheduler.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <memory>

namespace {

// Runs the event loop for a while with one timer as the only outside event.
void Draai(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

class IdleSchedulerTest : public ::testing::Test {
 protected:
  void TearDown() override { IdleScheduler::Instance().Clear(); }
  IdleScheduler& idle = IdleScheduler::Instance();
};

TEST_F(IdleSchedulerTest, RunsOnceAfterEventsAndAgainOnlyWhenAsked) {
  QObject venster;
  int aanroepen = 0;
  idle.Install(&venster, [&] {
    ++aanroepen;
    return false;
  });
  Draai(30);
  EXPECT_GE(aanroepen, 1);
  // A quiet loop does not keep calling a handler that is done.
  const int na_rust = aanroepen;
  Draai(30);
  EXPECT_LE(aanroepen - na_rust, 2);

  // A handler that is not done runs again at once until it is.
  int stappen = 0;
  idle.Install(&venster, [&] { return ++stappen < 100; });
  Draai(50);
  EXPECT_EQ(stappen, 100);
}

TEST_F(IdleSchedulerTest, WindowsReplaceAndRemoveOnlyTheirOwnHandler) {
  auto a = std::make_unique<QObject>();
  QObject b;
  int van_a = 0, van_b = 0;
  idle.Install(a.get(), [&] { return ++van_a, false; });
  idle.Install(&b, [&] { return ++van_b, false; });
  idle.Remove(a.get());  // a was deactivated after b became active
  EXPECT_EQ(idle.Owner(), &b);
  Draai(20);
  EXPECT_EQ(van_a, 0);
  EXPECT_GE(van_b, 1);

  idle.Install(a.get(), [&] { return ++van_a, false; });
  a.reset();  // a window that goes away takes its handler along
  EXPECT_FALSE(idle.HasHandler());
  EXPECT_EQ(idle.Owner(), nullptr);
}

TEST_F(IdleSchedulerTest, AFailingHandlerDoesNotStopTheLoop) {
  QObject venster;
  int aanroepen = 0;
  idle.Install(&venster, [&]() -> bool {
    if (++aanroepen == 1) throw std::runtime_error("kapot");
    return aanroepen < 3;
  });
  Draai(20);
  QTimer::singleShot(0, [] {});
  Draai(20);
  EXPECT_GE(aanroepen, 2);
}

}  // namespace
