// The edits a crash left on a tree that was then renamed are taken up by a
// byte-identical copy elsewhere: a file put back at the path they were made
// in, which does not hold them, says at every open where they went, while
// the copy holds them and until its own content changes; a file of that
// content elsewhere never had them and is told nothing; a copy that no
// longer holds them (closed without a save, deleted) is never named, and a
// folder it left is.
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

// Familie.hrdf, copied to C/V.hrdf, crashed with two adds and was renamed
// to Familie-2.hrdf; a byte-identical copy lies at B/T.hrdf. The record
// starts empty.
class OvernameSpoor : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove(OvernameSpoorBestand());
    ASSERT_NO_FATAL_FAILURE(VoegToeEnBewaar(oud, "Oud", 3));
    fs::create_directories(o.Pad("C"));
    fs::copy_file(oud, voorDeCrash);
    ASSERT_EQ(InKindEnDood(oud, VoegPersonenToe(kEdits)).size(), static_cast<size_t>(kEdits));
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

  // Whether the messages say the edits went into doel.
  static bool NoemtAlsDoel(const std::vector<std::string>& meldingen, const std::string& doel) {
    return Noemt(meldingen, "overgenomen in \"" + doel + "\". " + kNietHier) &&
           Noemt(meldingen,
                 "De niet bewaarde wijzigingen die op de inhoud van dit bestand waren gemaakt, "
                 "zijn op ");
  }
  bool NoemtKopieAlsDoel(const std::vector<std::string>& meldingen) const {
    return NoemtAlsDoel(meldingen, kopie);
  }

  // The renamed file goes back to the path the edits were made in.
  void ZetTerug() { fs::rename(hernoemd, oud); }

  // Each case from the crash on.
  void Opnieuw() {
    TearDown();
    for (const std::string& map : {o.Pad("B"), o.Pad("C"), o.Pad("D")}) fs::remove_all(map);
    fs::remove(hernoemd);
    fs::remove(oud);
    SetUp();
  }

  Omgeving o;
  const std::string oud = o.Pad("Familie.hrdf");
  const std::string voorDeCrash = o.Pad("C/V.hrdf");
  const std::string hernoemd = o.Pad("Familie-2.hrdf");
  const std::string kopie = o.Pad("B/T.hrdf");
};

// The copy holds the edits, saved: every open of the file put back where
// they were made names it.
TEST_F(OvernameSpoor, EveryOpenOfTheFileBackWhereTheEditsWereMadeNamesTheCopy) {
  ASSERT_NO_FATAL_FAILURE(NeemOverInKopie());
  ZetTerug();
  for (int keer = 1; keer <= 2; ++keer) {
    SCOPED_TRACE(keer);
    EXPECT_TRUE(NoemtKopieAlsDoel(Open(oud)));
    EXPECT_FALSE(Noemt(Open(kopie), kNietHier));
  }
}

// The copy was killed with the edits unsaved in its folder: the file put
// back where they were made names it; the copy's own open is not told they
// are elsewhere, though its file has the content they were made on, by
// whatever spelling of its path. Closed without a save, the copy no longer
// holds them, and nothing names it.
TEST_F(OvernameSpoor, TheCopyIsNamedWhileItsFolderHoldsTheEditsAndNotOnceItsCloseDroppedThem) {
  ASSERT_NO_FATAL_FAILURE(NeemOverInKopie(Einde::Gedood));
  ZetTerug();
  EXPECT_TRUE(NoemtKopieAlsDoel(Open(oud)));
  EXPECT_TRUE(NoemtKopieAlsDoel(Open(oud)));
  ASSERT_EQ(ContainerStempel(kopie), ContainerStempel(oud));
  o.Meldingen();
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(o.Pad("B/../B/./T.hrdf")));
    EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Na"), static_cast<size_t>(kEdits));
    EXPECT_FALSE(Noemt(o.Meldingen(), kNietHier));
  }
  const auto meldingen = Open(oud);
  EXPECT_FALSE(Noemt(meldingen, kNietHier));
  EXPECT_FALSE(Noemt(meldingen, kopie));
}

// Once the copy holds them no more, the file put back is told nothing about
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
    ASSERT_NO_FATAL_FAILURE(Opnieuw());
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
    ZetTerug();
    const auto meldingen = Open(oud);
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

// Another byte-identical copy crashed with edits of its own, at the path
// the first ones were made in or elsewhere: its open takes those up (from
// its own folder, or offered from the folder it left under an old name) and
// is not sent to the copy that took the first ones up.
TEST_F(OvernameSpoor, ASecondCrashedCopyIsNotSentToTheFirstTakeUp) {
  ASSERT_NO_FATAL_FAILURE(NeemOverInKopie());
  for (const bool hernoemdNaCrash : {false, true}) {
    SCOPED_TRACE(hernoemdNaCrash ? "renamed after its crash" : "where the first ones were made");
    const std::string tweede = hernoemdNaCrash ? o.Pad("C2/U.hrdf") : oud;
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

// The take-up in one run of the program, the open of the file put back in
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
  ZetTerug();
  EXPECT_TRUE(NoemtKopieAlsDoel(Open(oud)));
}

// A save gives the file put back another content: the edits were never made
// on that one, and nothing more is said.
TEST_F(OvernameSpoor, ASaveOfTheFileBackWhereTheEditsWereMadeEndsTheNote) {
  ASSERT_NO_FATAL_FAILURE(NeemOverInKopie());
  ZetTerug();
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(oud));
    ASSERT_TRUE(NoemtKopieAlsDoel(o.Meldingen()));
    ASSERT_TRUE(fixtures::BevestigNieuwePersoon(boom, "Later"));
    ASSERT_TRUE(boom.Save(""));
  }
  const auto meldingen = Open(oud);
  EXPECT_FALSE(Noemt(meldingen, kNietHier));
  EXPECT_FALSE(Noemt(meldingen, kopie));
}

// Where the edits were made decides: a file of their content at that path
// is told where they went; a byte copy elsewhere never had them, made
// before the crash or after, and the renamed file is known by no path. A
// record written before the path was kept speaks to every file of the
// content, as it did. When the edits went on from the copy (killed, then
// deleted) into the renamed file, the file at that path names that one.
TEST_F(OvernameSpoor, OnlyAFileAtThePathTheEditsWereMadeInIsTold) {
  enum class Stap { Geen, VoorDeCrashTerug, KopieNaDeCrash, Versie2, VerderInHernoemd };
  struct Geval {
    const char* naam;
    Einde einde;
    Stap stap;
    std::string open;
    std::string doel;  // the file named, empty: no word of a take-up
  };
  const std::string kopieNa = o.Pad("D/K.hrdf");
  const Geval gevallen[] = {
      {"a copy of before the crash put at that path", Einde::Bewaard, Stap::VoorDeCrashTerug, oud,
       kopie},
      {"a byte copy elsewhere made before the crash", Einde::Bewaard, Stap::Geen, voorDeCrash, ""},
      {"a byte copy elsewhere made after the crash", Einde::Bewaard, Stap::KopieNaDeCrash, kopieNa,
       ""},
      {"the renamed file, away from that path", Einde::Bewaard, Stap::Geen, hernoemd, ""},
      {"a copy elsewhere, the record older than the path in it", Einde::Bewaard, Stap::Versie2,
       voorDeCrash, kopie},
      {"that path, after the edits went on into the renamed file", Einde::Gedood,
       Stap::VerderInHernoemd, oud, hernoemd},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    if (&g != gevallen) ASSERT_NO_FATAL_FAILURE(Opnieuw());
    ASSERT_EQ(ContainerStempel(voorDeCrash), ContainerStempel(hernoemd));
    ASSERT_NO_FATAL_FAILURE(NeemOverInKopie(g.einde));
    switch (g.stap) {
      case Stap::Geen:
        break;
      case Stap::VoorDeCrashTerug:
        fs::copy_file(voorDeCrash, oud);
        break;
      case Stap::KopieNaDeCrash:
        fs::create_directories(o.Pad("D"));
        fs::copy_file(hernoemd, kopieNa);
        break;
      case Stap::Versie2: {
        // As a version without the path wrote it.
        std::vector<Overname> overnames = LeesOvernames();
        ASSERT_EQ(overnames.size(), 1u);
        overnames[0].bron.clear();
        std::vector<uint8_t> bytes = CodeerOvernames(overnames);
        bytes[4] = 2;
        bytes.resize(bytes.size() - 4);
        ASSERT_TRUE(
            platform::WriteWholeFileAtomic(OvernameSpoorBestand(), bytes.data(), bytes.size()));
        break;
      }
      case Stap::VerderInHernoemd: {
        fs::permissions(kopie, fs::perms::owner_write, fs::perm_options::add);
        fs::remove(kopie);
        o.vraag.standaard.modal_result = 1;
        Stamboom boom(nullptr, true);
        ASSERT_TRUE(boom.Open(hernoemd));
        o.vraag.standaard.modal_result = 2;
        ASSERT_EQ(MetVoorvoegsel(Achternamen(boom), "Na"), static_cast<size_t>(kEdits));
        ASSERT_TRUE(boom.Save(""));
        fs::copy_file(voorDeCrash, oud);
        break;
      }
    }
    const auto meldingen = Open(g.open);
    if (g.doel.empty()) {
      EXPECT_FALSE(Noemt(meldingen, kNietHier));
    } else {
      EXPECT_TRUE(NoemtAlsDoel(meldingen, g.doel));
    }
  }
}

TEST(OvernameSpoorBestand, HoldsItsTakeUpsInTheseBytes) {
  const std::vector<Overname> overnames = {
      {{0x11, 0x22, 0x33}, "/a/T.hrdf", 0x0102030405060708, {0x44, 0x55}, "/b/U.hrdf"},
      {{}, "", -1, {}, ""}};
  // clang-format off
  const std::vector<uint8_t> verwacht = {
      'H', 'O', 'V', 'N', 3, 0, 0, 0, 2, 0, 0, 0,             // mark, version, count
      3, 0, 0, 0, 0x11, 0x22, 0x33,                           // stamp
      9, 0, 0, 0, '/', 'a', '/', 'T', '.', 'h', 'r', 'd', 'f',  // target
      0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,         // time
      2, 0, 0, 0, 0x44, 0x55,                                 // saved content
      9, 0, 0, 0, '/', 'b', '/', 'U', '.', 'h', 'r', 'd', 'f',  // source
      0, 0, 0, 0, 0, 0, 0, 0,                                 // empty stamp and target
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,         // time -1
      0, 0, 0, 0,                                             // not saved
      0, 0, 0, 0};                                            // no source
  // clang-format on
  ASSERT_EQ(CodeerOvernames(overnames), verwacht);
  const auto terug = DecodeerOvernames(std::string(verwacht.begin(), verwacht.end()));
  ASSERT_TRUE(terug.has_value());
  ASSERT_EQ(terug->size(), 2u);
  EXPECT_EQ((*terug)[0].stempel, overnames[0].stempel);
  EXPECT_EQ((*terug)[0].doel, overnames[0].doel);
  EXPECT_EQ((*terug)[0].tijd, overnames[0].tijd);
  EXPECT_EQ((*terug)[0].bewaard, overnames[0].bewaard);
  EXPECT_EQ((*terug)[0].bron, overnames[0].bron);
  EXPECT_EQ((*terug)[1].tijd, -1);
  EXPECT_TRUE((*terug)[1].bewaard.empty());
  EXPECT_TRUE((*terug)[1].bron.empty());

  // Records of version 2, from before the source was kept, and of version
  // 1, from before saves were recorded: no source, nor saved content.
  // clang-format off
  const std::vector<uint8_t> tweede = {
      'H', 'O', 'V', 'N', 2, 0, 0, 0, 1, 0, 0, 0,
      1, 0, 0, 0, 0x11, 2, 0, 0, 0, '/', 'a',
      0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,
      1, 0, 0, 0, 0x44};
  const std::vector<uint8_t> eerste = {
      'H', 'O', 'V', 'N', 1, 0, 0, 0, 1, 0, 0, 0,
      1, 0, 0, 0, 0x11, 2, 0, 0, 0, '/', 'a',
      0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01};
  // clang-format on
  for (const auto& [oud, bewaard] :
       {std::pair{tweede, std::vector<uint8_t>{0x44}}, std::pair{eerste, std::vector<uint8_t>{}}}) {
    SCOPED_TRACE(static_cast<int>(oud[4]));
    const auto r = DecodeerOvernames(std::string(oud.begin(), oud.end()));
    ASSERT_TRUE(r.has_value());
    ASSERT_EQ(r->size(), 1u);
    EXPECT_EQ((*r)[0].doel, "/a");
    EXPECT_EQ((*r)[0].bewaard, bewaard);
    EXPECT_TRUE((*r)[0].bron.empty());
  }

  // Anything cut off, added or marked otherwise is no record at all.
  const std::string heel(verwacht.begin(), verwacht.end());
  for (const std::string& kapot :
       {heel.substr(0, heel.size() - 1), heel + '\0', "HOVX" + heel.substr(4),
        heel.substr(0, 4) + '\4' + heel.substr(5), heel.substr(0, 12), std::string()}) {
    SCOPED_TRACE(kapot.size());
    EXPECT_FALSE(DecodeerOvernames(kapot).has_value());
  }
}

// The record keeps the latest take-ups, one per content and file the edits
// were made in; a take-up of edits from a file that took them up before
// moves that one on.
TEST(OvernameSpoorBestand, KeepsTheLatestTakeUpOfEachContentAndSource) {
  fs::remove(OvernameSpoorBestand());
  for (uint8_t i = 0; i < kMaxOvernames + 5; ++i) {
    OnthoudOvername({i}, "/b/" + std::to_string(i) + ".hrdf", "/a/T.hrdf");
  }
  OnthoudOvername({10}, "/b/opnieuw.hrdf", "/a/T.hrdf");
  auto overnames = LeesOvernames();
  ASSERT_EQ(overnames.size(), kMaxOvernames);
  EXPECT_EQ(overnames.front().stempel, std::vector<uint8_t>{5});
  EXPECT_EQ(overnames.back().stempel, std::vector<uint8_t>{10});
  EXPECT_EQ(overnames.back().doel, "/b/opnieuw.hrdf");
  EXPECT_EQ(overnames.back().bron, "/a/T.hrdf");
  for (const Overname& o : overnames) EXPECT_NE(o.doel, "/b/10.hrdf");

  OnthoudOvername({11}, "/b/elders.hrdf", "/a/U.hrdf");
  OnthoudOvername({12}, "/c/verder.hrdf", "/b/12.hrdf");
  overnames = LeesOvernames();
  ASSERT_EQ(overnames.size(), kMaxOvernames);
  const auto doelen = [&](uint8_t stempel) {
    std::vector<std::pair<std::string, std::string>> r;  // source, target
    for (const Overname& o : overnames) {
      if (o.stempel == std::vector<uint8_t>{stempel}) r.emplace_back(o.bron, o.doel);
    }
    return r;
  };
  using Paren = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(doelen(11),
            (Paren{{"/a/T.hrdf", "/b/11.hrdf"}, {"/a/U.hrdf", "/b/elders.hrdf"}}));
  EXPECT_EQ(doelen(12),
            (Paren{{"/a/T.hrdf", "/c/verder.hrdf"}, {"/b/12.hrdf", "/c/verder.hrdf"}}));
  fs::remove(OvernameSpoorBestand());
}

}  // namespace
