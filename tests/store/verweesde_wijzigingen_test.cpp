// The edits a crash left in the work folder of a tree whose file was then
// renamed or moved stay in view whatever follows: a take-up that cannot
// finish leaves the folder as it found it, and a folder whose file was
// saved since is named at the open of that file instead of being passed
// over in silence.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "settings/configuratie.h"
#include "store/open_test_helpers.h"

namespace {

namespace fs = std::filesystem;
using namespace open_test;

constexpr int kEdits = 2;

// "Nee", then a save of the renamed tree: its content is no longer what the
// edits stand on, so no open can take them up any more. Every later open of
// that tree names the folder, which stays as it was.
TEST(VerweesdeWijzigingen, AfterNoAndASaveTheOpenOfTheTreeStillNamesTheFolder) {
  Omgeving o;
  const std::string oud = o.Pad("Familie.hrdf");
  const std::string map = o.Werkmap("Familie");
  ASSERT_NO_FATAL_FAILURE(BewaarEnSterfNaEdits(oud, 3, kEdits));
  const std::string nieuw = o.Pad("Familie-2.hrdf");
  fs::rename(oud, nieuw);
  ZetRecent(oud);
  o.Meldingen();
  {
    Stamboom boom(nullptr, true);  // "Nee" is the handler's answer
    ASSERT_TRUE(boom.Open(nieuw));
    const auto vraag = o.Meldingen();
    ASSERT_TRUE(Noemt(vraag, map));
    EXPECT_TRUE(Noemt(vraag, nieuw)) << "the question names the file the edits would go into";
    ASSERT_TRUE(fixtures::BevestigNieuwePersoon(boom, "Later"));
    ASSERT_TRUE(boom.Save(""));
  }
  for (int keer = 1; keer <= 2; ++keer) {
    SCOPED_TRACE(keer);
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(nieuw));
    EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Later"), 1u);
    const auto meldingen = o.Meldingen();
    EXPECT_TRUE(Noemt(meldingen, map)) << "the edits are never hidden";
    EXPECT_TRUE(Noemt(meldingen, oud)) << "and the file they were made in";
  }
  EXPECT_EQ(PersonenInMap(map, "Familie"), 3u + kEdits);
  Configuratie = CONFIGURATIE_REC{};
}

// A take-up whose last step (the folder into the tree's own place) fails
// puts the files back under the name they had: the renamed original then
// still finds its edits.
TEST(VerweesdeWijzigingen, ATakeUpThatCannotFinishLeavesTheFolderAsItFoundIt) {
  Omgeving o;
  const std::string map = o.Werkmap("Familie");
  std::string nieuw;
  std::string kopie;
  ASSERT_NO_FATAL_FAILURE(HernoemdMetKopie(o, kEdits, nieuw, kopie));
  {
    platform::InjectFault(platform::FaultOp::Rename, "B/_0x5E1B7350_T", 1, EACCES);
    o.vraag.standaard.modal_result = 1;
    Stamboom boom(nullptr, true);
    EXPECT_FALSE(boom.Open(kopie));
    o.vraag.standaard.modal_result = 2;
    platform::ClearFaults();
    EXPECT_TRUE(Noemt(o.Meldingen(), map)) << "the message names where the edits are";
  }
  EXPECT_TRUE(fs::exists(map + "/Familie_sp.hlf")) << "the files keep their name";
  EXPECT_FALSE(fs::exists(map + "/T_sp.hlf"));
  o.vraag.standaard.modal_result = 1;
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(nieuw));
  o.vraag.standaard.modal_result = 2;
  EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Na"), static_cast<size_t>(kEdits));
  Configuratie = CONFIGURATIE_REC{};
}

// A take-up into a byte-identical copy killed half-way: after some of the
// files took the copy's name, or after all of them when only the folder's
// move was left. The renamed original still finds the folder and takes
// every edit up, whatever name each file carries.
TEST(VerweesdeWijzigingen, ATakeUpKilledHalfWayIsFinishedByTheRenamedOriginal) {
  struct Geval {
    const char* naam;
    const char* deel;  // the rename the kill comes at
    int keer;
  };
  for (const Geval& g : {Geval{"after two files", "Familie/T_", 3},
                         Geval{"before the folder's move", "B/_0x5E1B7350_T", 1}}) {
    SCOPED_TRACE(g.naam);
    Omgeving o;
    const std::string map = o.Werkmap("Familie");
    std::string nieuw;
    std::string kopie;
    ASSERT_NO_FATAL_FAILURE(HernoemdMetKopie(o, kEdits, nieuw, kopie));
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
      o.vraag.standaard.modal_result = 1;
      platform::InjectKill(platform::FaultOp::Rename, g.deel, g.keer);
      Stamboom boom(nullptr, true);
      boom.Open(kopie);
      ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the kill did not come";
    ASSERT_TRUE(fs::is_directory(map)) << "the folder had not moved yet";
    o.Meldingen();

    o.vraag.standaard.modal_result = 1;
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(nieuw));
    o.vraag.standaard.modal_result = 2;
    EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Na"), static_cast<size_t>(kEdits));
    EXPECT_TRUE(Opzij(o.dir.File("")).empty());
    Configuratie = CONFIGURATIE_REC{};
  }
}

}  // namespace
