// The finder's worker: pause, continue and stop take effect within one step,
// the list grows only while the search runs, and a stop while hand-overs are
// still queued neither blocks nor delivers them.
#include "checks/zoeker_werker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "fixtures/temp_dir.h"
#include "platform/dispatcher.h"
#include "store/stamboom_header.h"

namespace {

constexpr int kMappen = 5;
constexpr int kBomen = 4;

// kMappen folders of kBomen trees each: every file and folder is one step.
void MaakBomen(const std::string& wortel) {
  std::string kop(StamboomHeader::kSize, '\0');
  const uint32_t woord = StamboomHeader::kFormatHuidig;
  for (int i = 0; i < 4; ++i) kop[i] = static_cast<char>((woord >> (8 * i)) & 0xFF);
  kop[1180] = 3;
  for (int m = 0; m < kMappen; ++m) {
    const std::string map = wortel + "/m" + std::to_string(m);
    std::filesystem::create_directories(map);
    for (int b = 0; b < kBomen; ++b) std::ofstream(map + "/b" + std::to_string(b) + ".hrdf") << kop;
  }
}

// Pumps the main thread until cond holds; a wait, not a timing.
template <class F>
bool PompTot(F cond) {
  for (int i = 0; i < 2000 && !cond(); ++i)
    platform::WaitAndPumpMainThread(std::chrono::milliseconds(5));
  return cond();
}

class ZoekerWerkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::PumpMainThread();
    MaakBomen(tmp.Path().string());
    ontvanger.rij = [this](const ZoekerRij&) { ++rijen; };
    ontvanger.klaar = [this](int onleesbaar) {
      klaar = true;
      this->onleesbaar = onleesbaar;
    };
  }
  fixtures::TempDir tmp;
  ZoekerOntvanger ontvanger;
  int rijen = 0;
  bool klaar = false;
  int onleesbaar = -1;
};

TEST_F(ZoekerWerkerTest, PauseHoldsWithinOneStepAndContinueFinishes) {
  // Paused at each of these steps: the list stays as it was while paused.
  for (int pauzeStap : {1, 4, 9, 17}) {
    SCOPED_TRACE(pauzeStap);
    rijen = 0;
    klaar = false;
    ZoekerWerker werker({tmp.Path().string()}, ZoekerOpties{}, ontvanger);
    std::atomic<int> laatste{0};
    werker.stapHaak = [&](int stap) {
      laatste = stap;
      if (stap == pauzeStap) werker.Pauzeer();
    };
    werker.Start();
    ASSERT_TRUE(PompTot([&] { return werker.Wacht(); }));
    EXPECT_EQ(laatste, pauzeStap);
    platform::PumpMainThread();
    const int bijPauze = rijen;
    // Folders m0.. each take one step and their trees one each.
    EXPECT_EQ(bijPauze, pauzeStap - 1 - (pauzeStap - 1 + kBomen) / (kBomen + 1));
    platform::WaitAndPumpMainThread(std::chrono::milliseconds(20));
    EXPECT_EQ(rijen, bijPauze);
    EXPECT_EQ(laatste, pauzeStap);
    EXPECT_FALSE(klaar);

    werker.Doorgaan();
    ASSERT_TRUE(PompTot([&] { return klaar; }));
    EXPECT_EQ(rijen, kMappen * kBomen);
    EXPECT_EQ(onleesbaar, 0);
  }
}

TEST_F(ZoekerWerkerTest, StopEndsAPausedSearchAndDropsQueuedRows) {
  ZoekerWerker werker({tmp.Path().string()}, ZoekerOpties{}, ontvanger);
  std::atomic<int> laatste{0};
  werker.stapHaak = [&](int stap) {
    laatste = stap;
    if (stap == 8) werker.Pauzeer();
  };
  werker.Start();
  // Wait without pumping: the rows found so far stay queued.
  for (int i = 0; i < 2000 && !werker.Wacht(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(werker.Wacht());
  ASSERT_TRUE(platform::MainThreadWorkPending());
  werker.Stop();
  EXPECT_TRUE(werker.Beeindigd());
  EXPECT_EQ(laatste, 8);
  platform::PumpMainThread();
  EXPECT_EQ(rijen, 0);
  EXPECT_FALSE(klaar);
}

}  // namespace
