// A GEDCOM import killed at each of its writes, flushes, renames and
// removes: into the open tree, the next open finds the tree as before the
// import or with all of it, never a part, and says which; into a new tree,
// the target is absent or complete, and the next import in that folder
// leaves nothing of the cut-off one behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../tools/gedcom_vermenigvuldig.h"
#include "app/vraag.h"
#include "fixtures/kill_punten.h"
#include "fixtures/proces_uitvoer.h"
#include "fixtures/temp_dir.h"
#include "gedcom/import/import_rit.h"
#include "model/personen.h"
#include "model/record_indexes.h"
#include "model/stamboom.h"
#include "platform/file_io.h"

namespace {

namespace fs = std::filesystem;
using platform::FaultOp;

const char* const kFamilie =
    "0 HEAD\r\n1 CHAR ANSI\r\n0 @I1@ INDI\r\n1 NAME Jan /Smit/\r\n1 SEX M\r\n"
    "0 @I2@ INDI\r\n1 NAME Marie /Bos/\r\n1 SEX F\r\n0 @I3@ INDI\r\n1 NAME Kees /Smit/\r\n"
    "0 @F1@ FAM\r\n1 HUSB @I1@\r\n1 WIFE @I2@\r\n1 CHIL @I3@\r\n0 TRLR\r\n";

constexpr size_t kKopieen = 3;  // families in the imported file

void Schrijf(const std::string& pad, const std::string& bytes) {
  ASSERT_TRUE(platform::WriteWholeFileAtomic(pad, bytes.data(), bytes.size()));
}

// What a tree holds, as far as an import changes it.
struct Stand {
  size_t personen = 0, relaties = 0, koppelingen = 0;
  bool operator==(const Stand&) const = default;
};

Stand StandVan(const Stamboom& boom) {
  return {boom.Personen().Aantal(), boom.huwelijkIndex.size(), boom.koppelingen.size()};
}

// Every link names two persons of the tree and has its mirror.
void ControleerKoppelingen(const Stamboom& boom) {
  const std::vector<Koppeling> lijst = boom.koppelingen.ToVector();
  for (const Koppeling& k : lijst) {
    EXPECT_NE(boom.Personen().FindPersoon(k.personA), nullptr) << k.personA;
    EXPECT_NE(boom.Personen().FindPersoon(k.personB), nullptr) << k.personB;
    int index = 0;
    EXPECT_TRUE(ZoekKoppeling(lijst, k.Spiegel(), index)) << k.personA << "-" << k.personB;
  }
}

std::set<std::string> Namen(const fs::path& map) {
  std::set<std::string> uit;
  for (const auto& e : fs::directory_iterator(map)) uit.insert(e.path().filename().string());
  return uit;
}

// Stops the import at half of its conversion pass.
class Stopper : public gedcom::ImportMelder {
 public:
  bool Voortgang(int64_t totaal, int64_t gedaan) override {
    return !verwerken_ || totaal == 0 || gedaan < totaal / 2;
  }
  void Status(const std::string& tekst) override {
    verwerken_ = tekst == "GEDCOM bestand verwerken";
  }

 private:
  bool verwerken_ = false;
};

class ImportKill : public ::testing::TestWithParam<FaultOp> {
 protected:
  void SetUp() override {
    SetUserInterface(&vraag_);
    Schrijf(basis_.File("familie.ged"), kFamilie);
    Schrijf(basis_.File("groot.ged"), vermenigvuldig::Vermenigvuldig(kFamilie, kKopieen));
    // The tree every child starts from: one family, saved.
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Create(basis_.File("Boom.hrdf"), std::nullopt));
    ASSERT_TRUE(boom.Open(basis_.File("Boom.hrdf")));
    gedcom::ImportOpdracht o;
    o.gedcom = basis_.File("familie.ged");
    o.open = &boom;
    o.inOpenBoom = true;
    gedcom::Gedcom g;
    ASSERT_TRUE(gedcom::VoerImportUit(g, o, nullptr, {}).gelukt);
    ASSERT_TRUE(boom.Save(""));
  }
  void TearDown() override { SetUserInterface(nullptr); }

  // A fresh folder with the saved tree; its path.
  std::string Voorbereid() {
    huidig_ = std::make_unique<fixtures::TempDir>();
    fs::copy_file(basis_.File("Boom.hrdf"), huidig_->File("Boom.hrdf"));
    return huidig_->Path().string();
  }

  // The child: opens the tree, adds a person that is never saved, then
  // imports three families into the open tree (stopped half-way when stop).
  static void Importeer(const std::function<void()>& wapen, const std::string& map,
                        const std::string& ged, bool direct, bool stop) {
    auto* boom = new Stamboom(nullptr, true);
    if (!boom->Open(map + "/Boom.hrdf")) ::_exit(2);
    PERSOON_REC p{};
    p.persoon.sex = 1;
    if (!boom->AddPersoon(p)) ::_exit(3);
    wapen();
    gedcom::ImportOpdracht o;
    o.gedcom = ged;
    o.open = boom;
    o.inOpenBoom = true;
    o.direct = direct;
    Stopper stopper;
    gedcom::Gedcom g;
    const gedcom::ImportAfloop a = gedcom::VoerImportUit(g, o, stop ? &stopper : nullptr, {});
    platform::ClearFaults();
    ::_exit(a.gelukt ? 0 : 1);
  }

  // After a kill: the reopened tree is as before the import or holds all
  // of it, says which when the import had begun, and nothing of the copy
  // stays beside it.
  void ControleerOpen(const std::string& map, bool magVoltooid) {
    vraag_.gevraagd.clear();
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(map + "/Boom.hrdf"));
    const Stand stand = StandVan(boom);
    const bool voltooid = stand == kNa;
    EXPECT_TRUE(stand == kVoor || (magVoltooid && voltooid))
        << "persons " << stand.personen << ", relations " << stand.relaties << ", links "
        << stand.koppelingen;
    ControleerKoppelingen(boom);
    // The person added before the import is there in either case.
    EXPECT_NE(boom.Personen().FindPersoon(4), nullptr);
    EXPECT_LE(vraag_.gevraagd.size(), 1u);
    for (const VraagVerzoek& v : vraag_.gevraagd) {
      EXPECT_NE(v.tekst.find(voltooid ? "De stamboom bevat de hele import."
                                      : "De stamboom is zoals hij voor de import was."),
                std::string::npos)
          << v.tekst;
    }
    ++(voltooid ? voltooide_ : teruggezette_);
    for (const std::string& naam : Namen(map)) {
      EXPECT_EQ(naam.find(".kopie"), std::string::npos) << naam;
    }
  }

  const Stand kVoor{4, 1, 6};
  const Stand kNa{4 + 3 * kKopieen, 1 + kKopieen, 6 + 6 * kKopieen};
  NepVraagHandler vraag_;
  fixtures::TempDir basis_;
  void KillsInHetImporteren(bool direct);

  std::unique_ptr<fixtures::TempDir> huidig_;
  int voltooide_ = 0, teruggezette_ = 0;
};

// Into the open tree, from memory images or straight into its files (Ctrl),
// each a test of its own so that they run side by side.
void ImportKill::KillsInHetImporteren(bool direct) {
  const std::string ged = basis_.File("groot.ged");
  const std::vector<int> kills = kill_punten::Loop(
      {GetParam()}, [&] { return Voorbereid(); },
      [&](const std::function<void()>& wapen, const std::string& map) {
        Importeer(wapen, map, ged, direct, false);
      },
      [&](const kill_punten::Punt&, const std::string& map) { ControleerOpen(map, true); }, 0);
  ASSERT_EQ(kills.size(), 1u);
  std::printf("import into the open tree%s: %d kills at a %s\n", direct ? " (Ctrl)" : "", kills[0],
              kill_punten::Naam(GetParam()));
  EXPECT_GT(kills[0], 0);
  // Steps of every kind come before the import is lasting, and flushes and
  // removes after it too.
  if (GetParam() != FaultOp::Truncate) EXPECT_GT(teruggezette_, 0);
  if (GetParam() == FaultOp::Flush || GetParam() == FaultOp::Remove) EXPECT_GT(voltooide_, 0);
}

TEST_P(ImportKill, AKillAnywhereInAnImportIntoTheOpenTreeLeavesItAsBeforeOrWhole) {
  KillsInHetImporteren(false);
}

TEST_P(ImportKill, AKillAnywhereInADirectImportIntoTheOpenTreeLeavesItAsBeforeOrWhole) {
  KillsInHetImporteren(true);
}

// A stopped import puts the copy back itself; a kill anywhere on that way
// leaves the tree as before the import.
TEST_P(ImportKill, AKillWhileAStoppedImportIsUndoneLeavesTheTreeAsBefore) {
  const std::string ged = basis_.File("groot.ged");
  const std::vector<int> kills = kill_punten::Loop(
      {GetParam()}, [&] { return Voorbereid(); },
      [&](const std::function<void()>& wapen, const std::string& map) {
        Importeer(wapen, map, ged, true, true);
      },
      [&](const kill_punten::Punt&, const std::string& map) { ControleerOpen(map, false); }, 1);
  std::printf("stopped import into the open tree: %d kills at a %s\n", kills.at(0),
              kill_punten::Naam(GetParam()));
  EXPECT_GT(kills.at(0), 0);
}

// ---- into a new tree ----

int DraaiImport(const std::string& argumenten, std::string& uitvoer) {
  return fixtures::DraaiOpdracht(
      std::string(HELMROD_BINARY_DIR) + "/gedcom_import " + argumenten + " 2>&1", uitvoer);
}

// Each child imports into a tree of its own name in one folder, killed at
// a step of that tree; the next child's import clears what the one before
// left, and a last import by the command-line tool what the last one left.
TEST_P(ImportKill, AKillAnywhereInAnImportIntoANewTreeLeavesNothingAfterTheNextImport) {
  const std::string ged = basis_.File("groot.ged");
  const fixtures::TempDir map;
  int nummer = 0;
  std::set<std::string> volledig;
  auto doel = [&](const std::string& naam) { return map.File(naam + ".hrdf"); };
  const std::vector<int> kills = kill_punten::Loop(
      {GetParam()},
      [&] {
        char naam[32];
        std::snprintf(naam, sizeof naam, "kill-%04d", ++nummer);
        return std::string(naam);
      },
      [&](const std::function<void()>& wapen, const std::string& naam) {
        wapen();
        gedcom::ImportOpdracht o;
        o.gedcom = ged;
        o.doel = doel(naam);
        gedcom::Gedcom g;
        const gedcom::ImportAfloop a = gedcom::VoerImportUit(g, o, nullptr, {});
        platform::ClearFaults();
        ::_exit(a.gelukt ? 0 : 1);
      },
      [&](const kill_punten::Punt&, const std::string& naam) {
        if (fs::exists(doel(naam))) {
          Stamboom boom(nullptr, true);
          ASSERT_TRUE(boom.Open(doel(naam)));
          EXPECT_EQ(StandVan(boom), (Stand{3 * kKopieen, kKopieen, 6 * kKopieen}));
          volledig.insert(naam + ".hrdf");
        }
        // Of the imports cut off before, nothing stays.
        int bouw = 0;
        for (const std::string& n : Namen(map.Path())) {
          if (n.rfind("helmrod-import-", 0) == 0) {
            ++bouw;
          } else if (n.ends_with(".hrdf")) {
            EXPECT_TRUE(volledig.count(n)) << n;
          } else {
            EXPECT_TRUE(n.ends_with(".log")) << n;
          }
        }
        EXPECT_LE(bouw, 1);
      },
      0, 1, 1, false);
  std::printf("import into a new tree: %d kills at a %s\n", kills.at(0),
              kill_punten::Naam(GetParam()));
  if (GetParam() != FaultOp::Truncate) EXPECT_GT(kills.at(0), 0);
  // The next import, by the command-line tool.
  std::string uit;
  ASSERT_EQ(DraaiImport(ged + " " + map.File("Tweede.hrdf"), uit), 0) << uit;
  std::set<std::string> namen;
  for (const std::string& n : Namen(map.Path())) {
    if (!n.ends_with(".log")) namen.insert(n);
  }
  volledig.insert({"Tweede.hrdf", "kill-" + std::string(4 - std::to_string(nummer).size(), '0') +
                                      std::to_string(nummer) + ".hrdf"});
  EXPECT_EQ(namen, volledig);
}

// One test per kind of step, so that they run side by side.
INSTANTIATE_TEST_SUITE_P(Stappen, ImportKill,
                         ::testing::Values(FaultOp::Write, FaultOp::Flush, FaultOp::Rename,
                                           FaultOp::Remove, FaultOp::Truncate),
                         [](const auto& info) {
                           return std::string(kill_punten::Naam(info.param));
                         });

}  // namespace

namespace {

// An import cut off by an earlier version left its tree beside the target
// under a name of its own; the next import in that folder removes it with
// its side files and folders, but not one that a running program holds.
TEST(ImportAchtergelaten, TheNextImportRemovesTreesLeftByEarlierCutOffImports) {
  NepVraagHandler stil;
  SetUserInterface(&stil);
  fixtures::TempDir map;
  const std::string ged = map.File("familie.ged");
  Schrijf(ged, kFamilie);
  // Held by this program, opened before the leftovers came (an open clears
  // them too).
  {
    Stamboom nieuw(nullptr, true);
    ASSERT_TRUE(nieuw.Create(map.File("helmrod-import-Held01.hrdf"), std::nullopt));
  }
  Stamboom open(nullptr, true);
  ASSERT_TRUE(open.Open(map.File("helmrod-import-Held01.hrdf")));
  const pid_t kind = ::fork();
  if (kind == 0) {
    // Made and opened, then the program ends without a close.
    auto* boom = new Stamboom(nullptr, true);
    if (!boom->Create(map.File("helmrod-import-AbC123.hrdf"), std::nullopt) ||
        !boom->Open(map.File("helmrod-import-AbC123.hrdf"))) {
      ::_exit(2);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(kind, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  fs::create_directory(map.File("_0x5E1B7350_helmrod-import-AbC123.nieuwXyZ789"));
  Schrijf(map.File("_0x5E1B7350_helmrod-import-AbC123.nieuwXyZ789/helmrod-import-AbC123.hlf"), "x");
  Schrijf(map.File("helmrod-import-AbC123.hrdf_tmp"), "half");
  Schrijf(map.File("helmrod-import-notes.txt"), "van de gebruiker");
  const std::set<std::string> vasthouden = Namen(map.Path());
  ASSERT_TRUE(vasthouden.count("_0x5E1B7350_helmrod-import-AbC123"));

  std::string uit;
  ASSERT_EQ(DraaiImport(ged + " " + map.File("Nieuw.hrdf"), uit), 0) << uit;
  EXPECT_EQ(
      Namen(map.Path()),
      (std::set<std::string>{"familie.ged", "helmrod-import-notes.txt",
                             "helmrod-import-Held01.hrdf", "helmrod-import-Held01.log",
                             "_0x5E1B7350_helmrod-import-Held01", "Nieuw.hrdf", "Nieuw.log"}));
  SetUserInterface(nullptr);
}

}  // namespace
