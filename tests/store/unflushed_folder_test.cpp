// The table writes of a work folder that is only packed and removed skip
// their flush while the folder is marked; every other file still flushes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace
