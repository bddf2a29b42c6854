// A work folder left by an earlier run: removed, or used again with the
// changes it holds, by how complete it is, its archive marks and locks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "model/stamboom_open.h"
#include "store/index_file.h"
#include "store/open_test_helpers.h"

namespace {

using open_test::Omgeving;
namespace fs = std::filesystem;

// Leaves the work folder of a session that ended without closing: the
// tree is opened, a group added, and the folder copied aside before the
// close removes it; then it is put back.
void LaatWerkmapAchter(Omgeving& o, const std::string& pad, const std::string& naam) {
  const std::string kopie = o.Pad("kopie");
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    open_test::NieuweGroep(boom, "Achtergelaten");
    open_test::KopieerWerkmap(o.Werkmap(naam), kopie);
  }
  fs::rename(kopie, o.Werkmap(naam));
}

void ZetAttributen(const std::string& map, uint32_t attributen) {
  for (const auto& e : fs::directory_iterator(map)) {
    platform::SetFileAttributes(e.path().string(), attributen);
  }
}

TEST(RecoverWorkFolderTest, Matrix) {
  struct Geval {
    const char* naam;
    bool compleet;
    bool archief;
    bool slot;
    bool hergebruikt;      // the folder's change is there
    bool melding;          // the unclean-shutdown message
    bool journaal = true;  // the journal still holds the change
  };
  const Geval gevallen[] = {
      {"onvolledig", false, false, false, false, true},
      {"onvolledig met archief", false, true, false, false, true},
      {"onvolledig vergrendeld", false, false, true, false, true},
      {"compleet zonder wijziging", true, false, false, false, false, false},
      {"compleet, de wijziging alleen in het journaal", true, false, false, true, false},
      {"compleet met archief", true, true, false, true, false},
      {"compleet vergrendeld", true, false, true, true, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Omgeving o;
    const std::string pad = o.NieuweBoom("Smit");
    LaatWerkmapAchter(o, pad, "Smit");
    const std::string map = o.Werkmap("Smit");
    if (!g.journaal) fs::resize_file(map + "/Smit.jrn", 0);
    ZetAttributen(map, g.archief ? platform::kAttrReadOnly | platform::kAttrArchive
                                 : platform::kAttrReadOnly);
    if (!g.compleet) {
      // 42 of 48 files: the pools _mu to _mt go.
      for (const char* s : {"_mu", "_mt", "_ti", "_pk", "_ol", "_os"}) {
        fs::remove(map + "/Smit" + s + ".hlf");
      }
    }
    int fd = -1;
    if (g.slot) {
      fd = ::open((map + "/Smit_sp.hlf").c_str(), O_RDONLY);
      ASSERT_EQ(::flock(fd, LOCK_SH), 0);
    }
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    const auto meldingen = o.Meldingen();
    EXPECT_EQ(meldingen.size(), g.melding ? 1u : 0u);
    if (g.melding && !meldingen.empty()) {
      EXPECT_NE(meldingen[0].find("niet goed afgesloten"), std::string::npos);
    }
    EXPECT_EQ(boom.GetGroep(1).groupId, g.hergebruikt ? 1u : 0u);
    // A folder used again holds unsaved changes: the user is asked to save.
    EXPECT_EQ(boom.IsModified(), g.hergebruikt);
    if (fd >= 0) ::close(fd);
  }
}

TEST(RecoverWorkFolderTest, AReusedFolderTakesItsHeaderFromTheContainer) {
  Omgeving o;
  const std::string pad = o.NieuweBoom("Smit");
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    boom.Header().kinshipDegree = 7;
    boom.SetModified(true);
    ASSERT_TRUE(boom.Save(""));
  }
  LaatWerkmapAchter(o, pad, "Smit");
  const std::string map = o.Werkmap("Smit");
  // The folder's header file says otherwise; the container counts.
  open_test::SchrijfWoord(map + "/Smit.hlf", 136, 40);
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(pad));
  EXPECT_EQ(boom.GetGroep(1).groupId, 1u);
  EXPECT_EQ(boom.Header().kinshipDegree, 7);
}

TEST(RecoverWorkFolderTest, AReusedFolderStaysMarkedUntilItIsSaved) {
  // A second crash right after the recovery must find the changes again.
  Omgeving o;
  const std::string pad = o.NieuweBoom("Smit");
  LaatWerkmapAchter(o, pad, "Smit");
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    EXPECT_TRUE(WerkmapGewijzigd(o.Werkmap("Smit")));
    open_test::KopieerWerkmap(o.Werkmap("Smit"), o.Pad("kopie"));
    // Closed unsaved, its folder goes: the copy is what the crash leaves.
  }
  fs::rename(o.Pad("kopie"), o.Werkmap("Smit"));
  Stamboom weer(nullptr, true);
  ASSERT_TRUE(weer.Open(pad));
  EXPECT_EQ(weer.GetGroep(1).groupId, 1u);
  EXPECT_TRUE(o.Meldingen().empty());
}

// Journal records that no longer fit their index file (the file damaged
// beside them): the folder with the user's edits stays, the index is built
// again from its record file, and the user is told.
TEST(RecoverWorkFolderTest, JournalRecordsThatDoNotFitAreRebuiltFromTheRecords) {
  Omgeving o;
  const std::string pad = o.NieuweBoom("Smit");
  LaatWerkmapAchter(o, pad, "Smit");
  const std::string map = o.Werkmap("Smit");
  ASSERT_TRUE(platform::FileExists(map + "/Smit.jrn"));
  // Two stray entries: the group's record says the index then holds one.
  std::vector<uint8_t> index(IndexFile::kHeaderSize, 0);
  for (uint8_t sleutel : {77, 78}) {
    const uint8_t entry[8] = {sleutel, 0, 0, 0, 5, 0, 0, 0};
    index.insert(index.end(), entry, entry + 8);
  }
  platform::SetFileAttributes(map + "/Smit_gri.hlf", platform::kAttrNormal);
  fs::remove(map + "/Smit_gri.hlf");
  store_test::PutBytes(map + "/Smit_gri.hlf", index);
  platform::SetFileAttributes(map + "/Smit_gri.hlf",
                              platform::kAttrArchive | platform::kAttrReadOnly);

  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(pad));
  const auto meldingen = o.Meldingen();
  ASSERT_EQ(meldingen.size(), 1u);
  EXPECT_NE(meldingen[0].find("opnieuw opgebouwd"), std::string::npos) << meldingen[0];
  EXPECT_EQ(boom.GetGroep(1).groupId, 1u);
  ASSERT_EQ(boom.groepIndex.size(), 1u);
  EXPECT_EQ(boom.groepIndex[0].key, 1u);
  EXPECT_TRUE(boom.IsModified());
  for (const auto& e : fs::directory_iterator(o.dir.Path())) {
    EXPECT_EQ(e.path().filename().string().find(".bewaard-"), std::string::npos) << e.path();
  }
}

}  // namespace
