// Opening a tree: the classification of files, the refusals, the disk-space
// rule, the hold on the work folder and a whole open-change-save-close cycle.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/hrd_version.h"
#include "model/stamboom_open.h"
#include "records/record_codec.h"
#include "store/open_test_helpers.h"
#include "store/work_folder_lock.h"

namespace {

using open_test::Omgeving;
using store_test::Bytes;
using store_test::PutBytes;

// A file of the given length whose first word is woord and whose header
// (when long enough) holds the program version versie.
std::vector<uint8_t> Kop(uint32_t woord, uint32_t versie, size_t lengte) {
  // Fields not set here stay zero. The resize both pads and cuts: a length of 4 leaves the format
  // word alone, and 3 leaves an incomplete word.
  StamboomHeader h{};
  h.formatWord = woord;
  h.programVersion = versie;
  auto bytes = record_codec::Encode(h);
  std::vector<uint8_t> uit(bytes.begin(), bytes.end());
  uit.resize(lengte, 0);
  return uit;
}

// Writes one header per case to the same path and compares the class that comes back. The cases
// sit on both sides of each boundary, so moving a limit by one format word or one byte fails a
// row.
TEST(ClassifyFileTest, FormatWordsAndVersionsAtTheirBoundaries) {
  Omgeving o;
  const uint32_t v3320 = HrdVersion(3, 3, 2, 0).ToNumber();
  const uint32_t v3400 = HrdVersion(3, 4, 0, 0).ToNumber();
  const uint32_t vNieuw = HrdVersion(4, 0, 1, 0).ToNumber();
  struct Geval {
    uint32_t woord;
    uint32_t versie;
    size_t lengte;
    int klasse;
  };
  const Geval gevallen[] = {
      {0x5E1B7300, v3400, 1956, Stamboom::kKlasseUpgrade},
      {0x5E1B7341, v3400, 1956, Stamboom::kKlasseUpgrade},
      {0x5E1B7300, v3320, 1956, Stamboom::kKlasseConversie},
      {0x5E1B7341, vNieuw, 1956, Stamboom::kKlasseNieuwer},
      {0x5E1B7341, v3400, 1955, Stamboom::kKlasseOnleesbaar},
      {0x5E1B7342, 0, 1956, Stamboom::kKlasseVersie2},
      {0x5E1B734F, 0, 1956, Stamboom::kKlasseVersie2},
      {0x00000000, 0, 4, Stamboom::kKlasseVersie2},
      {0x5E1B7350, 0, 1956, Stamboom::kKlasseContainer},
      {0x5E1B735F, 0, 1956, Stamboom::kKlasseContainer},
      {0x5E1B7360, 0, 1956, Stamboom::kKlasseContainer},
      {0x5E1B75FF, 0, 1956, Stamboom::kKlasseContainer},
      {0x5E1B7600, 0, 1956, Stamboom::kKlasseContainer},
      {0x5E1B7600, 0, 1955, Stamboom::kKlasseOnleesbaar},
      {0x5E1B7601, 0, 1956, Stamboom::kKlasseNieuwer},
      {0x5E1B7601, 0, 4, Stamboom::kKlasseNieuwer},
      {0x5E1B7600, 0, 3, Stamboom::kKlasseOnleesbaar},
  };
  for (const Geval& g : gevallen) {
    PutBytes(o.Pad("t.hrdf"), Kop(g.woord, g.versie, g.lengte));
    EXPECT_EQ(Stamboom::ClassifyFile(o.Pad("t.hrdf")), g.klasse)
        << std::hex << g.woord << " versie " << g.versie << std::dec << " lengte " << g.lengte;
  }
  // A missing file yields the same class as one that is too short; the caller gets no separate
  // result for it.
  EXPECT_EQ(Stamboom::ClassifyFile(o.Pad("ontbreekt.hrdf")), Stamboom::kKlasseOnleesbaar);
  // A folder cannot be read as a file either.
  EXPECT_EQ(Stamboom::ClassifyFile(o.dir.File("")), Stamboom::kKlasseOnleesbaar);
}

TEST(OpenTest, RefusedFilesShowTheirMessageAndAreNeverWritten) {
  Omgeving o;
  struct Geval {
    std::vector<uint8_t> bytes;
    const char* melding;
  };
  // The first two cases reach the same refusal by different routes: 3 bytes cannot hold the format
  // word, while 1000 bytes hold a valid word but not the whole header.
  const Geval gevallen[] = {
      {{0x00, 0x76, 0x1B}, "het bestand is korter dan het stamboomrecord"},
      {Kop(0x5E1B7341, HrdVersion(3, 4, 0, 0).ToNumber(), 1000), "korter dan het stamboomrecord"},
      {Kop(0x5E1B7601, 0, 1956), "nieuwere versie van Helmrod"},
      {Kop(0x5E1B7342, 0, 1956), "gemaakt in versie 2"},
  };
  for (const Geval& g : gevallen) {
    PutBytes(o.Pad("Oud.hrdf"), g.bytes);
    Stamboom boom(nullptr, true);
    EXPECT_FALSE(boom.Open(o.Pad("Oud.hrdf")));
    // Meldingen also empties the record, so the count of one applies to this round and not to the
    // rounds before it.
    const auto meldingen = o.Meldingen();
    ASSERT_EQ(meldingen.size(), 1u);
    EXPECT_NE(meldingen[0].find(g.melding), std::string::npos) << meldingen[0];
    // The refusal has to come before anything touches the disk: the file keeps its exact bytes and
    // no folder appears beside it.
    EXPECT_EQ(Bytes(o.Pad("Oud.hrdf")), g.bytes);
    EXPECT_FALSE(std::filesystem::exists(o.Werkmap("Oud")));
    EXPECT_FALSE(std::filesystem::exists(o.Pad("Genealogie")));
  }
  // Opening a path where nothing stands must report it once and must not create the file.
  Stamboom boom(nullptr, true);
  EXPECT_FALSE(boom.Open(o.Pad("Nergens.hrdf")));
  EXPECT_EQ(o.Meldingen().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(o.Pad("Nergens.hrdf")));
}

TEST(SchijfruimteTest, TwiceTheSizeAndAtLeastFiveMegabytes) {
  constexpr int64_t kMb = 1048576;
  struct Geval {
    int64_t grootte, vrij;
    // The space needed in megabytes, not the amount missing; nullopt means that no shortage is
    // reported.
    std::optional<int64_t> mb;
  };
  // The need is the larger of twice the size and 5 MB. A 3 MB file needs 6, so 5.5 MB free reports
  // 6 and 7 MB passes. A 1 MB file needs 5: exactly 5 MB free is enough, one byte less is not. A
  // negative free space reports no shortage, even for 100 MB.
  const Geval gevallen[] = {
      {1 * kMb, 4 * kMb, 5},
      {3 * kMb, 5 * kMb + kMb / 2, 6},
      {3 * kMb, 7 * kMb, std::nullopt},
      {1 * kMb, 5 * kMb, std::nullopt},
      {1 * kMb, 5 * kMb - 1, 5},
      {100 * kMb, -1, std::nullopt},
  };
  for (const Geval& g : gevallen) {
    EXPECT_EQ(SchijfruimteTekort(g.grootte, g.vrij), g.mb) << g.grootte << " " << g.vrij;
  }
}

TEST(OpenTest, ChangeSaveCloseAndOpenAgainKeepTheChangeInTheContainer) {
  // Declared before the trees so that it is destroyed after them: a message shown while a tree
  // closes still finds the handler.
  Omgeving o;
  const std::string pad = o.NieuweBoom("Smit");
  {
    // Lives in its own block, because leaving the block closes the tree, and the checks below need
    // the container as the close left it.
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    EXPECT_TRUE(boom.IsOpen());
    EXPECT_FALSE(boom.IsModified());
    EXPECT_TRUE(boom.HoudtWerkmap());
    EXPECT_EQ(open_test::NieuweGroep(boom, "Familie"), 1u);
    EXPECT_TRUE(boom.IsModified());
    ASSERT_TRUE(boom.Save(""));
    EXPECT_FALSE(boom.IsModified());
    EXPECT_TRUE(boom.IsSaved());
    // The work folder outlives a save, without the archive mark.
    EXPECT_FALSE(WerkmapGewijzigd(o.Werkmap("Smit")));
  }
  // The save left the folder in place; it is the close that removes it, and without a question or
  // message.
  EXPECT_FALSE(std::filesystem::exists(o.Werkmap("Smit")));
  EXPECT_TRUE(o.Meldingen().empty());

  const auto container = Bytes(pad);
  // Stops the test before the decode if the file cannot hold a full header.
  ASSERT_GE(container.size(), StamboomHeader::kSize);
  const auto header = record_codec::Decode<StamboomHeader>(container, "Stamboom");
  EXPECT_EQ(header.formatWord, 0x5E1B7600u);
  EXPECT_EQ(header.programVersion, HrdVersion::Programma().ToNumber());
  EXPECT_EQ(header.changed, 0u);
  const auto inhoud = open_test::LeesContainer(pad);
  ASSERT_EQ(inhoud.size(), 48u);
  // Stored under "file", in name order without regard to case.
  EXPECT_EQ(inhoud[0].first, "file.hlf");
  EXPECT_EQ(inhoud[1].first, "file_aa.hlf");
  // 44 bytes: a 20-byte file header, a 4-byte mark and a 20-byte record. The name is stored as
  // text id 1, which the reopened tree below resolves to "Familie" through the group-name pool.
  const std::vector<uint8_t> groepen = {
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // header
      0, 0, 0, 0,                                                  // live
      1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,  // id 1, name 1, kind 1, slot 0
  };
  // Must be an assert, since the next line dereferences the pointer.
  ASSERT_NE(open_test::Bestand(inhoud, "file_gr.hlf"), nullptr);
  EXPECT_EQ(*open_test::Bestand(inhoud, "file_gr.hlf"), groepen);
  const std::vector<uint8_t> index = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                      0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(*open_test::Bestand(inhoud, "file_gri.hlf"), index);

  // With the work folder gone, this open can get the group from the container alone.
  Stamboom weer(nullptr, true);
  ASSERT_TRUE(weer.Open(pad));
  EXPECT_EQ(weer.GetGroep(1).name, 1u);
  EXPECT_EQ(weer.Pool(kSlotGroepnaam)->GetText(1).value_or(""), "Familie");
  EXPECT_FALSE(weer.IsModified());
}

TEST(OpenTest, AFolderHeldByAnotherOpenTreeIsRefusedNotTakenOver) {
  Omgeving o;
  const std::string pad = o.NieuweBoom("Smit");
  Stamboom eerste(nullptr, true);
  ASSERT_TRUE(eerste.Open(pad));
  // Left unsaved on purpose: at this point the group is not in the container, so a second tree
  // taking over the folder would put it at risk.
  open_test::NieuweGroep(eerste, "Eerste");

  // Both trees live in one process, so the hold must also keep out another object of the same
  // program.
  Stamboom tweede(nullptr, true);
  EXPECT_FALSE(tweede.Open(pad));
  const auto meldingen = o.Meldingen();
  ASSERT_EQ(meldingen.size(), 1u);
  EXPECT_NE(meldingen[0].find("al geopend"), std::string::npos);
  EXPECT_FALSE(tweede.HoudtWerkmap());
  // The refused tree's close removes nothing of the first one's.
  tweede.Close();
  // Inside the work folder the files carry the tree's name, Smit_gr.hlf, where the container
  // stores file_gr.hlf.
  EXPECT_TRUE(std::filesystem::exists(o.Werkmap("Smit") + "/Smit_gr.hlf"));
  EXPECT_EQ(eerste.GetGroep(1).groupId, 1u);
  // A save that still succeeds shows that the refused open and its close left the first tree's
  // folder usable.
  EXPECT_TRUE(eerste.Save(""));
}

TEST(WerkmapSlotTest, OneHolderAtATimeAndNoneAfterRelease) {
  Omgeving o;
  const std::string map = o.Pad("map");
  std::filesystem::create_directories(map);
  WerkmapSlot a;
  WerkmapSlot b;
  ASSERT_TRUE(a.Neem(map));
  // The static query needs no slot object and also reports a hold taken within this same process.
  EXPECT_TRUE(WerkmapSlot::IsVastElders(map));
  EXPECT_FALSE(b.Neem(map));
  a.Geef();
  EXPECT_FALSE(WerkmapSlot::IsVastElders(map));
  // A refused Neem leaves the slot usable: b succeeds on a second try once a has let go.
  EXPECT_TRUE(b.Neem(map));
  // A lock file removed under a waiting holder is no hold: the next one
  // makes a new file.
  b.VerwijderEnGeef();
  EXPECT_FALSE(std::filesystem::exists(WerkmapSlot::Pad(map)));
  EXPECT_TRUE(a.Neem(map));
}

}  // namespace
