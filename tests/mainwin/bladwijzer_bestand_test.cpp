// The bookmark file of a tree: its bytes, damaged files, a failing write and
// the trip through the container.
#include "mainwin/bladwijzer_bestand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/log.h"
#include "fixtures/familie.h"
#include "fixtures/log_opvang.h"
#include "fixtures/temp_dir.h"
#include "model/stamboom.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"

namespace {

using fixtures::TempDir;

// A read that fails is recorded with EXPECT, as ASSERT cannot be used in a function that returns a
// value; the test then goes on with whatever the string holds.
std::string Lees(const std::string& pad) {
  std::string bytes;
  EXPECT_TRUE(platform::ReadWholeFile(pad, bytes));
  return bytes;
}

// The attributes are reset first, because a bookmark file is left read-only once written and would
// otherwise stand in the way here. A failed ASSERT leaves only this helper; the calling test runs
// on.
void Schrijf(const std::string& pad, const std::string& bytes) {
  if (platform::FileExists(pad)) platform::SetFileAttributes(pad, platform::kAttrNormal);
  ASSERT_TRUE(platform::WriteWholeFileAtomic(pad, bytes.data(), bytes.size()));
}

TEST(BladwijzerBestand, GoldenBytes) {
  TempDir map;
  const std::string pad = BladwijzerPad(map.File("Smit"));
  EXPECT_EQ(pad, map.File("Smit_tb.hlf"));

  ASSERT_TRUE(SchrijfBladwijzers(pad, {}));
  // The length is given because a string built from the literal alone would stop at the first zero
  // byte and be empty.
  EXPECT_EQ(Lees(pad), std::string("\x00\x00\x00\x00", 4));
  EXPECT_TRUE(platform::IsReadOnly(pad));

  // Four different bytes in 0x01020304 show the byte order, and 0xFFFFFFFE has its top bit set, so
  // an id must come back unsigned. The file is the 4-byte count and three ids of 4 bytes: 16
  // bytes.
  const std::vector<uint32_t> drie{5, 0x01020304, 0xFFFFFFFE};
  ASSERT_TRUE(SchrijfBladwijzers(pad, drie));  // over the read-only file
  EXPECT_EQ(Lees(pad), std::string("\x03\x00\x00\x00"
                                   "\x05\x00\x00\x00"
                                   "\x04\x03\x02\x01"
                                   "\xFE\xFF\xFF\xFF",
                                   16));
  EXPECT_TRUE(platform::IsReadOnly(pad));
  const Bladwijzers terug = LeesBladwijzers(pad);
  EXPECT_TRUE(terug.gevonden);
  EXPECT_EQ(terug.aantal, 3);
  EXPECT_EQ(terug.ids, drie);
}

TEST(BladwijzerBestand, DamagedFilesGiveTheIdsThatAreThere) {
  struct Geval {
    const char* naam;
    std::string bytes;
    // The count the reader must report, which is the number of ids it could read and not the N
    // stored in the file.
    int32_t aantal;
    std::vector<uint32_t> ids;
    bool log;
  };
  // The ids expected are the smaller of N and the whole ids after the 4-byte count, with a
  // negative N as none. N = 1000 in 12 bytes gives (12 - 4) / 4 = 2; ten bytes with N = 2 give 1,
  // the half id dropped. Duplicates stay. A log line is due when N is negative or promises more
  // than is there, or when the count itself is cut short, but not for an empty file or for surplus
  // bytes.
  const Geval gevallen[] = {
      {"two ids, both 5", std::string("\x02\0\0\0\x05\0\0\0\x05\0\0\0", 12), 2, {5, 5}, false},
      {"no bookmarks", std::string("\0\0\0\0", 4), 0, {}, false},
      {"an empty file", std::string(), 0, {}, false},
      {"N = -1", std::string("\xFF\xFF\xFF\xFF\x05\0\0\0", 8), 0, {}, true},
      {"N = 1000 in 12 bytes",
       std::string("\xE8\x03\0\0\x07\0\0\0\x08\0\0\0", 12),
       2,
       {7, 8},
       true},
      {"N = 2^31-1 in 8 bytes", std::string("\xFF\xFF\xFF\x7F\x09\0\0\0", 8), 1, {9}, true},
      {"a file of 2 bytes", std::string("\x01\0", 2), 0, {}, true},
      {"half an id at the end", std::string("\x02\0\0\0\x05\0\0\0\x06\0", 10), 1, {5}, true},
      {"more bytes than the count names",
       std::string("\x01\0\0\0\x05\0\0\0\x06\0\0\0", 12),
       1,
       {5},
       false},
  };
  TempDir map;
  const std::string pad = map.File("Smit_tb.hlf");
  for (const Geval& g : gevallen) {
    Schrijf(pad, g.bytes);
    // Made anew for each case and after the file is written, so that only the reader's own lines
    // are counted.
    LogOpvang log;
    const Bladwijzers b = LeesBladwijzers(pad);
    EXPECT_TRUE(b.gevonden) << g.naam;
    EXPECT_EQ(b.aantal, g.aantal) << g.naam;
    EXPECT_EQ(b.ids, g.ids) << g.naam;
    EXPECT_EQ(!log.regels.empty(), g.log) << g.naam;
  }
  // A missing file gives no ids, just as an empty one does; only gevonden tells the two apart.
  const Bladwijzers geen = LeesBladwijzers(map.File("Anders_tb.hlf"));
  EXPECT_FALSE(geen.gevonden);
  EXPECT_TRUE(geen.ids.empty());
}

TEST(BladwijzerBestand, AFailedWriteLeavesTheOldFileWhole) {
  TempDir map;
  const std::string pad = map.File("Smit_tb.hlf");
  const std::vector<uint32_t> oud{3, 4};
  ASSERT_TRUE(SchrijfBladwijzers(pad, oud));
  const std::string bytes = Lees(pad);
  // Each step of replacing the file fails in turn, and after each the old bytes and the read-only
  // attribute must both still be there.
  for (platform::FaultOp op : {platform::FaultOp::Open, platform::FaultOp::Write,
                               platform::FaultOp::Flush, platform::FaultOp::Rename}) {
    platform::InjectFault(op, "_tb.hlf");
    EXPECT_FALSE(SchrijfBladwijzers(pad, std::vector<uint32_t>{7, 8, 9}));
    // Cleared before the file is read back, so that no fault left over can hit the check itself.
    platform::ClearFaults();
    EXPECT_EQ(Lees(pad), bytes);
    EXPECT_TRUE(platform::IsReadOnly(pad));
    // No side file is left beside it.
    size_t bestanden = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(map.Path())) {
      ++bestanden;
    }
    EXPECT_EQ(bestanden, 1u);
  }
}

// The file lies in the work folder with the table files, so a save packs it
// and an open unpacks it again.
TEST(BladwijzerBestand, SurvivesSaveCloseAndOpen) {
  fixtures::Familie familie;
  Stamboom& boom = familie.Boom();
  // One id stands twice and the ids are not grouped, so a trip that sorted them or dropped doubles
  // would show.
  const std::vector<uint32_t> ids{fixtures::Familie::kTom, fixtures::Familie::kJan,
                                  fixtures::Familie::kTom};
  ASSERT_TRUE(SchrijfBladwijzers(BladwijzerPad(boom.BasisPad()), ids));
  // Set by hand, since the write above is given a path and ids but not the tree; Save must clear
  // it again.
  boom.TabsGewijzigd = true;
  ASSERT_TRUE(boom.Save(""));
  EXPECT_FALSE(boom.TabsGewijzigd);
  const std::string container = (familie.Map() / "Smit.hrdf").string();
  boom.Close();

  Stamboom weer(nullptr, true);
  ASSERT_TRUE(weer.Open(container));
  // The path is asked of the newly opened tree, not kept from the closed one, so the file read is
  // the one this open unpacked.
  const Bladwijzers gelezen = LeesBladwijzers(BladwijzerPad(weer.BasisPad()));
  EXPECT_TRUE(gelezen.gevonden);
  EXPECT_EQ(gelezen.ids, ids);
  weer.Close();
}

}  // namespace
