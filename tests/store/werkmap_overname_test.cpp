// The take-up of the work folder that a killed run left: a folder whose
// tree file was replaced since is never loaded over the file as it is now,
// a run without edits leaves nothing to take up, and a take-up killed at
// any step leaves a folder that the next open takes up with every edit
// that had returned.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fixtures/kill_punten.h"
#include "fixtures/nieuwe_persoon.h"
#include "model/personen.h"
#include "records/text_pools.h"
#include "store/open_test_helpers.h"
#include "store/werkmap_vast.h"

namespace {

namespace fs = std::filesystem;
using open_test::Achternamen;
using open_test::InKindEnDood;
using open_test::Omgeving;
using open_test::Opzij;
using open_test::VoegToeEnBewaar;
using platform::FaultOp;

// What a killed run does before it dies: persons added (each reported on
// the pipe once it returned), a save, and persons added after it.
struct Sessie {
  int voorOpslaan = 0;
  bool opslaan = false;
  int naOpslaan = 0;
  bool mapVast = false;  // waits for its folder to reach the disk
};

std::string NieuweNaam(int i) { return "Nieuw" + std::to_string(i); }

// Runs the session in a child that is killed at its end; the names of the
// persons it reported.
std::set<std::string> DraaiEnDood(const std::string& pad, const Sessie& s) {
  const auto werk = [&s](Stamboom& boom, int fd) {
    int nummer = 0;
    const auto voeg = [&] {
      ++nummer;
      if (!fixtures::BevestigNieuwePersoon(boom, NieuweNaam(nummer))) ::_exit(3);
      if (::write(fd, &nummer, sizeof nummer) != sizeof nummer) ::_exit(4);
    };
    for (int i = 0; i < s.voorOpslaan; ++i) voeg();
    if (s.opslaan && !boom.Save("")) ::_exit(7);
    for (int i = 0; i < s.naOpslaan; ++i) voeg();
  };
  std::set<std::string> gemeld;
  for (const int i : InKindEnDood(pad, werk, s.mapVast)) gemeld.insert(NieuweNaam(i));
  return gemeld;
}

// A run killed once its work folder was on the disk, then its tree file
// replaced by another tree: the open shows the file as it is now, sets a
// folder with edits aside (and says where), drops one without edits
// silently, and a save afterwards writes the file's own persons.
TEST(WerkmapOvername, ATreeFileReplacedAfterACrashIsOpenedAsItIsNow) {
  struct Geval {
    const char* naam;
    Sessie sessie;
    bool opzij;  // the folder held edits the file lacks
  };
  const Geval gevallen[] = {
      {"no edit", {0, false, 0, true}, false},
      {"an unsaved edit", {0, false, 1, true}, true},
      {"a save", {2, true, 0, true}, false},
      {"a save and an edit after it", {2, true, 1, true}, true},
  };
  int ronde = 0;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Omgeving o;
    const std::string map = o.Pad("r" + std::to_string(++ronde));
    fs::create_directories(map);
    const std::string pad = map + "/Fam.hrdf";
    VoegToeEnBewaar(pad, "Oud", 12);
    VoegToeEnBewaar(o.Pad("Klein.hrdf"), "Klein", 3);
    o.Meldingen();
    DraaiEnDood(pad, g.sessie);
    ASSERT_TRUE(fs::is_directory(o.Pad("r" + std::to_string(ronde) + "/_0x5E1B7350_Fam")));
    ASSERT_FALSE(store::IsOnvast(map + "/_0x5E1B7350_Fam"));
    fs::permissions(pad, fs::perms::owner_write, fs::perm_options::add);
    fs::copy_file(o.Pad("Klein.hrdf"), pad, fs::copy_options::overwrite_existing);
    const std::multiset<std::string> klein = {"Klein1", "Klein2", "Klein3"};
    {
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(pad));
      EXPECT_EQ(Achternamen(boom), klein);
      EXPECT_FALSE(boom.IsModified());
      const auto meldingen = o.Meldingen();
      const auto opzij = Opzij(map);
      if (g.opzij) {
        ASSERT_EQ(meldingen.size(), 1u);
        ASSERT_EQ(opzij.size(), 1u);
        EXPECT_NE(meldingen[0].find(opzij[0]), std::string::npos) << meldingen[0];
      } else {
        for (const std::string& m : meldingen) ADD_FAILURE() << m;
        EXPECT_TRUE(opzij.empty());
      }
      // What the user then saves is the file's own tree.
      ASSERT_TRUE(boom.Save(""));
    }
    Stamboom weer(nullptr, true);
    ASSERT_TRUE(weer.Open(pad));
    EXPECT_EQ(Achternamen(weer), klein);
  }
}

// A run that opened its tree and was killed without an edit: the next open
// drops its folder without a word and has nothing to save, whether or not
// the folder had reached the disk.
TEST(WerkmapOvername, AKilledRunWithoutEditsIsDroppedWithoutAWord) {
  for (const bool vast : {false, true}) {
    SCOPED_TRACE(vast ? "folder on the disk" : "folder not yet on the disk");
    Omgeving o;
    const std::string pad = o.Pad(vast ? "Vast.hrdf" : "Onvast.hrdf");
    VoegToeEnBewaar(pad, "Oud", 4);
    o.Meldingen();
    DraaiEnDood(pad, {0, false, 0, vast});
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    for (const std::string& m : o.Meldingen()) ADD_FAILURE() << m;
    EXPECT_FALSE(boom.IsModified());
    EXPECT_EQ(boom.GetChangedTablesText(), "");
    EXPECT_EQ(boom.Personen().Aantal(), 4u);
  }
}

// --- A take-up killed at every step -----------------------------------------

// Copies a folder with its files' modes and times: the archive mark is in
// a file's mode.
void KopieerGetrouw(const fs::path& van, const fs::path& naar) {
  fs::create_directories(naar);
  for (const auto& e : fs::directory_iterator(van)) {
    const fs::path doel = naar / e.path().filename();
    if (e.is_directory()) {
      KopieerGetrouw(e.path(), doel);
    } else {
      fs::copy_file(e.path(), doel);
    }
    struct stat st {};
    ASSERT_EQ(::stat(e.path().c_str(), &st), 0);
    ASSERT_EQ(::chmod(doel.c_str(), st.st_mode & 07777), 0);
    const timespec tijden[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, doel.c_str(), tijden, 0), 0);
  }
}

constexpr int kBasis = 10;
// The killed run: five persons, a save, two more persons.
constexpr Sessie kGedood{5, true, 2, false};

// One share of the kill points of a kind: the begin-th, then every stap-th
// call on, so that the shares of a long kind run side by side.
struct Deel {
  FaultOp op;
  int begin;
  int stap;
  bool stroom = false;  // a power cut with the kill: what no flush made lasting is lost
};

class OvernameGedood : public ::testing::TestWithParam<Deel> {};

// A run adds persons, saves, adds more and is killed; the open that takes
// up its folder is killed at each of its steps of one kind in turn (until
// it runs through), also with a power cut, and the open after that holds
// every person the run reported, without a message, and asks to be saved.
TEST_P(OvernameGedood, EveryKillOfTheTakeUpLosesNoEdit) {
  const Deel deel = GetParam();
  Omgeving o;
  const std::string sjabloon = o.Pad("sjabloon");
  fs::create_directories(sjabloon);
  VoegToeEnBewaar(sjabloon + "/Fam.hrdf", "Oud", kBasis);
  const std::set<std::string> gemeld = DraaiEnDood(sjabloon + "/Fam.hrdf", kGedood);
  ASSERT_EQ(gemeld.size(), 7u);
  ASSERT_TRUE(fs::is_directory(sjabloon + "/_0x5E1B7350_Fam"));

  int kills = 0;
  size_t teruggemeld = 0;
  size_t verloren = 0;
  for (int n = deel.begin;; n += deel.stap) {
    const std::string map = o.Pad("ronde" + std::to_string(n)) + "/";
    KopieerGetrouw(sjabloon, map);
    int code = 0;
    const bool gedood = kill_punten::Draai(
        {deel.op, n}, map,
        [&](const std::function<void()>& wapen) {
          try {
            if (deel.stroom) platform::KeepUnflushed(map + "ongeflusht");
            Stamboom boom(nullptr, true);
            wapen();
            ::_exit(boom.Open(map + "Fam.hrdf") ? 0 : 2);
          } catch (...) {
          }
          ::_exit(5);
        },
        code);
    if (!gedood) {
      EXPECT_EQ(code, 0) << n;
      break;
    }
    ++kills;
    if (deel.stroom) {
      EXPECT_TRUE(platform::LoseUnflushed(map + "ongeflusht"));
    }
    SCOPED_TRACE(std::string("kill at ") + kill_punten::Naam(deel.op) + " " + std::to_string(n));
    o.Meldingen();
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(map + "Fam.hrdf"));
    for (const std::string& m : o.Meldingen()) ADD_FAILURE() << m;
    const std::multiset<std::string> namen = Achternamen(boom);
    EXPECT_EQ(namen.size(), static_cast<size_t>(kBasis) + gemeld.size());
    teruggemeld += gemeld.size();
    for (const std::string& naam : gemeld) {
      if (namen.contains(naam)) continue;
      ADD_FAILURE() << naam << " lost";
      ++verloren;
    }
    EXPECT_TRUE(boom.IsModified());
  }
  std::printf(
      "Take-up killed%s at every %s from %d on, every %d: %d kills, returned edits %zu, "
      "lost edits %zu\n",
      deel.stroom ? " with a power cut" : "", kill_punten::Naam(deel.op), deel.begin, deel.stap,
      kills, teruggemeld, verloren);
  EXPECT_EQ(verloren, 0u);
  // The first call of the kind is reached: the take-up has one.
  if (deel.begin == 1) {
    EXPECT_GT(kills, 0);
  }
}

// Every kind, with and without a power cut; the kinds with many calls (a
// flush per file, an open per file and read) in shares.
std::vector<Deel> Delen() {
  std::vector<Deel> delen;
  for (const bool stroom : {false, true}) {
    for (const FaultOp op : {FaultOp::Write, FaultOp::Flush, FaultOp::Rename, FaultOp::Remove,
                             FaultOp::Truncate, FaultOp::Open}) {
      const int stappen = op == FaultOp::Open ? 3 : op == FaultOp::Flush ? 2 : 1;
      for (int begin = 1; begin <= stappen; ++begin) delen.push_back({op, begin, stappen, stroom});
    }
  }
  return delen;
}

INSTANTIATE_TEST_SUITE_P(ElkeStap, OvernameGedood, ::testing::ValuesIn(Delen()),
                         [](const ::testing::TestParamInfo<Deel>& info) {
                           const Deel& d = info.param;
                           return std::string(kill_punten::Naam(d.op)) + "_" +
                                  std::to_string(d.begin) + "_of_" + std::to_string(d.stap) +
                                  (d.stroom ? "_power_cut" : "");
                         });

}  // namespace
