// Reading a whole record file in blocks (loading a table) gives the live
// slots that reading slot by slot gives, across block ends, in direct and
// in memory mode.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "store/data_file.h"
#include "store_test_util.h"

using store_test::PutBytes;
using store_test::TempDir;

namespace {

constexpr uint32_t kR = 6;

// Enough slots of 10 bytes to fill two blocks of a megabyte and a part of
// a third; every seventh slot deleted, and half a slot at the end that a
// torn append left.
std::vector<uint8_t> Bestand(uint32_t slots) {
  std::vector<uint8_t> out(20, 0);
  for (uint32_t n = 0; n < slots; ++n) {
    store_test::PutLe32(out, n % 7 == 3 ? DataFile::kDeleted : 0);
    for (uint32_t i = 0; i < kR; ++i) out.push_back(static_cast<uint8_t>((n + i) % 251));
  }
  out.insert(out.end(), 5, 0x77);
  return out;
}

TEST(DataFileForEachLive, GivesTheLiveSlotsThatReadGives) {
  const uint32_t slots = 2 * ((1u << 20) / (kR + DataFile::kStatusSize)) + 11;
  for (const bool direct : {true, false}) {
    SCOPED_TRACE(direct ? "direct" : "geheugen");
    TempDir dir;
    const std::string path = dir.File("t_sp.hlf");
    PutBytes(path, Bestand(slots));
    DataFile f(direct);
    ASSERT_TRUE(f.Open(path, kR, "Persoon"));

    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> verwacht;
    std::vector<uint8_t> rec(kR);
    for (uint32_t n = 0; n < f.Count(); ++n) {
      if (f.Read(rec, n)) verwacht.emplace_back(n, rec);
    }
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> gelezen;
    f.ForEachLive([&](uint32_t n, std::span<const uint8_t> r) {
      gelezen.emplace_back(n, std::vector<uint8_t>(r.begin(), r.end()));
    });
    EXPECT_EQ(f.Count(), slots);
    EXPECT_EQ(verwacht.size(), slots - (slots + 3) / 7);
    EXPECT_EQ(gelezen, verwacht);
  }
}

TEST(DataFileForEachLive, AnEmptyFileGivesNothing) {
  TempDir dir;
  const std::string path = dir.File("t_sp.hlf");
  DataFile f;
  ASSERT_TRUE(f.Create(path));
  ASSERT_TRUE(f.Open(path, kR, "Persoon"));
  int aantal = 0;
  f.ForEachLive([&](uint32_t, std::span<const uint8_t>) { ++aantal; });
  EXPECT_EQ(aantal, 0);
}

}  // namespace
