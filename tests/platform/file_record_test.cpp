// The order in which a whole-file write reaches the disk, read from the
// record of file steps: what a power cut may keep of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures/temp_dir.h"
#include "platform/file_io.h"
#include "platform/file_io_observer.h"

namespace {

using platform::FileStep;

// The steps of a record as "kind name" lines, temporary names shown as
// "tmp" and the folder as ".".
std::vector<std::string> Stappen(const std::vector<platform::FileRecordEntry>& record,
                                 const std::string& map, const std::string& doel) {
  const auto naam = [&](const std::string& pad) -> std::string {
    if (pad == doel) return "doel";
    if (pad == map || pad == map + "/") return ".";
    return pad.starts_with(doel + ".tmp~") ? "tmp" : pad;
  };
  static const char* kSoort[] = {"write", "flush", "folder flush", "sync", "rename", "remove"};
  std::vector<std::string> uit;
  for (const auto& e : record) {
    uit.push_back(std::string(kSoort[static_cast<int>(e.step)]) + " " + naam(e.path) +
                  (e.to.empty() ? "" : " -> " + naam(e.to)));
  }
  return uit;
}

// Flushed now, the file is on the disk before its rename and its new name
// after; flushed later, both wait for the sync of the whole run.
TEST(FileRecord, AWholeFileWriteFlushesTheFileBeforeItsRenameAndTheFolderAfter) {
  fixtures::TempDir dir;
  const std::string map = dir.Path().string();
  const std::string doel = dir.File("a.dat");
  struct Geval {
    platform::Durability durability;
    std::vector<std::string> stappen;
  };
  const Geval gevallen[] = {
      {platform::Durability::kNow,
       {"write tmp", "flush tmp", "rename tmp -> doel", "folder flush ."}},
      {platform::Durability::kLater, {"write tmp", "rename tmp -> doel"}},
  };
  for (const Geval& g : gevallen) {
    platform::StartFileRecord();
    ASSERT_TRUE(platform::WriteWholeFileAtomic(doel, "inhoud", 6, g.durability));
    EXPECT_EQ(Stappen(platform::StopFileRecord(), map, doel), g.stappen);
  }
}

// A folder that cannot be flushed after the rename: the write reports the
// failure, with the new content in place and no temporary file left.
TEST(FileRecord, AWholeFileWriteWhoseFolderCannotBeFlushedFails) {
  fixtures::TempDir dir;
  const std::string doel = dir.File("a.dat");
  ASSERT_TRUE(platform::WriteWholeFileAtomic(doel, "oud", 3));
  // The first flush is the file's, the second the folder's.
  platform::InjectFault(platform::FaultOp::Flush, dir.Path().string(), 2);
  EXPECT_FALSE(platform::WriteWholeFileAtomic(doel, "nieuw", 5));
  platform::ClearFaults();
  std::string inhoud;
  ASSERT_TRUE(platform::ReadWholeFile(doel, inhoud));
  EXPECT_EQ(inhoud, "nieuw");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
