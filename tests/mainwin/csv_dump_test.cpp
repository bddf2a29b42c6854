// The raw CSV dump: golden lines of the three record kinds and the files
// beside the tree.
#include "mainwin/csv_dump.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../tools/synthetic_family_tree.h"
#include "fixtures/familie.h"
#include "records/record_codec.h"

namespace fs = std::filesystem;
using fixtures::Familie;

namespace {

void Le32(std::vector<uint8_t>& r, size_t o, uint32_t w) {
  for (int i = 0; i < 4; ++i) r[o + i] = static_cast<uint8_t>(w >> (8 * i));
}

std::string Lees(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(CsvDump, PersonLineColumnByColumn) {
  std::vector<uint8_t> r(144, 0);
  Le32(r, 0, 7);            // 1
  Le32(r, 16, 0xFFFFFFFF);  // 5: signed
  r[20] = 0xFE;             // 6: signed 8-bit
  r[21] = 0x01;
  Le32(r, 24, 19500101);
  r[32] = 0xC8;  // 10: unsigned 8-bit
  r[33] = 0x05;  // 11..18
  r[34] = 0x80;  // 26
  r[35] = 0x01;  // 27
  r[36] = 0xA7;  // bits 0,1,2 set, bit 3 not written, high nibble 10
  r[37] = 0xFF;  // not written
  Le32(r, 40, 3);
  Le32(r, 44, 4);
  r[68] = 0x80;  // 46: -128
  r[69] = 0xFF;  // not written
  Le32(r, 72, 72);
  Le32(r, 76, 76);
  Le32(r, 140, 140);
  std::string verwacht = "7,0,0,0,-1,-2,1,19500101,0,200,";
  verwacht += "1,0,1,0,0,0,0,0,";  // byte 33 = 0x05
  verwacht += "0,0,0,0,0,0,0,1,";  // byte 34 = 0x80
  verwacht += "1,0,0,0,0,0,0,0,";  // byte 35 = 0x01
  verwacht += "1,10,3,1,1,4,";     // byte 36 bit 0, high nibble, 40, bit 1, bit 2, 44
  verwacht += "0,0,0,0,0,-128,72,76";
  for (int i = 0; i < 15; ++i) verwacht += ",0";
  verwacht += ",140\r\n";
  EXPECT_EQ(CsvPersoonRegel(r), verwacht);
}

TEST(CsvDump, RelationAndLinkLines) {
  std::vector<uint8_t> h(72, 0);
  Le32(h, 0, 1);
  Le32(h, 4, 2);
  Le32(h, 8, 3);
  h[12] = 0xFF;  // unsigned 16-bit: 65535
  h[13] = 0xFF;
  // Word at 14: bits 0-1 = 3, bit 2 = 1, bits 3-15 = 8191 (all set).
  h[14] = 0xFF;
  h[15] = 0xFF;
  Le32(h, 16, 0x80000000u);
  Le32(h, 68, 68);
  std::string rel = "3,1,2,65535,3,1,8191,-2147483648";
  for (int i = 0; i < 12; ++i) rel += ",0";
  rel += ",68\r\n";
  EXPECT_EQ(CsvRelatieRegel(h), rel);
  // Only the 13-bit value: bits 0-2 clear.
  h[14] = 0x08;
  h[15] = 0x00;
  EXPECT_EQ(CsvRelatieRegel(h).substr(0, 20), "3,1,2,65535,0,0,1,-2");

  Koppeling k{};
  k.personA = 5;
  k.personB = 6;
  k.relationId = 1;
  k.kind = -3;
  k.reserved14 = {0xFF, 0xFF};  // not written
  k.quality = 2;
  k.subKind = -1;
  k.position = 9;
  k.reserved28 = 0xFFFFFFFF;  // not written
  EXPECT_EQ(CsvKoppelingRegel(record_codec::Encode(k)), "1,5,6,-3,2,-1,9\r\n");
}

TEST(CsvDump, FilesBesideTheTreeWithEveryLiveRecord) {
  Familie f;
  Stamboom& boom = f.Boom();
  // A relation deleted from the first slot: the index has one entry less
  // than the table has slots, and the live record in the last slot is
  // dumped all the same.
  DataFile& rel = boom.Records(Stamboom::kHuwelijk);
  const uint32_t slots = rel.Count();
  ASSERT_GE(slots, 2u);
  std::vector<uint8_t> bytes(HUWELIJK::kSize);
  ASSERT_TRUE(rel.Read(bytes, 0));
  const auto eerste = record_codec::Decode<HUWELIJK>(bytes, rel.alias());
  ASSERT_TRUE(rel.Read(bytes, slots - 1));
  const std::string laatste = CsvRelatieRegel(bytes);
  boom.DeleteHuwelijk(eerste.partner1, eerste.partner2, eerste.relationId);
  ASSERT_EQ(boom.huwelijkIndex.size(), slots - 1);
  EXPECT_TRUE(SchrijfCsvDump(boom).empty());

  const std::string basis = boom.Folder() + boom.Naam();
  const std::string relaties = Lees(basis + "_relaties.csv");
  size_t regels = 0;
  for (size_t p = relaties.find("\r\n"); p != std::string::npos; p = relaties.find("\r\n", p + 2)) {
    ++regels;
  }
  EXPECT_EQ(regels, slots - 1);
  EXPECT_NE(relaties.find(laatste), std::string::npos);
  EXPECT_EQ(relaties.find('\n'), relaties.find("\r\n") + 1);

  // Every link twice, once per direction, in the index's order.
  std::string koppelingen;
  for (const Koppeling& k : boom.koppelingen)
    koppelingen += CsvKoppelingRegel(record_codec::Encode(k));
  EXPECT_EQ(Lees(basis + "_koppelingen.csv"), koppelingen);
  const std::string pieterEls = "1,5,6,1,";
  const std::string elsPieter = "1,6,5,1,";
  EXPECT_NE(koppelingen.find(pieterEls), std::string::npos);
  EXPECT_NE(koppelingen.find(elsPieter), std::string::npos);

  // Persons: the deleted slot is left out, every other slot is a line.
  const std::string personen = Lees(basis + "_personen.csv");
  EXPECT_EQ(personen.find("\r\n12,"), std::string::npos);
  EXPECT_NE(personen.find("\r\n13,"), std::string::npos);
  EXPECT_EQ(personen.rfind("1,", 0), 0u);

  // Twice: the files are replaced, no side files stay.
  EXPECT_TRUE(SchrijfCsvDump(boom).empty());
  EXPECT_EQ(Lees(basis + "_personen.csv"), personen);
  EXPECT_FALSE(fs::exists(basis + "_personen.csv.tmp"));
}

TEST(CsvDump, AFileThatCannotBeWrittenIsReportedAndTheOthersAreWritten) {
  Familie f;
  Stamboom& boom = f.Boom();
  const std::string basis = boom.Folder() + boom.Naam();
  // A folder where the links file should go: it cannot be replaced.
  fs::create_directories(basis + "_koppelingen.csv");
  const auto fouten = SchrijfCsvDump(boom);
  ASSERT_EQ(fouten.size(), 1u);
  EXPECT_NE(fouten[0].find("_koppelingen.csv"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(basis + "_koppelingen.csv"));
  EXPECT_FALSE(fs::exists(basis + "_koppelingen.csv.tmp"));
  EXPECT_TRUE(fs::is_regular_file(basis + "_relaties.csv"));
  EXPECT_TRUE(fs::is_regular_file(basis + "_personen.csv"));
}

TEST(CsvDump, FilesLargerThanOneWriteHoldEveryLineOnce) {
  // Persons and links of near a megabyte: written block by block, the files
  // must still be their lines joined, in order, nothing lost or doubled at
  // a block edge.
  synthetic::FamilieBoom gen(6000, 5);
  ASSERT_TRUE(gen.IsOpen());
  Stamboom& boom = gen.Tree();
  ASSERT_TRUE(SchrijfCsvDump(boom).empty());
  const std::string basis = boom.Folder() + boom.Naam();
  const struct {
    size_t tabel;
    const char* achter;
    std::string (*regel)(std::span<const uint8_t>);
  } tabellen[] = {{Stamboom::kPersoon, "_personen.csv", CsvPersoonRegel},
                  {Stamboom::kHuwelijk, "_relaties.csv", CsvRelatieRegel}};
  for (const auto& t : tabellen) {
    std::string verwacht;
    boom.Records(t.tabel).ForEachLive(
        [&](uint32_t, std::span<const uint8_t> rec) { verwacht += t.regel(rec); });
    const std::string inhoud = Lees(basis + t.achter);
    EXPECT_EQ(inhoud.size(), verwacht.size()) << t.achter;
    EXPECT_TRUE(inhoud == verwacht) << t.achter;
  }
  EXPECT_GT(Lees(basis + "_personen.csv").size(), size_t{512} << 10);
  std::string koppelingen;
  for (const Koppeling& k : boom.koppelingen)
    koppelingen += CsvKoppelingRegel(record_codec::Encode(k));
  const std::string inhoud = Lees(basis + "_koppelingen.csv");
  EXPECT_EQ(inhoud.size(), koppelingen.size());
  EXPECT_TRUE(inhoud == koppelingen);
}

}  // namespace
