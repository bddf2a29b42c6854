/*
 * Checks how memory figures are read, formatted, dumped and logged. Parsers and dump get fixed
 * texts and structs, so their output can be compared exactly; the live readers are only held to
 * relations between figures. GealloceerdRegel remembers its last value between calls, and its test
 * therefore resets it on both sides. The log tests pass through a GeheugenLog that touches the
 * disk only at its first line, and tries again at the next line when that fails.
 */
#include "app/geheugen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/memory_pool.h"
#include "fixtures/temp_dir.h"
#include "platform/file_io.h"

namespace {

TEST(GeheugenTest, ReadsTheFiguresLinuxGives) {
  const char meminfo[] =
      "MemTotal:       16303412 kB\n"
      "MemFree:         1034020 kB\n"
      "MemAvailable:    9012345 kB\n";
  const FysiekGeheugen f = FysiekUitMeminfo(meminfo);
  // The file counts in units of 1024 bytes, and the results are in bytes.
  EXPECT_EQ(f.totaal, 16303412LL * 1024);
  // Taken from MemAvailable and not from MemFree, which has a different value here so that a
  // mix-up shows.
  EXPECT_EQ(f.beschikbaar, 9012345LL * 1024);
  // A key that only starts the same is not the key.
  EXPECT_EQ(FysiekUitMeminfo("MemTotalX: 5 kB\n").totaal, 0);
  // The current VmSize is wanted and not the peak, and the tab and blanks before the number are
  // skipped.
  EXPECT_EQ(AdresruimteUitStatus("Name:\thelmrod\nVmPeak:\t  9000 kB\nVmSize:\t  8000 kB\n"),
            8000LL * 1024);
  EXPECT_EQ(AdresruimteUitStatus(""), 0);

  // The live readers give figures that fit together.
  const FysiekGeheugen live = LeesFysiekGeheugen();
  EXPECT_GT(live.totaal, 0);
  EXPECT_LE(live.beschikbaar, live.totaal);
  const HeapStatus heap = LeesHeapStatus();
  EXPECT_GT(heap.adresruimte, heap.gealloceerd);
  EXPECT_EQ(heap.overhead, 0);
}

TEST(GeheugenTest, NumbersWithSeparatorsAndWidth) {
  const struct {
    int64_t waarde;
    char scheiding;
    int breedte;
    const char* tekst;
  } gevallen[] = {
      {0, '.', 0, "0"},
      {999, '.', 0, "999"},
      {1000, '.', 0, "1.000"},
      {-1234567, ',', 0, "-1,234,567"},
      {1234567, 0, 0, "1234567"},
      {1234, '.', 10, "     1.234"},
      {12345678901LL, '.', 10, "12.345.678.901"},  // wider than the field: not cut
  };
  for (const auto& g : gevallen) {
    EXPECT_EQ(GeheugenGetal(g.waarde, g.scheiding, g.breedte), g.tekst) << g.waarde;
  }
  // One byte short of 3 MiB gives 2: the division rounds down.
  EXPECT_EQ(GeheugenMiB(3 * 1048576 - 1), 2);
}

TEST(GeheugenTest, DumpWithoutTreeIsElevenLinesAndAnEmptyOne) {
  const FysiekGeheugen f{8000000, 3000000};
  const HeapStatus h{900000, 500000, 20000, 0};
  // The used figure is not passed in but derived: 8,000,000 - 3,000,000. The null pointer means
  // that no tree is open, which leaves out the whole tree part.
  const std::vector<std::string> r = GeheugenDump(f, h, 4096, nullptr, "10:11:12:3", '.');
  const std::vector<std::string> verwacht = {
      "Dump 10:11:12:3",
      "Systeem",
      "Totaal geheugen: 8.000.000",
      "Gebruikt geheugen: 5.000.000",
      "Beschikbaar geheugen: 3.000.000",
      "Overhead: 0",
      "Helmrod",
      "Beschikbaar geheugen: 900.000",
      "Gealloceerd geheugen: 500.000",
      "Vrij geheugen: 20.000",
      "Vrij in Helmrod MM pool: 4.096",
      "",
  };
  EXPECT_EQ(r, verwacht);
}

TEST(GeheugenTest, DumpWithTreeCountsTablesAndPools) {
  BoomGeheugen boom;
  boom.pad = "/data/familie.hrdf";
  boom.personen = 10;
  // Every table gets a different count and every pool a different size, so two that are swapped
  // show up in a line or a total.
  for (uint32_t i = 0; i < 10; ++i) boom.index[i] = i + 1;
  for (int i = 0; i < 26; ++i) boom.pool[i] = 100 * (i + 1);
  const std::vector<std::string> r = GeheugenDump({}, {}, 0, &boom, "t", 0);
  // 11 lines as without a tree, the tree's path, 3 totals, 11 indexes, 24 pools and the closing
  // empty line.
  ASSERT_EQ(r.size(), 51u);
  EXPECT_EQ(r[11], "Stamboom: /data/familie.hrdf");
  // I = 10*264 + 1*32 + 2*40 + 3*72 + 4*40 + 5*64 + 6*28 + 7*20 + 8*108 + 9*124 + 10*16
  const int64_t i_totaal = 2640 + 32 + 80 + 216 + 160 + 320 + 168 + 140 + 864 + 1116 + 160;
  // T: every pool but slots 15 and 20 (sizes 1600 and 2100).
  const int64_t t_totaal = 100 * (26 * 27 / 2) - 1600 - 2100;
  EXPECT_EQ(r[12], "Totaal data: " + std::to_string(i_totaal + t_totaal));
  EXPECT_EQ(r[13], "Totaal indexen: " + std::to_string(i_totaal));
  EXPECT_EQ(r[14], "Totaal tekst: " + std::to_string(t_totaal));
  EXPECT_EQ(r[15], "Index persoon: 2640");
  EXPECT_EQ(r[25], "Index match value: 160");
  EXPECT_EQ(r[26], "Code: 100");
  EXPECT_EQ(r[30], "Notitie: 1500");  // slot 14 comes fifth
  EXPECT_EQ(r[47], "MyHeritage Match URL: 2600");
  EXPECT_EQ(r[49], "Groepnaam: 2400");
  EXPECT_EQ(r[50], "");

  // A tree of many persons gives its true total, not a wrapped one.
  boom.personen = 20'000'000;
  // 20,000,000 * 264 is past the 4,294,967,295 that 32 bits can hold.
  EXPECT_EQ(GeheugenDump({}, {}, 0, &boom, "t", 0)[15], "Index persoon: 5280000000");
}

TEST(GeheugenTest, AllocatedLineShowsTheChangeSinceThePreviousPress) {
  // The previous value outlives a test, so it is cleared at the start for a known first difference
  // and at the end for whoever comes next.
  VergeetGealloceerd();
  EXPECT_EQ(GealloceerdRegel(5000, "t", '.'), "Gealloceerd geheugen (t): 5.000 [5.000]");
  EXPECT_EQ(GealloceerdRegel(5000, "t", '.'), "Gealloceerd geheugen (t): 5.000 [0]");
  // 3,000 - 5,000: a decrease is shown with its sign.
  EXPECT_EQ(GealloceerdRegel(3000, "t", '.'), "Gealloceerd geheugen (t): 3.000 [-2.000]");
  VergeetGealloceerd();
}

class GeheugenLogTest : public ::testing::Test {
 protected:
  fixtures::TempDir tmp_;
  // Neither docs nor the folder in it exists yet, so the log has to make both.
  const std::filesystem::path map_ = tmp_.Path() / "docs" / "Helmrod";
};

TEST_F(GeheugenLogTest, FirstLineMakesFolderFileAndHeader) {
  GeheugenLog log(map_.string());
  log.ZetBron(
      [] {
        return HeapStatus{0, 1234567, 89, 0};
      },
      [] { return std::string("01:02:03:4"); });
  // Making the log and setting its sources writes nothing yet; the first line does that.
  EXPECT_FALSE(log.IsOpen());
  EXPECT_FALSE(std::filesystem::exists(map_ / "Helmrod MM.log"));

  log.LogTekst("Stamboom geopend");
  log.LogTekst("tweede");
  ASSERT_TRUE(log.IsOpen());
  std::string inhoud;
  ASSERT_TRUE(platform::ReadWholeFile((map_ / "Helmrod MM.log").string(), inhoud));
  // The pool figure is live, so it is read here instead of fixed. The other two come from the
  // source above, padded to 10: "1.234.567" gets one blank and "89" eight.
  const std::string pool = GeheugenGetal(PoolVrijBytes.load(), '.', 10);
  EXPECT_EQ(inhoud,
            "allocated\tfree\treserved\tmessage\r\n"
            " 1.234.567\t        89\t" +
                pool +
                "\t01:02:03:4 Stamboom geopend\r\n"
                " 1.234.567\t        89\t" +
                pool + "\t01:02:03:4 tweede\r\n");
}

TEST_F(GeheugenLogTest, NoFolderNoLineAndTheNextLineTriesAgain) {
  // A file where the folder must come blocks it.
  std::filesystem::create_directories(map_.parent_path());
  {
    // The inner scope closes the file, while its entry stays on disk as the obstacle.
    platform::RawFile f;
    ASSERT_TRUE(f.Open(map_.string(), platform::FileMode::Create));
  }
  GeheugenLog log(map_.string());
  log.LogTekst("kwijt");
  EXPECT_FALSE(log.IsOpen());

  std::filesystem::remove(map_);
  log.LogTekst("wel");
  ASSERT_TRUE(log.IsOpen());
  std::string inhoud;
  ASSERT_TRUE(platform::ReadWholeFile(log.Pad(), inhoud));
  // The line that failed is dropped and not saved up for the next attempt.
  EXPECT_EQ(inhoud.find("kwijt"), std::string::npos);
  EXPECT_NE(inhoud.find(" wel\r\n"), std::string::npos);
}

}  // namespace
