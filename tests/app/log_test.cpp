/*
 * Checks the log by comparing whole files byte for byte. A Logboek gets its clock as a function,
 * so the tests hand it a fixed moment and can spell out the expected line. Log writes to the open
 * file with a prefix of date, time, version and thread id, and passes the text without prefix to
 * two sinks when their global flags are on. Separator, version, flags and injected faults are
 * global, so a test that changes them puts them back.
 */
#include "app/log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "app/datum_tekst.h"
#include "app/globals.h"
#include "fixtures/temp_dir.h"
#include "platform/cp1252.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"

namespace {

// The tests read while the Logboek may still have the file open, so a line must have reached the
// file by the time Log returns.
std::string Inhoud(const std::string& path) {
  std::string out;
  platform::ReadWholeFile(path, out);
  return out;
}

class Opname : public LogSink {
 public:
  void LogTekst(const std::string& text) override { regels.push_back(text); }
  std::vector<std::string> regels;
};

// Restores the diagnostic flags a test changes.
class Modi {
 public:
  Modi(bool debug, bool geheugen) : debug_(DebugModus), geheugen_(GeheugenModus) {
    DebugModus = debug;
    GeheugenModus = geheugen;
  }
  // Runs also when a failed ASSERT leaves the test early, so the flags do not leak into the next
  // test.
  ~Modi() {
    DebugModus = debug_;
    GeheugenModus = geheugen_;
  }

 private:
  bool debug_;
  bool geheugen_;
};

LogMoment Vast(uint32_t ms) {
  LogMoment m;
  m.datum = Datum::Maak(2026, 3, 7);
  m.ms = ms;
  m.thread_id = 4780;
  return m;
}

// Golden lines use "-" between the date's parts, whatever the desktop's
// regional settings say.
// Most tests write at one second past midnight to boom.log in a folder of
// their own.
class LogboekTest : public ::testing::Test {
 protected:
  void SetUp() override { SetDatumScheidingsteken("-"); }
  void TearDown() override { SetDatumScheidingsteken(""); }
  // 1000 ms reads as 00:00:01:0, the last figure being tenths of a second, and thread 4780 is
  // 0x12AC.
  static std::string Regel(const std::string& text) {
    return "07-03-2026 00:00:01:0 [0x000012AC]  -> " + text + "\r\n";
  }

  // Members are built in this order: path needs tmp, and log is destroyed before tmp.
  fixtures::TempDir tmp;
  const std::string path = tmp.File("boom.log");
  Logboek log{[] { return Vast(1000u); }};
};

}  // namespace

TEST(LogRegel, PartsAreJoinedWithTheirSeparators) {
  EXPECT_EQ(LogRegel("07-03-2026", "14:05:09:4", "versie 1.2", 4780, "Open stamboom"),
            "07-03-2026 14:05:09:4 versie 1.2[0x000012AC]  -> Open stamboom");
  // The version is joined straight to the bracket, so with time and version empty only the blanks
  // after date and time remain.
  EXPECT_EQ(LogRegel("07-03-2026", "", "", 0xABCDEF01u, "x"), "07-03-2026  [0xABCDEF01]  -> x");
}

TEST_F(LogboekTest, WritesGoldenLinesToTheOpenFile) {
  // 50589400 ms is 14 hours, 3 minutes and 9.4 seconds. 86399990 ms ends in :9, as the tenths are
  // cut off and not rounded. An empty text writes a bare line end without prefix.
  struct Geval {
    uint32_t ms;
    std::string text;
    std::string bytes;
  };
  const std::vector<Geval> gevallen = {
      {50589400u, "=== OPEN STAMBOOM test ===",
       "07-03-2026 14:03:09:4 [0x000012AC]  -> === OPEN STAMBOOM test ===\r\n"},
      // Midnight reads as "no time": date and two blanks.
      {0u, "Kopi\xEBren", "07-03-2026  [0x000012AC]  -> Kopi\xEBren\r\n"},
      {50589400u, "", "\r\n"},
      {86399990u, "a\nb", "07-03-2026 23:59:59:9 [0x000012AC]  -> a\nb\r\n"},
  };
  for (size_t i = 0; i < gevallen.size(); ++i) {
    const Geval& g = gevallen[i];
    const std::string file = tmp.File(std::to_string(i) + ".log");
    Logboek op_tijd([&] { return Vast(g.ms); });
    op_tijd.OpenLogFile(file);
    op_tijd.Log(g.text);
    EXPECT_EQ(Inhoud(file), g.bytes) << g.text;
  }
}

TEST_F(LogboekTest, VersionTextAndTheFlagsThatLeaveOutFileOrVersion) {
  log.OpenLogFile(path);
  // The version is read for each line, so setting it after OpenLogFile still counts. It must be
  // cleared again, or it would show up in the golden lines of later tests.
  ProgrammaVersie = "versie 4.2.0.5 (Beta)";
  log.Log("met versie");
  log.Log("niet in bestand", true, false);
  log.Log("zonder versie", false, true);
  ProgrammaVersie.clear();
  EXPECT_EQ(Inhoud(path),
            "07-03-2026 00:00:01:0 versie 4.2.0.5 (Beta)[0x000012AC]  -> met versie\r\n" +
                Regel("zonder versie"));
}

TEST_F(LogboekTest, SinksReceiveTheTextAloneInTheirModes) {
  struct Geval {
    bool debug;
    bool geheugen;
    size_t venster_regels;
    size_t geheugen_regels;
  };
  for (const Geval& g : std::vector<Geval>{
           {false, false, 0, 0}, {true, false, 2, 0}, {false, true, 0, 2}, {true, true, 2, 2}}) {
    Modi modi(g.debug, g.geheugen);
    Opname venster;
    Opname geheugen;
    Logboek zonder_bestand([] { return Vast(1000u); });
    zonder_bestand.SetVensterSink(&venster);
    zonder_bestand.SetGeheugenSink(&geheugen);
    zonder_bestand.Log("een");
    zonder_bestand.Log("");  // an empty line reaches only the file
    zonder_bestand.Log("twee", true);
    ASSERT_EQ(venster.regels.size(), g.venster_regels);
    ASSERT_EQ(geheugen.regels.size(), g.geheugen_regels);
    if (g.debug) {
      EXPECT_EQ(venster.regels, (std::vector<std::string>{"een", "twee"}));
    }
    if (g.geheugen) {
      EXPECT_EQ(geheugen.regels, (std::vector<std::string>{"een", "twee"}));
    }
  }
}

// A message that marks a path to be shown whole goes into the log as
// program text, without its marks.
TEST_F(LogboekTest, AMessagesMarkedPathIsLoggedAsProgramText) {
  Modi modi(true, false);
  Opname venster;
  log.SetVensterSink(&venster);
  log.OpenLogFile(path);
  // The L with stroke has no place in code page 1252 and becomes a question mark, while the
  // accented o becomes the single byte F3. The literal is split because the d would otherwise be
  // read as part of the hex escape.
  const std::string pad =
      "/t/\xC5\x81\xC3\xB3"
      "dz/Fam \xC5\x82.hrdf";
  log.Log("Bewaard in \"" + platform::PathToMessageText(pad) + "\".");
  EXPECT_EQ(Inhoud(path), Regel("Bewaard in \"/t/?\xF3"
                                "dz/Fam ?.hrdf\"."));
  EXPECT_EQ(venster.regels, (std::vector<std::string>{"Bewaard in \"/t/?\xF3"
                                                      "dz/Fam ?.hrdf\"."}));
}

TEST_F(LogboekTest, ClosedFileKeepsItsNameAndReceivesNothing) {
  // A line logged before the file is open is not kept for later: only the middle one arrives.
  log.Log("voor het openen");
  log.OpenLogFile(path);
  log.Log("een");
  log.CloseLogFile();
  log.Log("na het sluiten");
  EXPECT_FALSE(log.IsOpen());
  EXPECT_EQ(log.LogFileName(), path);
  EXPECT_EQ(Inhoud(path), Regel("een"));
}

TEST_F(LogboekTest, OpeningAnotherFileLeavesTheFirstClosed) {
  const std::string tweede = tmp.File("tweede.log");
  log.OpenLogFile(path);
  log.Log("een");
  log.OpenLogFile(tweede);
  log.Log("twee");
  EXPECT_EQ(log.LogFileName(), tweede);
  EXPECT_EQ(Inhoud(path), Regel("een"));
  EXPECT_EQ(Inhoud(tweede), Regel("twee"));
}

TEST_F(LogboekTest, ReadOnlyFileIsOpenedForAppending) {
  ASSERT_TRUE(platform::WriteWholeFileAtomic(path, "oud\r\n", 5));
  ASSERT_TRUE(platform::SetFileAttributes(path, platform::kAttrReadOnly));
  log.OpenLogFile(path);
  ASSERT_TRUE(log.IsOpen());
  log.Log("nieuw");
  EXPECT_EQ(Inhoud(path), "oud\r\n" + Regel("nieuw"));
}

TEST_F(LogboekTest, ClearLeavesAnEmptyWritableFileOfTheSameName) {
  log.OpenLogFile(path);
  log.Log("een");
  // The attribute is set while the file is open, so ClearLogFile itself has to deal with it.
  ASSERT_TRUE(platform::SetFileAttributes(path, platform::kAttrReadOnly));
  log.ClearLogFile();
  EXPECT_TRUE(log.IsOpen());
  EXPECT_EQ(Inhoud(path), "");
  EXPECT_FALSE(platform::IsReadOnly(path));
  log.Log("twee");
  EXPECT_EQ(Inhoud(path), Regel("twee"));
}

TEST_F(LogboekTest, FlushReopensAndKeepsAppending) {
  log.FlushLogFiles();  // nothing open: nothing happens
  EXPECT_FALSE(log.IsOpen());
  log.OpenLogFile(path);
  log.Log("een");
  log.FlushLogFiles();
  log.Log("twee");
  EXPECT_TRUE(log.IsOpen());
  EXPECT_EQ(Inhoud(path), Regel("een") + Regel("twee"));
}

TEST_F(LogboekTest, FailuresAreSilent) {
  platform::InjectFault(platform::FaultOp::Open, "boom.log");
  log.OpenLogFile(path);
  EXPECT_FALSE(log.IsOpen());
  log.Log("nergens");
  platform::ClearFaults();

  log.OpenLogFile(path);
  // The fault is set after opening, so it hits the write alone. The lost line is not retried: the
  // file ends up with just the line logged after ClearFaults.
  platform::InjectFault(platform::FaultOp::Write, "boom.log");
  log.Log("verloren");
  platform::ClearFaults();
  log.Log("wel");
  EXPECT_EQ(Inhoud(path), Regel("wel"));

  Logboek geen_map([] { return Vast(1000u); });
  geen_map.OpenLogFile(tmp.File("bestaat-niet/boom.log"));
  EXPECT_FALSE(geen_map.IsOpen());
}

TEST(LogMomentNu, CarriesTheKernelIdOfTheCallingThread) {
  uint32_t in_thread = 0;
  uint32_t expected = 0;
  // The thread asks for its own id, since gettid answers for its caller. The join comes before the
  // reads because the thread writes both variables without a lock.
  std::thread t([&] {
    in_thread = LogMomentNu().thread_id;
    expected = static_cast<uint32_t>(gettid());
  });
  t.join();
  EXPECT_EQ(in_thread, expected);
  EXPECT_EQ(LogMomentNu().thread_id, static_cast<uint32_t>(gettid()));
  EXPECT_NE(in_thread, LogMomentNu().thread_id);
  const LogMoment m = LogMomentNu();
  // The time steps in hundredths of a second and stays below the 86400000 ms of a full day.
  EXPECT_EQ(m.ms % 10, 0u);
  EXPECT_LT(m.ms, 86400000u);
}

// Clock and thread id are fixed, so all 4 * 200 lines are identical and their order does not
// matter; a torn, mixed or lost line still breaks the comparison.
TEST_F(LogboekTest, LinesFromManyThreadsStayWhole) {
  log.OpenLogFile(path);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this] {
      for (int i = 0; i < 200; ++i) log.Log("regel");
    });
  }
  for (auto& t : threads) t.join();
  const std::string line = Regel("regel");
  std::string expected;
  for (int i = 0; i < 800; ++i) expected += line;
  EXPECT_EQ(Inhoud(path), expected);
}
