// A filtered copy killed at each of its writes, flushes, renames and
// removes: the target is absent or the complete copy, never an empty or
// half tree, and the next copy in that folder leaves nothing of the cut-off
// one behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../tools/synthetic_family_tree.h"
#include "fixtures/kill_punten.h"
#include "fixtures/temp_dir.h"
#include "mainwin/opslaan_als.h"
#include "model/personen.h"
#include "store/open_test_helpers.h"

namespace {

namespace fs = std::filesystem;
using platform::FaultOp;

std::set<std::string> KopieNamen(const fs::path& map) {
  std::set<std::string> uit;
  for (const auto& e : fs::directory_iterator(map)) uit.insert(e.path().filename().string());
  return uit;
}

// A kind of step, and which share of its points (the writes are many).
struct Deel {
  FaultOp op;
  int deel = 1;
  int delen = 1;
};

class GefilterdeKopieKill : public ::testing::TestWithParam<Deel> {};

TEST_P(GefilterdeKopieKill, AKillAnywhereLeavesNoTreeOrTheWholeOneAndTheNextCopyClearsUp) {
  open_test::Omgeving stil;
  synthetic::FamilieBoom gen(40, 3);
  ASSERT_TRUE(gen.IsOpen());
  Stamboom& bron = gen.Tree();
  Personen& p = bron.Personen();
  std::vector<const PERSOON*> weg;
  for (size_t i = 0; i < p.Zichtbaar().size(); i += 3) weg.push_back(p.Zichtbaar()[i]);
  for (const PERSOON* rec : weg) p.RemoveFromFilter(*rec);
  const size_t personen = p.Zichtbaar().size();
  ASSERT_GT(personen, 20u);

  std::unique_ptr<fixtures::TempDir> huidig;
  int volledig = 0;
  // Only this test's kind of step and share: the others are tests of their own.
  const Deel d = GetParam();
  const std::vector<FaultOp> ops{d.op};
  const std::vector<int> kills = kill_punten::Loop(
      ops,
      [&] {
        huidig = std::make_unique<fixtures::TempDir>();
        return huidig->Path().string();
      },
      [&](const std::function<void()>& wapen, const std::string& map) {
        // The source tree is open in this process, as in the program.
        wapen();
        const KopieUitkomst u = MaakGefilterdeKopie(bron, map + "/Kopie.hrdf", "", nullptr);
        platform::ClearFaults();
        ::_exit(u.gelukt ? 0 : 1);
      },
      [&](const kill_punten::Punt&, const std::string& map) {
        const std::string doel = map + "/Kopie.hrdf";
        const bool bestaat = fs::exists(doel);
        if (bestaat) {
          Stamboom kopie(nullptr, true);
          ASSERT_TRUE(kopie.Open(doel));
          EXPECT_EQ(kopie.Personen().Aantal(), personen);
          ++volledig;
        }
        stil.Meldingen();
        // The next copy into that folder.
        const KopieUitkomst u = MaakGefilterdeKopie(bron, map + "/Tweede.hrdf", "", nullptr);
        ASSERT_TRUE(u.gelukt) << u.fout;
        std::set<std::string> verwacht{"Tweede.hrdf", "Tweede.log"};
        if (bestaat) verwacht.insert("Kopie.hrdf");
        // The log of the cut-off copy comes to its place with the tree, or
        // just after it.
        std::set<std::string> namen = KopieNamen(map);
        namen.erase("Kopie.log");
        EXPECT_EQ(namen, verwacht);
      },
      0, d.deel, d.delen);
  ASSERT_EQ(kills.size(), 1u);
  std::printf("filtered copy: %d kills at a %s\n", kills[0], kill_punten::Naam(d.op));
  EXPECT_GT(kills[0], 0);
  // The last flushes and removes come after the copy is in place.
  if (d.op == FaultOp::Flush || d.op == FaultOp::Remove) EXPECT_GT(volledig, 0);
}

// The next start opens the last tree, not a new copy: the open of a tree in
// that folder clears what a copy killed halfway left there.
TEST(GefilterdeKopieKillOpen, TheOpenOfATreeInThatFolderClearsACutOffCopy) {
  open_test::Omgeving stil;
  synthetic::FamilieBoom gen(40, 3);
  ASSERT_TRUE(gen.IsOpen());
  fixtures::TempDir map;
  const std::string boom = (map.Path() / "Boom.hrdf").string();
  {
    Stamboom nieuw(nullptr, true);
    ASSERT_TRUE(nieuw.Create(boom, std::nullopt));
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    platform::InjectKill(FaultOp::Write, "", 20);
    MaakGefilterdeKopie(gen.Tree(), (map.Path() / "Kopie.hrdf").string(), "", nullptr);
    ::_exit(3);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << WEXITSTATUS(status);
  const std::set<std::string> achtergelaten = KopieNamen(map.Path());
  ASSERT_TRUE(std::any_of(achtergelaten.begin(), achtergelaten.end(), [](const std::string& n) {
    return n.rfind("helmrod-kopie-", 0) == 0;
  })) << ::testing::PrintToString(achtergelaten);
  Stamboom open(nullptr, true);
  ASSERT_TRUE(open.Open(boom));
  std::set<std::string> namen = KopieNamen(map.Path());
  namen.erase(fs::path(open.Werkmap()).filename().string());
  namen.erase("Boom.log");
  EXPECT_EQ(namen, std::set<std::string>{"Boom.hrdf"});
}

// One test per kind of step, the writes in three, so that they run side by
// side.
INSTANTIATE_TEST_SUITE_P(Stappen, GefilterdeKopieKill,
                         ::testing::Values(Deel{FaultOp::Write, 1, 3}, Deel{FaultOp::Write, 2, 3},
                                           Deel{FaultOp::Write, 3, 3}, Deel{FaultOp::Flush},
                                           Deel{FaultOp::Rename}, Deel{FaultOp::Remove}),
                         [](const auto& info) {
                           const Deel& d = info.param;
                           std::string naam = kill_punten::Naam(d.op);
                           if (d.delen > 1) {
                             naam +=
                                 "_" + std::to_string(d.deel) + "_of_" + std::to_string(d.delen);
                           }
                           return naam;
                         });

}  // namespace
