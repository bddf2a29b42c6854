// The base of a work folder's journal: the stamp of the container the
// folder stands on, written as the journal's first record together with
// the first edit after an open or a save, and read back without the rest.
#include <gtest/gtest.h>
#include <xxhash.h>

#include <filesystem>

#include "app/file_utils.h"
#include "model/stamboom_open.h"
#include "store/open_test_helpers.h"

namespace {

namespace fs = std::filesystem;
using open_test::Omgeving;

TEST(JournaalBasis, TheFirstEditWritesTheStampOfTheContainerBeforeItsRecords) {
  Omgeving o;
  const std::string pad = o.NieuweBoom("Fam");
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(pad));
  const std::string journaal = boom.BasisPad() + IndexJournaal::kExtensie;
  for (const bool bewaard : {false, true}) {
    SCOPED_TRACE(bewaard ? "after a save" : "after the open");
    // Nothing is written before an edit needs the journal.
    EXPECT_EQ(GetFileSize64(journaal), 0);
    EXPECT_FALSE(IndexJournaal::LeesBasis(journaal).records);
    open_test::NieuweGroep(boom, bewaard ? "Twee" : "Een");

    // The journal's version (kind 7, version 1), then u32 magic "KHRJ", u32
    // length, u32 CRC-32, kind 5 and the stamp: the tree id, the size, the
    // 64-bit XXH3 of the file's bytes and "XXH3".
    const std::vector<uint8_t> versie = {0x4B, 0x48, 0x52, 0x4A, 0x05, 0x00, 0x00, 0x00, 0x68,
                                         0x4C, 0xBE, 0xCC, 0x07, 0x01, 0x00, 0x00, 0x00};
    auto bytes = store_test::Bytes(journaal);
    ASSERT_GT(bytes.size(), versie.size() + 12u + 37u);
    EXPECT_TRUE(std::equal(versie.begin(), versie.end(), bytes.begin()));
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(versie.size()));
    EXPECT_EQ(platform::GetLe32(bytes.data()), 0x4A52484Bu);
    EXPECT_EQ(platform::GetLe32(bytes.data() + 4), 37u);
    EXPECT_EQ(bytes[12], 5);
    const std::vector<uint8_t> stempel(bytes.begin() + 13, bytes.begin() + 49);
    EXPECT_EQ(std::string(stempel.begin() + 32, stempel.end()), "XXH3");
    EXPECT_TRUE(
        std::equal(boom.Header().treeGuid.begin(), boom.Header().treeGuid.end(), stempel.begin()));
    EXPECT_EQ(platform::GetLe64(stempel.data() + 16), fs::file_size(pad));
    const auto inhoud = store_test::Bytes(pad);
    EXPECT_EQ(platform::GetLe64(stempel.data() + 24), XXH3_64bits(inhoud.data(), inhoud.size()));
    EXPECT_EQ(stempel, ContainerStempel(pad));
    const IndexJournaal::Basis basis = IndexJournaal::LeesBasis(journaal);
    EXPECT_TRUE(basis.bekend);
    EXPECT_EQ(basis.stempel, stempel);
    EXPECT_TRUE(basis.records);
    ASSERT_TRUE(boom.Save(""));
  }
}

// A journal of an earlier version starts with its records: its base is not
// known, and a missing journal holds no records.
TEST(JournaalBasis, AJournalWithoutABaseHasNoKnownBase) {
  Omgeving o;
  const std::string journaal = o.Pad("oud.jrn");
  EXPECT_FALSE(IndexJournaal::LeesBasis(journaal).records);
  // A checkpoint record (kind 2) first, as an older journal holds it.
  std::vector<uint8_t> record = {0x4B, 0x48, 0x52, 0x4A, 13, 0, 0, 0, 0, 0, 0, 0, 2};
  record.resize(12 + 13);
  store_test::PutBytes(journaal, record);
  const IndexJournaal::Basis basis = IndexJournaal::LeesBasis(journaal);
  EXPECT_FALSE(basis.bekend);
  EXPECT_TRUE(basis.records);
}

}  // namespace
