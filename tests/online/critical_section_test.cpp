/*
 * Checks the trace file a CriticalSection keeps while DebugModus is on: when it is started, what
 * its lines look like, and that switching on and off works without it. The fixture gives each test
 * a path in its own temporary directory and restores the global mode afterwards. Messages reads
 * the file back, checks the layout of the lines and returns their texts, so that a test can
 * compare the order of events. Line numbers run on when a new file is started, so the caller
 * passes the first number it expects.
 */
#include "online/critical_section.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/datum.h"
#include "app/globals.h"
#include "fixtures/temp_dir.h"
#include "platform/file_io.h"

namespace {

namespace fs = std::filesystem;

class TraceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("Helmrod thread.log");
    saved_debug_ = DebugModus;
  }
  void TearDown() override {
    DebugModus = saved_debug_;
    platform::ClearFaults();
  }

  bool Exists() const { return fs::exists(path_); }
  std::string Read() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  void Write(const std::string& bytes) const { std::ofstream(path_, std::ios::binary) << bytes; }

  // The lines of the file, each checked for the layout of a trace line.
  std::vector<std::string> Messages(int first_number, unsigned thread_id) const {
    const std::string text = Read();
    std::vector<std::string> messages;
    char id[16];
    std::snprintf(id, sizeof id, "%08X", thread_id);
    const std::string date = DatumVandaag().ToTekst(0, false);
    // Groups 1 to 4 match the time, group 5 the thread id and group 6 the message.
    const std::regex layout("(\\d{2}):(\\d{2}):(\\d{2}):(\\d) \\[0x([0-9A-F]{8})\\] \\[0\\] (.*)");
    size_t start = 0;
    int number = first_number;
    while (start < text.size()) {
      const size_t end = text.find("\r\n", start);
      EXPECT_NE(end, std::string::npos) << "line without CR LF";
      // Without a line end there is no next start to move to, so the loop has to stop here.
      if (end == std::string::npos) break;
      const std::string line = text.substr(start, end - start);
      start = end + 2;
      char head[32];
      // Sixteen positions for the number and one space make the 17 characters compared below. The
      // date starts at 17 and has a space after it, which puts the rest of the line at 18 plus the
      // length of the date.
      std::snprintf(head, sizeof head, "%16d ", number++);
      EXPECT_EQ(line.substr(0, 17), head) << line;
      EXPECT_EQ(line.substr(17, date.size() + 1), date + " ") << line;
      std::smatch m;
      const std::string rest = line.substr(std::min(line.size(), 18 + date.size()));
      if (!std::regex_match(rest, m, layout)) {
        ADD_FAILURE() << "bad trace line: " << line;
        // The bad line is left out of the result, so the caller's comparison fails too.
        continue;
      }
      EXPECT_EQ(m[5].str(), id) << line;
      messages.push_back(m[6].str());
    }
    return messages;
  }

  fixtures::TempDir dir_;
  std::string path_;
  bool saved_debug_ = false;
};

using Lines = std::vector<std::string>;

TEST_F(TraceFile, SwitchedOnInDiagnosticsModeTracesConstructionSwitchingAndEnd) {
  DebugModus = true;
  Write("left from the last run\r\n");
  {
    CriticalSection cs(path_);
    EXPECT_TRUE(cs.Off());  // as the process entry does first: nothing to write to yet
    EXPECT_EQ(Read(), "left from the last run\r\n");
    // Replaces the old text. The new file still opens with the construction line, although the
    // object was made before there was a file to write to.
    cs.On();
    EXPECT_TRUE(cs.IsOn());
    EXPECT_EQ(cs.Holders(), 0);
  }
  // Read after the block, because the last line is only written when the object is destroyed.
  EXPECT_EQ(Messages(1, static_cast<unsigned>(gettid())),
            (Lines{"CS::Constructed", "CS::On", "CS::Destructed"}));
}

TEST_F(TraceFile, EverySwitchOnStartsANewFileAndTheCountGoesOn) {
  DebugModus = true;
  CriticalSection cs(path_);
  cs.On();
  EXPECT_TRUE(cs.Off());
  EXPECT_FALSE(cs.IsOn());
  EXPECT_EQ(Messages(1, static_cast<unsigned>(gettid())),
            (Lines{"CS::Constructed", "CS::On", "CS::Off"}));
  cs.Log("na uit");  // closed: nothing
  cs.On();
  // The first file used numbers 1 to 3. The message logged while switched off took no number, so
  // the new file starts at 4.
  EXPECT_EQ(Messages(4, static_cast<unsigned>(gettid())), (Lines{"CS::Constructed", "CS::On"}));
}

TEST_F(TraceFile, LineCarriesTheCallingThreadsId) {
  DebugModus = true;
  CriticalSection cs(path_);
  cs.On();
  unsigned worker_id = 0;
  std::thread worker([&] {
    worker_id = static_cast<unsigned>(gettid());
    cs.Log("uit een draad");
  });
  // Besides ending the thread, the join makes it valid to read worker_id here and guarantees that
  // its line has been logged.
  worker.join();
  ASSERT_NE(worker_id, static_cast<unsigned>(gettid()));
  const std::string text = Read();
  char id[64];
  std::snprintf(id, sizeof id, "[0x%08X] [0] uit een draad\r\n", worker_id);
  EXPECT_NE(text.find(id), std::string::npos) << text;
}

TEST_F(TraceFile, WithoutDiagnosticsModeNoFileIsCreatedOrDeleted) {
  DebugModus = false;
  {
    CriticalSection cs(path_);
    cs.On();
    EXPECT_TRUE(cs.IsOn());
  }
  EXPECT_FALSE(Exists());

  // With the mode off, an existing file must survive the same switching that replaces it when the
  // mode is on.
  Write("oud\r\n");
  {
    CriticalSection cs(path_);
    cs.On();
    EXPECT_TRUE(cs.Off());
  }
  EXPECT_EQ(Read(), "oud\r\n");
}

TEST_F(TraceFile, FileThatCannotBeOpenedIsIgnored) {
  DebugModus = true;
  platform::InjectFault(platform::FaultOp::Open, "Helmrod thread.log");
  {
    CriticalSection cs(path_);
    cs.On();
    // The section counts as switched on even though its file could not be opened.
    EXPECT_TRUE(cs.IsOn());
    EXPECT_TRUE(cs.Off());
  }
  EXPECT_FALSE(Exists());
}

}  // namespace
