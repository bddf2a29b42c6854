// What a power cut keeps depends on the order of the steps on disk: a
// rename that puts a tree in place lasts only once its folder is flushed,
// and nothing it replaces may go before that. These tests read the ordered
// record of writes, flushes, renames and removals of the real operations.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/file_io_observer.h"
#include "store/file_record_check.h"
#include "store/open_test_helpers.h"

namespace {

namespace fs = std::filesystem;
using file_record::ControleerCommits;
using file_record::MapVan;
using file_record::Schoon;
using open_test::Omgeving;
using platform::FileRecordEntry;
using platform::FileStep;

// Create, save (after an edit), save as and the save of a close: each
// rename that puts a tree in place is flushed before and after, and the
// close removes its work folder only after that.
TEST(FolderFlush, EveryRenameThatPutsATreeInPlaceIsFlushedBeforeAndAfter) {
  Omgeving o;
  const std::string pad = o.Pad("Smit.hrdf");
  struct Geval {
    const char* naam;
    std::string doel;
    bool open;  // runs on the tree opened at pad
    std::function<void(Stamboom&)> doe;
  };
  const std::vector<Geval> gevallen = {
      {"create", pad, false,
       [&](Stamboom&) {
         Stamboom nieuw(nullptr, true);
         ASSERT_TRUE(nieuw.Create(pad, std::nullopt));
       }},
      {"save", pad, true,
       [&](Stamboom& boom) {
         open_test::NieuweGroep(boom, "Groep");
         ASSERT_TRUE(boom.Save(""));
       }},
      {"save as", o.Pad("Kopie.hrdf"), true,
       [&](Stamboom& boom) { ASSERT_TRUE(boom.SaveAs(o.Pad("Kopie.hrdf"))); }},
      {"save and close", pad, true,
       [&](Stamboom& boom) {
         open_test::NieuweGroep(boom, "Nog een");
         ASSERT_TRUE(boom.Save(""));
         boom.Close();
         EXPECT_FALSE(platform::DirectoryExists(o.Werkmap("Smit")));
       }},
      {"save from memory and close", pad, false,
       [&](Stamboom&) {
         Stamboom inGeheugen(nullptr, false);
         ASSERT_TRUE(inGeheugen.Open(pad));
         open_test::NieuweGroep(inGeheugen, "In het geheugen");
         ASSERT_TRUE(inGeheugen.BewaarUitGeheugenEnSluit());
         EXPECT_FALSE(platform::DirectoryExists(o.Werkmap("Smit")));
       }},
  };
  Stamboom boom(nullptr, true);
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    if (g.open && !boom.IsOpen()) {
      ASSERT_TRUE(boom.Open(pad));
    }
    platform::StartFileRecord();
    g.doe(boom);
    const auto record = platform::StopFileRecord();
    for (const std::string& f : ControleerCommits(record, g.doel)) ADD_FAILURE() << f;
  }
  EXPECT_TRUE(o.Meldingen().empty());
}

// The first save after an open, while the unpacked work folder is not on
// the disk yet: it flushes the new container and the mark that names it
// (before the rename), but none of the unpacked tables, which the
// container holds; the tree opens again with the edit, without a message.
TEST(FolderFlush, TheFirstSaveAfterAnOpenFlushesNoUnpackedTable) {
  Omgeving o;
  const std::string pad = o.NieuweBoom();
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    ASSERT_TRUE(store::IsOnvast(boom.Werkmap()));
    open_test::NieuweGroep(boom, "Groep");
    platform::StartFileRecord();
    ASSERT_TRUE(boom.Save(""));
    const auto record = platform::StopFileRecord();
    for (const std::string& f : ControleerCommits(record, pad)) ADD_FAILURE() << f;
    bool merkGeflusht = false;
    for (const FileRecordEntry& e : record) {
      const std::string naam = fs::path(e.path).filename().string();
      if (e.step == FileStep::Flush && naam == store::kOnvastBestand) merkGeflusht = true;
      if (e.step == FileStep::Rename && Schoon(e.to) == Schoon(pad)) {
        EXPECT_TRUE(merkGeflusht) << "the container is renamed before its stamp is in the mark";
      }
      if (e.step == FileStep::Flush && fs::path(e.path).extension() == ".hlf") {
        ADD_FAILURE() << "an unpacked table is flushed: " << e.path;
      }
    }
  }
  Stamboom weer(nullptr, true);
  ASSERT_TRUE(weer.Open(pad));
  EXPECT_EQ(weer.GetGroep(1).groupId, 1u);
  EXPECT_FALSE(weer.IsModified());
  EXPECT_TRUE(o.Meldingen().empty());
}

// The flush of the tree's folder after the save's rename fails: the save
// says so, the tree stays unsaved, its work folder outlasts the close and
// the edit is there when the tree opens again.
TEST(FolderFlush, ASaveWhoseFolderCannotBeFlushedFailsAndKeepsTheWorkFolder) {
  Omgeving o;
  // Two like trees in folders of their own: the save of the first counts
  // the flushes up to its folder's, the save of the second fails at it.
  int n = 0;
  for (const char* sub : {"eerste", "tweede"}) {
    SCOPED_TRACE(sub);
    const std::string map = o.Pad(sub);
    fs::create_directories(map);
    const std::string pad = map + "/Smit.hrdf";
    {
      Stamboom nieuw(nullptr, true);
      ASSERT_TRUE(nieuw.Create(pad, std::nullopt));
    }
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    open_test::NieuweGroep(boom, "Groep");
    if (n == 0) {
      platform::StartFileRecord();
      ASSERT_TRUE(boom.Save(""));
      bool hernoemd = false;
      for (const FileRecordEntry& e : platform::StopFileRecord()) {
        if (e.step == FileStep::Rename && Schoon(e.to) == Schoon(pad)) hernoemd = true;
        if (e.step == FileStep::Write || e.step == FileStep::Rename || e.step == FileStep::Remove ||
            e.path.find(map) == std::string::npos) {
          continue;
        }
        ++n;
        if (hernoemd && e.step == FileStep::FolderFlush && Schoon(e.path) == Schoon(map)) break;
      }
      ASSERT_TRUE(hernoemd);
      continue;
    }
    platform::InjectFault(platform::FaultOp::Flush, map, n);
    EXPECT_FALSE(boom.Save(""));
    platform::ClearFaults();
    const auto meldingen = o.Meldingen();
    ASSERT_EQ(meldingen.size(), 1u);
    EXPECT_EQ(meldingen[0].rfind("Er is een fout opgetreden tijdens het bewaren.\r\n\r\nKan de map "
                                 "niet naar de schijf schrijven: ",
                                 0),
              0u)
        << meldingen[0];
    EXPECT_NE(boom.containerMelding.find("niet naar schijf"), std::string::npos)
        << boom.containerMelding;
    EXPECT_TRUE(boom.IsModified());
    const std::string werkmap = boom.Werkmap();
    boom.Close();
    EXPECT_TRUE(platform::DirectoryExists(werkmap));
    // Nothing is lost: the reopened tree holds the edit.
    Stamboom weer(nullptr, true);
    ASSERT_TRUE(weer.Open(pad));
    EXPECT_EQ(weer.GetGroep(1).groupId, 1u);
  }
}

// The open makes the work folder beside the tree: its name is on the disk
// before the first table is written into it.
TEST(FolderFlush, TheNewWorkFolderIsFlushedIntoItsFolderBeforeItIsFilled) {
  Omgeving o;
  const std::string pad = o.NieuweBoom("Smit");
  Stamboom boom(nullptr, true);
  platform::StartFileRecord();
  ASSERT_TRUE(boom.Open(pad));
  const auto record = platform::StopFileRecord();
  const std::string werkmap = Schoon(o.Werkmap("Smit"));
  bool mapGeflusht = false;
  bool beschreven = false;
  for (const FileRecordEntry& e : record) {
    if (e.step == FileStep::FolderFlush && Schoon(e.path) == MapVan(werkmap)) mapGeflusht = true;
    if (e.step == FileStep::Write && MapVan(e.path) == werkmap) {
      beschreven = true;
      EXPECT_TRUE(mapGeflusht) << "written before the work folder's name was flushed: " << e.path;
      break;
    }
  }
  EXPECT_TRUE(beschreven);
  EXPECT_TRUE(mapGeflusht);
}

// A program killed after a few edits leaves its work folder; the open that
// takes it up puts every table and the folder itself on the disk before it
// returns, so that new edits never build on what a power cut could undo.
TEST(FolderFlush, ATakenUpWorkFolderIsOnTheDiskBeforeNewEdits) {
  Omgeving o;
  const std::string pad = o.NieuweBoom("Smit");
  const pid_t kind = ::fork();
  ASSERT_GE(kind, 0);
  if (kind == 0) {
    Stamboom boom(nullptr, true);
    if (!boom.Open(pad)) ::_exit(2);
    // The unpacked folder reaches the disk, as in a session that ran a while.
    if (!store::WachtOpMap(boom.Werkmap())) ::_exit(4);
    for (int i = 0; i < 3; ++i) open_test::NieuweGroep(boom, "Groep " + std::to_string(i));
    ::kill(::getpid(), SIGKILL);
    ::_exit(3);
  }
  int status = 0;
  ::waitpid(kind, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << WEXITSTATUS(status);

  Stamboom boom(nullptr, true);
  platform::StartFileRecord();
  ASSERT_TRUE(boom.Open(pad));
  const auto record = platform::StopFileRecord();
  EXPECT_TRUE(o.Meldingen().empty());
  ASSERT_TRUE(boom.IsModified());
  for (uint32_t id = 1; id <= 3; ++id) ASSERT_EQ(boom.GetGroep(id).groupId, id);

  const std::string werkmap = Schoon(boom.Werkmap());
  // Per table: whether a flush follows its last write; per folder change:
  // whether a folder flush follows it.
  std::map<std::string, bool> vast;
  for (const auto& e : fs::directory_iterator(werkmap)) {
    if (e.path().extension() == ".hlf") vast[Schoon(e.path().string())] = false;
  }
  ASSERT_GE(vast.size(), 43u);
  bool mapVast = true;
  for (const FileRecordEntry& e : record) {
    const std::string p = Schoon(e.path);
    if (e.step == FileStep::Write && vast.contains(p)) vast[p] = false;
    if (e.step == FileStep::Flush && vast.contains(p)) vast[p] = true;
    if ((e.step == FileStep::Rename || e.step == FileStep::Remove) &&
        (MapVan(p) == werkmap || MapVan(e.to) == werkmap)) {
      mapVast = false;
    }
    if (e.step == FileStep::FolderFlush && p == werkmap) mapVast = true;
  }
  for (const auto& [tabel, geflusht] : vast) EXPECT_TRUE(geflusht) << tabel;
  EXPECT_TRUE(mapVast);
}

}  // namespace
