// The table writes of a work folder that is only packed and removed skip
// their flush while the folder is marked; every other file still flushes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_io_observer.h"
#include "store/side_files.h"
#include "store_test_util.h"

namespace {

uint64_t FlushesOf(const std::string& path) {
  const uint64_t voor = platform::FlushCount();
  const char data[] = "abc";
  EXPECT_TRUE(store::WriteAndRenameOver(store::NewPath(path), path, nullptr, 0, data, 3));
  EXPECT_EQ(store_test::Bytes(path).size(), 3u);
  return platform::FlushCount() - voor;
}

TEST(UnflushedFolder, OnlyTheMarkedFolderSkipsItsFlushAndOnlyWhileMarked) {
  store_test::TempDir dir;
  const std::string werk = dir.Path().string() + "/werk";
  for (const char* map : {"/werk", "/werk2", "/werk.nieuw", "/ander"}) {
    std::filesystem::create_directories(dir.Path().string() + map);
  }
  {
    const store::UnflushedFolder ongeflusht(werk + "/");
    struct Geval {
      std::string pad;
      uint64_t flushes;
    };
    for (const Geval& g :
         {Geval{werk + "/T.dat", 0}, Geval{dir.Path().string() + "/werk2/T.dat", 1},
          Geval{dir.Path().string() + "/werk.nieuw/T.dat", 1},
          Geval{dir.Path().string() + "/ander/T.dat", 1},
          Geval{dir.Path().string() + "/T.dat", 1}}) {
      EXPECT_EQ(FlushesOf(g.pad), g.flushes) << g.pad;
    }
  }
  EXPECT_EQ(FlushesOf(werk + "/T.dat"), 1u);
  // An empty prefix marks nothing.
  const store::UnflushedFolder leeg("");
  EXPECT_EQ(FlushesOf(werk + "/U.dat"), 1u);
}

// ext4 starts writing out a file renamed over another: in a marked folder
// the old table goes first, so that the new one takes a free name; elsewhere
// the rename replaces it in one step.
TEST(UnflushedFolder, ATableReplacedInTheMarkedFolderTakesAFreeName) {
  store_test::TempDir dir;
  const std::string werk = dir.Path().string() + "/werk";
  std::filesystem::create_directories(werk);
  const store::UnflushedFolder ongeflusht(werk + "/");
  for (const std::string& pad : {werk + "/T.dat", dir.Path().string() + "/T.dat"}) {
    SCOPED_TRACE(pad);
    FlushesOf(pad);
    platform::StartFileRecord();
    const char data[] = "nieuw";
    ASSERT_TRUE(store::WriteAndRenameOver(store::NewPath(pad), pad, nullptr, 0, data, 5));
    const std::vector<platform::FileRecordEntry> record = platform::StopFileRecord();
    EXPECT_EQ(store_test::Bytes(pad).size(), 5u);
    std::vector<platform::FileStep> stappen;
    for (const platform::FileRecordEntry& e : record) {
      if (e.step == platform::FileStep::Remove || e.step == platform::FileStep::Rename)
        stappen.push_back(e.step);
    }
    using platform::FileStep;
    EXPECT_EQ(stappen, pad.starts_with(werk)
                           ? std::vector<FileStep>({FileStep::Remove, FileStep::Rename})
                           : std::vector<FileStep>({FileStep::Rename}));
  }
}

}  // namespace
