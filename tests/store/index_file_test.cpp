/*
 * Checks how an index file reaches the disk: a header of 20 zero bytes followed by entries of a
 * fixed size. Each test builds its entries as raw little-endian bytes, lets an IndexFile save or
 * read them in a folder of its own, and compares the whole file byte for byte. A direct-mode save
 * reaches the file at once, in memory mode the bytes wait for WriteAll, and inside a BulkScope
 * they wait for the end of the outermost scope. Injected faults and leftover side files show which
 * version survives a save that did not finish.
 */
#include "store/index_file.h"

#include <gtest/gtest.h>

#include "app/exception.h"
#include "platform/file_attributes.h"
#include "store/bulk_scope.h"
#include "store/side_files.h"
#include "store_test_util.h"

using store_test::Bytes;
using store_test::Exists;
using store_test::PutBytes;
using store_test::TempDir;

namespace {

// Entries of 8 bytes: a person id and a record number, as the birth index.
std::vector<uint8_t> Entries(std::initializer_list<std::pair<uint32_t, uint32_t>> pairs) {
  // The key goes first and the record number second, each low byte first: {9, 2} becomes 9 0 0 0 2
  // 0 0 0.
  std::vector<uint8_t> out;
  for (auto [key, rec] : pairs) {
    store_test::PutLe32(out, key);
    store_test::PutLe32(out, rec);
  }
  return out;
}

// The complete image expected on disk; ReadAll fills its buffer with the entries alone, so tests
// compare that without this header.
std::vector<uint8_t> WithHeader(const std::vector<uint8_t>& entries) {
  std::vector<uint8_t> out(20, 0);
  out.insert(out.end(), entries.begin(), entries.end());
  return out;
}

// A failed ASSERT leaves only this helper, so the calling test runs on with a file that may not be
// open.
void MakeIndex(IndexFile& f, const std::string& path) {
  ASSERT_TRUE(f.Create(path));
  ASSERT_TRUE(f.Open(path, 8, "Geboorte index"));
}

}  // namespace

TEST(IndexFile, SavesGoldenBytesWithNoneAndWithThreeEntries) {
  TempDir dir;
  const std::string path = dir.File("t_xpi.hlf");
  IndexFile f;
  MakeIndex(f, path);
  EXPECT_EQ(Bytes(path).size(), 0u) << "a new index file is empty";
  EXPECT_EQ(f.Size(), 0);
  EXPECT_EQ(f.Count(), 0u);
  EXPECT_FALSE(f.Create(path));

  // Saving no entries still writes the header: the file grows from 0 to 20 bytes while Count stays
  // 0.
  ASSERT_TRUE(f.Save({}, false));
  EXPECT_EQ(Bytes(path), std::vector<uint8_t>(20, 0));
  EXPECT_EQ(f.Count(), 0u);

  // The key 0xFFFFFFFE pins that large unsigned ids keep all their bits. Three entries give 20 + 3
  // * 8 = 44 bytes.
  const auto three = Entries({{7, 0}, {9, 2}, {0xFFFFFFFE, 1}});
  ASSERT_TRUE(f.Save(three, true));
  const std::vector<uint8_t> golden = {0,    0,    0,    0,    0, 0, 0, 0, 0, 0,
                                       0,    0,    0,    0,    0, 0, 0, 0, 0, 0,  // header
                                       7,    0,    0,    0,    0, 0, 0, 0,  // person 7, record 0
                                       9,    0,    0,    0,    2, 0, 0, 0,  // person 9, record 2
                                       0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0};
  EXPECT_EQ(Bytes(path), golden);
  EXPECT_EQ(f.Size(), 44);
  EXPECT_EQ(f.Count(), 3u);
  EXPECT_TRUE(f.dirty);
  EXPECT_TRUE(f.realdirty);
  EXPECT_TRUE(platform::HasArchiveMark(path));
  EXPECT_TRUE(platform::IsReadOnly(path));
  EXPECT_FALSE(Exists(store::NewPath(path)));
  EXPECT_FALSE(Exists(store::OldPath(path)));

  std::vector<uint8_t> back(24);
  ASSERT_TRUE(f.ReadAll(back));
  EXPECT_EQ(back, three);
}

TEST(IndexFile, FailedSaveKeepsThePreviousFileWhole) {
  const struct {
    platform::FaultOp op;
    const char* part;
  } cases[] = {
      {platform::FaultOp::Open, "t_xpi.hlf$$$"},
      {platform::FaultOp::Write, "t_xpi.hlf$$$"},
      {platform::FaultOp::Flush, "t_xpi.hlf$$$"},
      {platform::FaultOp::Rename, "t_xpi.hlf$$$"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    TempDir dir;
    const std::string path = dir.File("t_xpi.hlf");
    IndexFile f;
    MakeIndex(f, path);
    // A good first save gives the failing one something to lose; the fault is set only after it,
    // so it can hit only the second save.
    const auto one = Entries({{1, 0}});
    ASSERT_TRUE(f.Save(one, false));
    platform::InjectFault(c.op, c.part);
    EXPECT_FALSE(f.Save(Entries({{1, 0}, {2, 1}}), true));
    EXPECT_EQ(Bytes(path), WithHeader(one));
    EXPECT_FALSE(Exists(store::NewPath(path)));
  }
}

TEST(IndexFile, MissingFileAndShortReadsAreReported) {
  TempDir dir;
  const std::string path = dir.File("t_xhi.hlf");
  IndexFile f;
  try {
    f.Open(path, 20, "Huwelijk index");
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Bestand " + path + " is niet aanwezig");
  }
  // The 12 bytes end inside the header: Open accepts that and Count gives 0 rather than a negative
  // size, but ReadAll throws.
  PutBytes(path, std::vector<uint8_t>(12, 0));
  ASSERT_TRUE(f.Open(path, 20, "Huwelijk index"));
  EXPECT_EQ(f.Count(), 0u) << "shorter than the header: no entries";
  std::vector<uint8_t> buffer(20);
  try {
    f.ReadAll(buffer);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Kan informatie van bestand Huwelijk index niet lezen");
  }
  // Now the header and one entry of 20 bytes are there, but the buffer asks for two, so the read
  // runs short in the entries and gives the other message.
  PutBytes(path, std::vector<uint8_t>(20 + 20, 0));
  buffer.resize(40);
  try {
    f.ReadAll(buffer);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Kan bestand  Huwelijk index niet lezen");
  }
}

TEST(IndexFile, LeftoversOfAnInterruptedSaveAreResolvedAtOpen) {
  TempDir dir;
  const std::string path = dir.File("t_xoi.hlf");
  const auto previous = WithHeader(Entries({{3, 0}}));
  // Only the moved-aside previous version is left.
  PutBytes(store::OldPath(path), previous);
  // Three bytes stand for a new version cut off while being written. Open must bring back the
  // moved-aside one and clear both side files.
  PutBytes(store::NewPath(path), {1, 2, 3});
  IndexFile f;
  ASSERT_TRUE(f.Open(path, 8, "Overlijden index"));
  EXPECT_EQ(Bytes(path), previous);
  EXPECT_FALSE(Exists(store::NewPath(path)));
  EXPECT_FALSE(Exists(store::OldPath(path)));
}

TEST(IndexFile, MemoryModeWaitsForWriteAllAndNeverWritesAnOlderImage) {
  TempDir dir;
  const std::string path = dir.File("t_xfi.hlf");
  const auto loaded = Entries({{1, 0}, {4, 1}});
  PutBytes(path, WithHeader(loaded));
  IndexFile f(false);
  ASSERT_TRUE(f.Open(path, 8, "Feit index"));
  std::vector<uint8_t> back(16);
  ASSERT_TRUE(f.ReadAll(back));
  EXPECT_EQ(back, loaded) << "a tree loaded in memory mode gets the entries";

  const auto changed = Entries({{1, 0}, {2, 2}, {4, 1}});
  // In memory mode Save reports success and leaves the file alone, so realdirty stays false until
  // something is really written.
  ASSERT_TRUE(f.Save(changed, true));
  EXPECT_EQ(Bytes(path), WithHeader(loaded));
  EXPECT_FALSE(f.realdirty);
  ASSERT_TRUE(f.WriteAll(changed));
  EXPECT_EQ(Bytes(path), WithHeader(changed));
  EXPECT_TRUE(f.dirty);
  f.Close();
  EXPECT_EQ(Bytes(path), WithHeader(changed));
  EXPECT_TRUE(platform::HasArchiveMark(path));

  // Passing the older entries makes a wrong write visible: in direct mode WriteAll returns true
  // but must not put them back over the changed ones.
  IndexFile direct;
  ASSERT_TRUE(direct.Open(path, 8, "Feit index"));
  ASSERT_TRUE(direct.WriteAll(loaded)) << "direct mode: nothing to do";
  EXPECT_EQ(Bytes(path), WithHeader(changed));
}

TEST(IndexFile, BulkScopeWritesOnceWithTheArrayAsItIsAtTheEnd) {
  TempDir dir;
  const std::string path = dir.File("t_xmi.hlf");
  IndexFile f;
  MakeIndex(f, path);
  IndexFile untouched;
  MakeIndex(untouched, dir.File("t_gri.hlf"));
  std::vector<uint8_t> array;
  {
    BulkScope scope;
    // The scope takes a function rather than a span because the array moves in memory as it grows.
    // The array is declared before the scope, since the function is still called when the scope
    // ends.
    scope.Add(f, [&] { return std::span<const uint8_t>(array); });
    scope.Add(untouched, [] { return std::span<const uint8_t>(); });
    for (uint32_t id = 1; id <= 50; ++id) {
      const auto entry = Entries({{id, id - 1}});
      array.insert(array.end(), entry.begin(), entry.end());
      // Only the third save passes true; the 47 after it pass false and must not wipe out that
      // change.
      ASSERT_TRUE(f.Save(array, id == 3));
    }
    EXPECT_TRUE(Bytes(path).empty()) << "nothing is written inside the scope";
    EXPECT_FALSE(f.realdirty);
    // The array changes after its last save; the end writes what it holds.
    array.resize(8 * 40);
  }
  // The array was cut from 50 to 40 entries without another save, so the file holds 20 + 320
  // bytes.
  EXPECT_EQ(Bytes(path), WithHeader(array));
  EXPECT_TRUE(f.dirty) << "a change inside the scope counts";
  EXPECT_TRUE(Bytes(dir.File("t_gri.hlf")).empty()) << "a file without saves is not written";
  ASSERT_TRUE(f.Save({}, false));
  EXPECT_EQ(Bytes(path).size(), 20u) << "after the scope saves write through again";
}

TEST(IndexFile, NestedBulkScopesWriteAtTheOutermostEnd) {
  TempDir dir;
  const std::string path = dir.File("t_kp.hlf");
  IndexFile f;
  MakeIndex(f, path);
  std::vector<uint8_t> array = Entries({{1, 1}});
  BulkScope outer;
  outer.Add(f, [&] { return std::span<const uint8_t>(array); });
  {
    BulkScope inner;
    // The same file is added to both scopes; the inner Finish returns true without writing, as the
    // outer one still holds the write back.
    inner.Add(f, [&] { return std::span<const uint8_t>(array); });
    ASSERT_TRUE(f.Save(array, true));
    EXPECT_TRUE(inner.Finish());
  }
  EXPECT_TRUE(Bytes(path).empty());
  // Set after the inner scope has ended, so the fault meets the outer write. Finish is called by
  // hand here because a destructor could not return the failure.
  platform::InjectFault(platform::FaultOp::Write, "t_kp.hlf$$$");
  EXPECT_FALSE(outer.Finish()) << "a failed write at the end is reported";
  EXPECT_TRUE(Bytes(path).empty());
}
