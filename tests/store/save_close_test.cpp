// Saving a tree into its container and closing it: a failed save keeps the
// changes, a close removes the work folder unless it must stay.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/hrd_version.h"
#include "app/log.h"
#include "model/stamboom_open.h"
#include "records/record_codec.h"
#include "store/open_test_helpers.h"

namespace {

using open_test::Omgeving;
namespace fs = std::filesystem;

TEST(SaveTest, AFailedPackKeepsTheTreeUnsavedAndTheCloseKeepsItsWorkFolder) {
  Omgeving o;
  const std::string pad = o.NieuweBoom("Smit");
  // The bytes on disk before any edit are the yardstick: a save that fails must leave the
  // container exactly as it was.
  const auto voor = store_test::Bytes(pad);
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    open_test::NieuweGroep(boom, "Onbewaard");
    // The save gets as far as replacing the container and fails there, on the one file name given,
    // so the tree has to cope with a failure at that step.
    platform::InjectFault(platform::FaultOp::Rename, "Smit.hrdf");
    EXPECT_FALSE(boom.Save(""));
    // Injected faults live outside the tree object, so they are cleared here; the second save
    // further down must be able to rename.
    platform::ClearFaults();
    EXPECT_EQ(o.Meldingen(),
              std::vector<std::string>{"Er is een fout opgetreden tijdens het bewaren.\r\n\r\n"
                                       "Kan het bestand niet vervangen: " +
                                       pad + " (Invoer-/uitvoerfout)"});
    // Both flags must agree after the failure: the change still counts as unsaved, and the tree
    // does not claim to have been saved.
    EXPECT_TRUE(boom.IsModified());
    EXPECT_FALSE(boom.IsSaved());
    EXPECT_EQ(store_test::Bytes(pad), voor);
  }
  // The folder holds the only copy of the change; the next open takes it up.
  ASSERT_TRUE(fs::exists(o.Werkmap("Smit")));
  // The first tree was closed by leaving its scope, so this open finds only what is on disk: the
  // unchanged container and the folder that was kept.
  Stamboom weer(nullptr, true);
  ASSERT_TRUE(weer.Open(pad));
  EXPECT_TRUE(o.Meldingen().empty());
  // The container never received this group, as its unchanged bytes showed, so finding it proves
  // that the open read the work folder.
  EXPECT_EQ(weer.GetGroep(1).groupId, 1u);
  // The recovered tree must count as modified, otherwise a user could close it without a hint that
  // the container still lacks the group.
  EXPECT_TRUE(weer.IsModified());
  // Saved this time, the folder goes at the close.
  ASSERT_TRUE(weer.Save(""));
  // An explicit close lets the folder be checked while the object still exists, instead of waiting
  // for its destructor.
  weer.Close();
  EXPECT_FALSE(fs::exists(o.Werkmap("Smit")));
}

TEST(SaveTest, AWorkFolderRemovedFromOutsideIsAFailedSave) {
  Omgeving o;
  const std::string pad = o.NieuweBoom("Smit");
  const auto voor = store_test::Bytes(pad);
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(pad));
  // The tree stays open while its folder disappears, so the save has no files left to pack. It
  // must report that once and must not replace the good container with an empty one.
  fs::remove_all(o.Werkmap("Smit"));
  EXPECT_FALSE(boom.Save(""));
  EXPECT_EQ(o.Meldingen().size(), 1u);
  EXPECT_FALSE(boom.IsSaved());
  EXPECT_EQ(store_test::Bytes(pad), voor);
}

TEST(SaveTest, SaveAsWritesAnotherContainerAndLeavesTheTreeAsItWas) {
  Omgeving o;
  const std::string pad = o.NieuweBoom("Smit");
  const auto voor = store_test::Bytes(pad);
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(pad));
  open_test::NieuweGroep(boom, "Kopie");
  ASSERT_TRUE(boom.SaveAs(o.Pad("Ander.hrdf")));
  // The edit is in the copy but not in the tree's own file, so the tree stays modified and its own
  // container keeps its old bytes.
  EXPECT_TRUE(boom.IsModified());
  EXPECT_FALSE(boom.IsSaved());
  EXPECT_EQ(store_test::Bytes(pad), voor);
  EXPECT_TRUE(o.Meldingen().empty());
  const auto inhoud = open_test::LeesContainer(o.Pad("Ander.hrdf"));
  // Entries carry "file" in place of the tree name, so the group table has this name in Ander.hrdf
  // too. The ASSERT also guards the pointer used on the next line.
  ASSERT_NE(open_test::Bestand(inhoud, "file_gr.hlf"), nullptr);
  // An empty group table is just its 20-byte header. One group adds 4 bytes and one record, so
  // this size shows that exactly one group was copied.
  EXPECT_EQ(open_test::Bestand(inhoud, "file_gr.hlf")->size(), 20u + 4u + GROEP::kSize);
}

// A tree whose file ends in ".hrdf" in another case lives in that one file:
// created, saved, recovered after a crash and reopened there, with no
// second container beside it.
TEST(SaveTest, ATreeNamedInCapitalsKeepsItsOwnFile) {
  for (const char* naam : {"Nieuw.HRDF", "Smit.Hrdf"}) {
    SCOPED_TRACE(naam);
    Omgeving o;
    const std::string pad = o.Pad(naam);
    // Lists the regular files except the log, anew at each call. Work folders are skipped, so a
    // second container spelled ".hrdf" would show up as an extra name.
    const auto bomen = [&] {
      std::vector<std::string> r;
      for (const auto& e : fs::directory_iterator(o.dir.File(""))) {
        if (e.is_regular_file() && e.path().extension() != ".log") {
          r.push_back(e.path().filename().string());
        }
      }
      return r;
    };
    {
      Stamboom nieuw(nullptr, true);
      ASSERT_TRUE(nieuw.Create(pad, std::nullopt));
    }
    EXPECT_EQ(bomen(), std::vector<std::string>{naam});
    // The container without groups, kept to show later that the save really reached this file.
    const auto leeg = store_test::Bytes(pad);
    {
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(pad));
      EXPECT_EQ(boom.ContainerPad(), pad);
      open_test::NieuweGroep(boom, "Bewaard");
      ASSERT_TRUE(boom.Save(""));
    }
    EXPECT_EQ(bomen(), std::vector<std::string>{naam});
    EXPECT_NE(store_test::Bytes(pad), leeg);
    // A work folder left by a crash takes its header from this file too.
    open_test::SchrijfWoord(pad, 136, 7);
    const std::string werkmap = Stamboom::WerkmapVanPad(pad);
    {
      // The copy is taken while the tree is open with an unsaved second group, which is the state
      // a crash would leave. The scope then closes the tree, which clears away the original
      // folder.
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(pad));
      open_test::NieuweGroep(boom, "Na de crash");
      open_test::KopieerWerkmap(werkmap, o.Pad("kopie"));
    }
    // A rename onto a folder that still holds files fails, so this relies on the close above
    // having removed the original.
    fs::rename(o.Pad("kopie"), werkmap);
    Stamboom weer(nullptr, true);
    ASSERT_TRUE(weer.Open(pad));
    // The 7 was written into the container at offset 136, the place of the kinship degree; a blank
    // header would give 3.
    EXPECT_EQ(weer.Header().kinshipDegree, 7);
    // Group 1 came with the save, group 2 existed only in the copied work folder. Both must be
    // there after recovery.
    EXPECT_EQ(weer.GetGroep(1).groupId, 1u);
    EXPECT_EQ(weer.GetGroep(2).groupId, 2u);
    ASSERT_TRUE(weer.Save(""));
    EXPECT_EQ(bomen(), std::vector<std::string>{naam});
    EXPECT_TRUE(o.Meldingen().empty());
  }
}

TEST(CloseTest, TheLogOfAnOpenAndCloseBeginsAndEndsWithItsMarks) {
  Omgeving o;
  const std::string pad = o.NieuweBoom("Smit");
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
  }
  // The log must be closed together with the tree, so that the file read next is complete.
  EXPECT_FALSE(ProgrammaLog().IsOpen());
  std::string log;
  ASSERT_TRUE(platform::ReadWholeFile(o.Pad("Smit.log"), log));
  const size_t open = log.find("=== OPEN STAMBOOM Smit ===");
  const size_t sluit = log.find("Sluit stamboom Smit");
  const size_t dicht = log.find("=== STAMBOOM Smit IS GESLOTEN ===\r\n\r\n");
  ASSERT_NE(open, std::string::npos);
  ASSERT_NE(dicht, std::string::npos);
  // No separate check for sluit is needed: if it is missing it equals npos, the largest size_t,
  // and the next comparison fails.
  EXPECT_LT(open, sluit);
  EXPECT_LT(sluit, dicht);
  // The closing mark and its blank line must be the very end of the file, with nothing logged
  // after them.
  EXPECT_EQ(dicht + std::string("=== STAMBOOM Smit IS GESLOTEN ===\r\n\r\n").size(), log.size());
}

TEST(CloseTest, AFolderWithAFileInUseIsLeftForTheNextOpen) {
  Omgeving o;
  const std::string pad = o.NieuweBoom("Smit");
  int fd = -1;
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    fd = ::open((o.Werkmap("Smit") + "/Smit_an.hlf").c_str(), O_RDONLY);
    // A flock belongs to the open file description, so this lock counts as someone else's even
    // within one process. If the open failed, fd is -1 and this call fails as well. The lock
    // outlives the scope, so it is held during the close.
    ASSERT_EQ(::flock(fd, LOCK_SH), 0);
  }
  std::string log;
  ASSERT_TRUE(platform::ReadWholeFile(o.Pad("Smit.log"), log));
  EXPECT_NE(log.find("Kan tijdelijke map niet verwijderen: er zijn nog bestanden in gebruik"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(o.Werkmap("Smit")));
  ::close(fd);
  Stamboom weer(nullptr, true);
  EXPECT_TRUE(weer.Open(pad));
}

TEST(CloseTest, AnUpgradedOldTreeLeavesItsFolderWithTheFilesThatAreNotItsTables) {
  Omgeving o;
  const std::string nieuw = o.NieuweBoom("Oud");
  // The tables of an older tree in the Genealogie folder, beside a photo and
  // an old pool file; its header file names version 3.4.
  const std::string map = o.Pad("Genealogie");
  {
    Stamboom boom(nullptr, true);
    // The tables come from a new tree unpacked into the old folder; what follows turns them into
    // those of an older one.
    ASSERT_TRUE(UnpackStamboom(boom, nieuw, "Oud", map));
  }
  for (const char* s : {"_gr", "_gri", "_ci", "_cii", "_gl", "_gt", "_mt"}) {
    fs::remove(map + "/Oud" + s + ".hlf");
  }
  store_test::PutBytes(map + "/foto.jpg", {1, 2, 3});
  store_test::PutBytes(map + "/Oud.vt", {4});
  StamboomHeader h{};
  // This word lies in the range 0x5E1B7300 to 0x5E1B7341, which ClassifyFormatWord reports as
  // kOudeMap.
  h.formatWord = 0x5E1B7320;
  h.programVersion = HrdVersion(3, 4, 0, 0).ToNumber();
  h.kinshipDegree = 9;
  const auto kop = record_codec::Encode(h);
  // The file gets a header and no entries after it, so the tables can only come from the folder.
  store_test::PutBytes(o.Pad("Oud.hrdf"), std::vector<uint8_t>(kop.begin(), kop.end()));
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(o.Pad("Oud.hrdf")));
    EXPECT_EQ(boom.BestandsKlasse(), Stamboom::kKlasseUpgrade);
    // The 9 in the old header is not taken over; the upgraded tree has 3, the value of a blank
    // header.
    EXPECT_EQ(boom.Header().kinshipDegree, 3);
    EXPECT_TRUE(fs::exists(map + "/Oud_gr.hlf"));
    // The open tree still reports that it was upgraded, while the file on disk already is a
    // container.
    EXPECT_EQ(Stamboom::ClassifyFile(o.Pad("Oud.hrdf")), Stamboom::kKlasseContainer);
  }
  EXPECT_TRUE(fs::exists(map + "/foto.jpg"));
  EXPECT_FALSE(fs::exists(map + "/Oud_sp.hlf"));
  EXPECT_FALSE(fs::exists(map + "/Oud.vt"));
  // Only the photo may remain, so this count also covers the tables that are not checked by name.
  EXPECT_EQ(std::distance(fs::directory_iterator(map), fs::directory_iterator{}), 1);
  // From now on the tree is a container.
  Stamboom weer(nullptr, true);
  ASSERT_TRUE(weer.Open(o.Pad("Oud.hrdf")));
  EXPECT_EQ(weer.BestandsKlasse(), Stamboom::kKlasseContainer);
}

TEST(CloseTest, ATreeThatWasNeverOpenedRemovesNothing) {
  Omgeving o;
  const std::string pad = o.NieuweBoom("Smit");
  fs::create_directories(o.Werkmap("Smit"));
  store_test::PutBytes(o.Werkmap("Smit") + "/Smit_sp.hlf", {1});
  {
    Stamboom boom(nullptr, true);
    // The object knows its paths and work folder but never opened them. Its destructor must not
    // take a known path as leave to delete, since the folder may hold another tree's unsaved work.
    boom.SetPaden(o.dir.File("") + "/", "Smit", ".hrdf");
    boom.SetWerkmap(o.Werkmap("Smit"));
  }
  EXPECT_TRUE(fs::exists(o.Werkmap("Smit") + "/Smit_sp.hlf"));
}

}  // namespace
