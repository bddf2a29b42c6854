// The stored form of a path: golden bytes, and every form read back as the
// path on disk.
#include "platform/stored_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/cp1252.h"

namespace {

TEST(StoredPath, APathKeepsEveryLetterAndReadsBackAsItIsOnDisk) {
  struct Geval {
    const char* wat;
    std::string pad;                     // on disk (UTF-8)
    std::optional<std::string> opslag;   // stored, golden bytes
  };
  const Geval gevallen[] = {
      {"Windows-1252 holds it: plain, as before", "/home/zo\xC3\xAB/rap",
       std::string("/home/zo\xEB/rap")},
      {"letters it lacks: UTF-8 between the marks", "/r/\xC5\x81\xC3\xB3" "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC",
       std::string("\x1E/r/\xC5\x81\xC3\xB3" "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC\x1F")},
      {"no UTF-8", "/r/\xFF" "a", std::nullopt},
      {"a mark of its own", "/r/\xC5\x81\x1E" "a", std::nullopt},
      {"an end mark of its own", "/r/a\x1F", std::nullopt},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    const std::optional<std::string> opslag = platform::PathToStoredText(g.pad);
    EXPECT_EQ(opslag, g.opslag);
    if (opslag) EXPECT_EQ(platform::ProgramTextToPath(*opslag), g.pad);
  }
}

TEST(StoredPath, TheMarkedFormReadsBackWithWhatIsJoinedToIt) {
  const std::string map = "/r/\xC5\x81\xC3\xB3" "d\xC5\xBA";
  const std::string opslag = *platform::PathToStoredText(map);
  // A separator and a file name joined as program text, as a field adds them.
  EXPECT_EQ(platform::ProgramTextToPath(opslag + "/"), map + "/");
  EXPECT_EQ(platform::ProgramTextToPath(opslag + "/Zo\xEB.html"), map + "/Zo\xC3\xAB.html");
  EXPECT_EQ(platform::ProgramTextToPath(opslag + "/" + *platform::PathToStoredText(map)),
            map + "/" + map);
  // A lone mark is no path form: its byte stays.
  EXPECT_EQ(platform::ProgramTextToPath("/r/a\x1E" "b"), "/r/a\x1E" "b");
}

}  // namespace
