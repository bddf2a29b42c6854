// The edits a crash left on a tree that was then renamed are taken up by a
// byte-identical copy elsewhere: the renamed file, which no longer holds
// them, says at every open where they went, while the copy holds them and
// until its own content changes; a copy that no longer holds them (closed
// without a save, deleted) is never named, and a folder it left is.
#include "model/overname_spoor.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mainwin/bestand_openen.h"
#include "model/container_stempel.h"
#include "model/verweesde_werkmap.h"
#include "platform/file_io.h"
#include "settings/configuratie.h"
#include "store/open_test_helpers.h"

namespace {

namespace fs = std::filesystem;
using namespace open_test;

constexpr int kEdits = 2;
constexpr const char* kNietHier = "Ze staan niet in dit bestand.";

// Familie.hrdf crashed with two adds and was renamed to Familie-2.hrdf; a
// byte-identical copy lies at B/T.hrdf. The record starts empty.
class OvernameSpoor : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove(OvernameSpoorBestand());
    ASSERT_NO_FATAL_FAILURE(BewaarEnSterfNaEdits(oud, 3, kEdits));
    fs::rename(oud, hernoemd);
    fs::create_directories(o.Pad("B"));
    fs::copy_file(hernoemd, kopie);
    ZetRecent(oud);
    o.Meldingen();
  }
  void TearDown() override {
    o.vraag.standaard.modal_result = 2;
    Configuratie = CONFIGURATIE_REC{};
    fs::remove(OvernameSpoorBestand());
  }

  // How the session of the copy that took the edits up ends.
  enum class Einde { Bewaard, Gedood, NietBewaard };

  // Opens the copy and answers "Ja" to the take-up; the edits are in it,
  // and then saved into it, left in its folder by a kill, or discarded.
  void NeemOverInKopie(Einde einde = Einde::Bewaard) {
    o.vraag.standaard.modal_result = 1;
    if (einde == Einde::Gedood) {
      const auto getoond = InKindEnDood(kopie, [](Stamboom& boom, int fd) {
        const int n = static_cast<int>(MetVoorvoegsel(Achternamen(boom), "Na"));
        if (::write(fd, &n, sizeof n) != sizeof n) ::_exit(4);
      });
      o.vraag.standaard.modal_result = 2;
      ASSERT_EQ(getoond, std::vector<int>{kEdits}) << "the copy took the edits up";
      return;
    }
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(kopie));
    o.vraag.standaard.modal_result = 2;
    ASSERT_TRUE(Noemt(o.Meldingen(), kopie)) << "the question names the copy";
    ASSERT_EQ(MetVoorvoegsel(Achternamen(boom), "Na"), static_cast<size_t>(kEdits));
    if (einde == Einde::Bewaard) ASSERT_TRUE(boom.Save(""));
  }

  // The messages of an open of pad.
  std::vector<std::string> Open(const std::string& pad) {
    o.Meldingen();
    Stamboom boom(nullptr, true);
    EXPECT_TRUE(boom.Open(pad));
    return o.Meldingen();
  }

  // Whether the messages say the edits went into the copy.
  bool NoemtKopieAlsDoel(const std::vector<std::string>& meldingen) const {
    return Noemt(meldingen, "overgenomen in \"" + kopie + "\". " + kNietHier) &&
           Noemt(meldingen,
                 "De niet bewaarde wijzigingen die op de inhoud van dit bestand waren gemaakt, "
                 "zijn op ");
  }

  Omgeving o;
  const std::string oud = o.Pad("Familie.hrdf");
  const std::string hernoemd = o.Pad("Familie-2.hrdf");
  const std::string kopie = o.Pad("B/T.hrdf");
};

// The copy holds the edits, saved: every open of the renamed file names it.
TEST_F(OvernameSpoor, EveryOpenOfTheRenamedFileNamesTheCopyThatTookTheEditsUp) {
  ASSERT_NO_FATAL_FAILURE(NeemOverInKopie());
  for (int keer = 1; keer <= 2; ++keer) {
    SCOPED_TRACE(keer);
    EXPECT_TRUE(NoemtKopieAlsDoel(Open(hernoemd)));
    EXPECT_FALSE(Noemt(Open(kopie), kNietHier));
  }
}

// The copy was killed with the edits unsaved in its folder: the renamed
// file names it; the copy's own open is not told they are elsewhere, though
// its file has the content they were made on, by whatever spelling of its
// path. Closed without a save, the copy no longer holds them, and nothing
// names it.
TEST_F(OvernameSpoor, TheCopyIsNamedWhileItsFolderHoldsTheEditsAndNotOnceItsCloseDroppedThem) {
  ASSERT_NO_FATAL_FAILURE(NeemOverInKopie(Einde::Gedood));
  EXPECT_TRUE(NoemtKopieAlsDoel(Open(hernoemd)));
  EXPECT_TRUE(NoemtKopieAlsDoel(Open(hernoemd)));
  ASSERT_EQ(ContainerStempel(kopie), ContainerStempel(hernoemd));
  o.Meldingen();
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(o.Pad("B/../B/./T.hrdf")));
    EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Na"), static_cast<size_t>(kEdits));
    EXPECT_FALSE(Noemt(o.Meldingen(), kNietHier));
  }
  const auto meldingen = Open(hernoemd);
  EXPECT_FALSE(Noemt(meldingen, kNietHier));
  EXPECT_FALSE(Noemt(meldingen, kopie));
}

// Once the copy holds them no more, the renamed file is told nothing about
// it: closed without a save (and perhaps saved later without them), or
// deleted after its save.
TEST_F(OvernameSpoor, ACopyThatNoLongerHoldsTheEditsIsNeverNamed) {
  struct Geval {
    const char* naam;
    Einde einde;
    bool laterBewaard;  // opened again, given another person and saved
    bool verwijderd;
  };
  const Geval gevallen[] = {
      {"closed without a save", Einde::NietBewaard, false, false},
      {"closed without a save, then saved without them", Einde::NietBewaard, true, false},
      {"saved, then deleted", Einde::Bewaard, false, true},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Each case from the crash on.
    TearDown();
    fs::remove_all(o.Pad("B"));
    fs::remove(hernoemd);
    ASSERT_NO_FATAL_FAILURE(SetUp());
    ASSERT_NO_FATAL_FAILURE(NeemOverInKopie(g.einde));
    if (g.laterBewaard) {
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(kopie));
      ASSERT_TRUE(fixtures::BevestigNieuwePersoon(boom, "Later"));
      ASSERT_TRUE(boom.Save(""));
    }
    if (g.verwijderd) {
      fs::permissions(kopie, fs::perms::owner_write, fs::perm_options::add);
      fs::remove(kopie);
    }
    const auto meldingen = Open(hernoemd);
    EXPECT_FALSE(Noemt(meldingen, kNietHier));
    EXPECT_FALSE(Noemt(meldingen, kopie));
  }
}

// The copy was killed with the edits in its folder and then deleted, and
// it is no recent tree: a start names that folder, and the renamed file's
// open finds it and takes the edits up.
TEST_F(OvernameSpoor, TheFolderOfADeletedCopyIsOfferedToTheRenamedFile) {
  ASSERT_NO_FATAL_FAILURE(NeemOverInKopie(Einde::Gedood));
  fs::permissions(kopie, fs::perms::owner_write, fs::perm_options::add);
  fs::remove(kopie);
  const std::string map = o.Pad("B/_0x5E1B7350_T");
  ASSERT_TRUE(fs::exists(map));
  o.Meldingen();
  MeldVerweesdeWerkmappen(RecenteBomen());
  EXPECT_TRUE(Noemt(o.Meldingen(), map)) << "the start names the folder";
  o.vraag.standaard.modal_result = 1;
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(hernoemd));
  o.vraag.standaard.modal_result = 2;
  const auto meldingen = o.Meldingen();
  EXPECT_TRUE(Noemt(meldingen, map));
  EXPECT_FALSE(Noemt(meldingen, kNietHier));
  EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Na"), static_cast<size_t>(kEdits));
}

// Another byte-identical copy crashed with edits of its own: its open takes
// those up (from its own folder, or offered from the folder it left under
// an old name) and is not sent to the copy that took the first ones up.
TEST_F(OvernameSpoor, ASecondCrashedCopyIsNotSentToTheFirstTakeUp) {
  ASSERT_NO_FATAL_FAILURE(NeemOverInKopie());
  for (const bool hernoemdNaCrash : {false, true}) {
    SCOPED_TRACE(hernoemdNaCrash ? "renamed after its crash" : "at its own name");
    const std::string tweede = o.Pad(hernoemdNaCrash ? "C2/U.hrdf" : "C1/U.hrdf");
    fs::create_directories(fs::path(tweede).parent_path());
    fs::copy_file(hernoemd, tweede);
    InKindEnDood(tweede, [](Stamboom& boom, int) {
      if (!fixtures::BevestigNieuwePersoon(boom, "Eigen1")) ::_exit(3);
    });
    const std::string open = hernoemdNaCrash ? o.Pad("C2/U-2.hrdf") : tweede;
    if (hernoemdNaCrash) fs::rename(tweede, open);
    o.Meldingen();
    o.vraag.standaard.modal_result = 1;
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(open));
    o.vraag.standaard.modal_result = 2;
    EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Eigen"), 1u);
    const auto meldingen = o.Meldingen();
    EXPECT_FALSE(Noemt(meldingen, kNietHier));
    EXPECT_FALSE(Noemt(meldingen, kopie));
  }
}

// The take-up in one run of the program, the open of the renamed file in
// the next.
TEST_F(OvernameSpoor, TheNoteOutlivesTheRunThatTookTheEditsUp) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    NeemOverInKopie();
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the take-up in the child failed";
  ASSERT_EQ(LeesOvernames().size(), 1u);
  EXPECT_TRUE(NoemtKopieAlsDoel(Open(hernoemd)));
}

// A save gives the renamed file another content: the edits were never made
// on that one, and nothing more is said.
TEST_F(OvernameSpoor, ASaveOfTheRenamedFileEndsTheNote) {
  ASSERT_NO_FATAL_FAILURE(NeemOverInKopie());
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(hernoemd));
    ASSERT_TRUE(NoemtKopieAlsDoel(o.Meldingen()));
    ASSERT_TRUE(fixtures::BevestigNieuwePersoon(boom, "Later"));
    ASSERT_TRUE(boom.Save(""));
  }
  const auto meldingen = Open(hernoemd);
  EXPECT_FALSE(Noemt(meldingen, kNietHier));
  EXPECT_FALSE(Noemt(meldingen, kopie));
}

TEST(OvernameSpoorBestand, HoldsItsTakeUpsInTheseBytes) {
  const std::vector<Overname> overnames = {
      {{0x11, 0x22, 0x33}, "/a/T.hrdf", 0x0102030405060708, {0x44, 0x55}}, {{}, "", -1, {}}};
  // clang-format off
  const std::vector<uint8_t> verwacht = {
      'H', 'O', 'V', 'N', 2, 0, 0, 0, 2, 0, 0, 0,             // mark, version, count
      3, 0, 0, 0, 0x11, 0x22, 0x33,                           // stamp
      9, 0, 0, 0, '/', 'a', '/', 'T', '.', 'h', 'r', 'd', 'f',  // target
      0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,         // time
      2, 0, 0, 0, 0x44, 0x55,                                 // saved content
      0, 0, 0, 0, 0, 0, 0, 0,                                 // empty stamp and target
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,         // time -1
      0, 0, 0, 0};                                            // not saved
  // clang-format on
  ASSERT_EQ(CodeerOvernames(overnames), verwacht);
  const auto terug = DecodeerOvernames(std::string(verwacht.begin(), verwacht.end()));
  ASSERT_TRUE(terug.has_value());
  ASSERT_EQ(terug->size(), 2u);
  EXPECT_EQ((*terug)[0].stempel, overnames[0].stempel);
  EXPECT_EQ((*terug)[0].doel, overnames[0].doel);
  EXPECT_EQ((*terug)[0].tijd, overnames[0].tijd);
  EXPECT_EQ((*terug)[0].bewaard, overnames[0].bewaard);
  EXPECT_EQ((*terug)[1].tijd, -1);
  EXPECT_TRUE((*terug)[1].bewaard.empty());

  // A record of version 1, from before saves were recorded: no saved
  // content.
  // clang-format off
  const std::vector<uint8_t> eerste = {
      'H', 'O', 'V', 'N', 1, 0, 0, 0, 1, 0, 0, 0,
      1, 0, 0, 0, 0x11, 2, 0, 0, 0, '/', 'a',
      0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01};
  // clang-format on
  const auto oud = DecodeerOvernames(std::string(eerste.begin(), eerste.end()));
  ASSERT_TRUE(oud.has_value());
  ASSERT_EQ(oud->size(), 1u);
  EXPECT_EQ((*oud)[0].doel, "/a");
  EXPECT_TRUE((*oud)[0].bewaard.empty());

  // Anything cut off, added or marked otherwise is no record at all.
  const std::string heel(verwacht.begin(), verwacht.end());
  for (const std::string& kapot :
       {heel.substr(0, heel.size() - 1), heel + '\0', "HOVX" + heel.substr(4),
        heel.substr(0, 4) + '\3' + heel.substr(5), heel.substr(0, 12), std::string()}) {
    SCOPED_TRACE(kapot.size());
    EXPECT_FALSE(DecodeerOvernames(kapot).has_value());
  }
}

// The record keeps the latest take-ups, one per content.
TEST(OvernameSpoorBestand, KeepsTheLatestTakeUpOfEachContent) {
  fs::remove(OvernameSpoorBestand());
  for (uint8_t i = 0; i < kMaxOvernames + 5; ++i) {
    OnthoudOvername({i}, "/b/" + std::to_string(i) + ".hrdf");
  }
  OnthoudOvername({10}, "/b/opnieuw.hrdf");
  const auto overnames = LeesOvernames();
  ASSERT_EQ(overnames.size(), kMaxOvernames);
  EXPECT_EQ(overnames.front().stempel, std::vector<uint8_t>{5});
  EXPECT_EQ(overnames.back().stempel, std::vector<uint8_t>{10});
  EXPECT_EQ(overnames.back().doel, "/b/opnieuw.hrdf");
  for (const Overname& o : overnames) EXPECT_NE(o.doel, "/b/10.hrdf");
  fs::remove(OvernameSpoorBestand());
}

}  // namespace
