#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixtures/temp_dir.h"
#include "platform/endian.h"
#include "platform/file_attributes.h"

namespace fs = std::filesystem;

namespace {

using fixtures::TempDir;

TEST(FileIo, AtomicWriteKeepsOldFileWhenWriteFails) {
  TempDir dir;
  const std::string path = dir.File("a.dat");
  ASSERT_TRUE(platform::WriteWholeFileAtomic(path, "old", 3));
  platform::InjectFault(platform::FaultOp::Write, "a.dat");
  EXPECT_FALSE(platform::WriteWholeFileAtomic(path, "newer", 5));
  std::string content;
  ASSERT_TRUE(platform::ReadWholeFile(path, content));
  EXPECT_EQ(content, "old");
  EXPECT_FALSE(fs::exists(path + ".tmp~"));
  platform::ClearFaults();
}

TEST(FileIo, FaultHitsOnlyTheCountedCall) {
  TempDir dir;
  const std::string path = dir.File("b.dat");
  platform::RawFile f;
  ASSERT_TRUE(f.Open(path, platform::FileMode::Create));
  platform::InjectFault(platform::FaultOp::Write, "b.dat", 2);
  EXPECT_TRUE(f.WriteAt(0, "x", 1));
  EXPECT_FALSE(f.WriteAt(1, "y", 1));
  EXPECT_TRUE(f.WriteAt(1, "z", 1));
  char buf[2];
  EXPECT_EQ(f.ReadAt(0, buf, 2), 2);
  EXPECT_EQ(std::string(buf, 2), "xz");
  platform::ClearFaults();
}

TEST(FileAttributes, ReadOnlyAndArchiveAreIndependent) {
  TempDir dir;
  const std::string path = dir.File("c.dat");
  ASSERT_TRUE(platform::WriteWholeFileAtomic(path, "1", 1));
  EXPECT_EQ(platform::GetFileAttributes(path), platform::kAttrNormal);
  ASSERT_TRUE(platform::SetFileAttributes(path, platform::kAttrReadOnly | platform::kAttrArchive));
  EXPECT_TRUE(platform::IsReadOnly(path));
  EXPECT_TRUE(platform::HasArchiveMark(path));
  ASSERT_TRUE(platform::SetFileAttributes(path, platform::kAttrReadOnly));
  EXPECT_TRUE(platform::IsReadOnly(path));
  EXPECT_FALSE(platform::HasArchiveMark(path));
  ASSERT_TRUE(platform::SetFileAttributes(path, platform::kAttrNormal));
  EXPECT_EQ(platform::GetFileAttributes(path), platform::kAttrNormal);
  EXPECT_EQ(platform::GetFileAttributes(dir.File("missing")), platform::kInvalidAttributes);
}

TEST(Endian, ReaderRefusesShortInput) {
  const uint8_t bytes[] = {0x78, 0x56, 0x34, 0x12, 0xFF};
  platform::ByteReader r(bytes);
  EXPECT_EQ(r.U32(0), 0x12345678u);
  EXPECT_EQ(r.I16(3), static_cast<int16_t>(0xFF12));
  EXPECT_THROW(r.U32(2), std::out_of_range);
  EXPECT_THROW(r.U8(5), std::out_of_range);
}

}  // namespace
