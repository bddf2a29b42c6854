/*
 * Exercises File on real files in a temporary folder, through naming, opening, writing, seeking
 * and closing, and RenameFileStr beside it. A name has to be set before an open and outlasts a
 * close, so later opens reuse it. Results are checked by return value and by the bytes on disk.
 */
#include "store/file.h"

#include <gtest/gtest.h>

#include "platform/file_attributes.h"
#include "store_test_util.h"

using store_test::Bytes;
using store_test::PutBytes;
using store_test::TempDir;

TEST(File, LifeCycleAndRefusals) {
  TempDir dir;
  File f;
  EXPECT_EQ(f.state(), File::kNoName);
  EXPECT_FALSE(f.Open("rb")) << "no name yet";
  EXPECT_FALSE(f.SetName(std::string(256, 'a'))) << "longer than the name buffer";
  const std::string path = dir.File("out.txt");
  ASSERT_TRUE(f.SetName(path));
  EXPECT_EQ(f.state(), File::kClosed);
  EXPECT_FALSE(f.Open("r+b")) << "reading needs an existing file";
  ASSERT_TRUE(f.Open("wb"));
  EXPECT_FALSE(f.SetName(dir.File("other.txt"))) << "refused while open";
  EXPECT_FALSE(f.Write("x", 0)) << "an empty item is not written";
  ASSERT_TRUE(f.Write("Helmrod", 7));
  EXPECT_EQ(f.Size(), 7);
  EXPECT_TRUE(f.Seek(7)) << "the end itself is a position";
  EXPECT_FALSE(f.Seek(8));
  ASSERT_TRUE(f.Close());
  EXPECT_FALSE(f.Close());
  EXPECT_EQ(f.Size(), 7) << "size of a closed file";

  ASSERT_TRUE(f.Open("rb"));
  char buffer[8] = {};
  // Position 3 of the seven bytes leaves exactly four, "mrod", so the one-byte read after it has
  // to fail.
  ASSERT_TRUE(f.Seek(3));
  EXPECT_TRUE(f.Read(buffer, 4));
  EXPECT_EQ(std::string(buffer, 4), "mrod");
  EXPECT_FALSE(f.Read(buffer, 1)) << "nothing left";
  EXPECT_TRUE(f.Close());
}

TEST(File, WritingMakesAReadOnlyFileWritableAndTruncatesIt) {
  TempDir dir;
  const std::string path = dir.File("ro.txt");
  // Four bytes, longer than the two written below, so a missed truncation would leave "d!" behind.
  PutBytes(path, {'o', 'l', 'd', '!'});
  platform::SetFileAttributes(path, platform::kAttrReadOnly);
  File f;
  ASSERT_TRUE(f.SetName(path));
  ASSERT_TRUE(f.Open("wb"));
  EXPECT_FALSE(platform::IsReadOnly(path));
  ASSERT_TRUE(f.Write("ab", 2));
  EXPECT_TRUE(f.Close());
  EXPECT_EQ(Bytes(path), (std::vector<uint8_t>{'a', 'b'}));

  // Append mode keeps the two bytes already there, unlike the "wb" open above.
  ASSERT_TRUE(f.Open("ab"));
  ASSERT_TRUE(f.Write("c", 1));
  EXPECT_TRUE(f.Close());
  EXPECT_EQ(Bytes(path), (std::vector<uint8_t>{'a', 'b', 'c'}));
}

TEST(File, RenameDoesNotReplaceAnExistingFile) {
  TempDir dir;
  PutBytes(dir.File("a"), {'1'});
  PutBytes(dir.File("b"), {'2'});
  EXPECT_FALSE(RenameFileStr(dir.File("a"), dir.File("b")));
  EXPECT_EQ(Bytes(dir.File("b")), (std::vector<uint8_t>{'2'}));
  // Also shows that the refused rename left its source in place.
  EXPECT_TRUE(RenameFileStr(dir.File("a"), dir.File("c")));
  EXPECT_EQ(Bytes(dir.File("c")), (std::vector<uint8_t>{'1'}));
}
