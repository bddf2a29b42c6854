// A tree file renamed or moved after a crash keeps its edits in view: the
// open of the file under its new name or in its new folder finds the work
// folder its content left (beside the file, or where the recent-files list
// says it was), asks, and each answer does what it says, also after a
// second crash; a restore killed at its first rename leaves the same.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/stille_voortgang.h"
#include "mainwin/veiligheidskopie_herstel.h"
#include "model/backup.h"
#include "platform/file_io.h"
#include "settings/configuratie.h"
#include "store/open_test_helpers.h"

namespace {

namespace fs = std::filesystem;
using namespace open_test;

constexpr int kOud = 5;
constexpr int kEdits = 2;

struct Geval {
  const char* naam;
  const char* doel;  // where the tree file goes, in the scratch folder
  bool recent;       // the old path is in the recent-files list
  bool kopie;        // copied: the file is still at its old name too
};
const Geval kGevallen[] = {
    {"renamed", "Familie-2.hrdf", false, false},
    {"moved into a subfolder", "sub/Familie.hrdf", true, false},
    {"renamed and moved into a subfolder", "sub/Fam.hrdf", true, false},
    {"copied: the folder is the old file's", "Familie-2.hrdf", true, true},
};

TEST(VerplaatsteBoom, TheOpenUnderTheNewNameOrPlaceAsksAndEachAnswerDoesWhatItSays) {
  for (const Geval& g : kGevallen) {
    SCOPED_TRACE(g.naam);
    Omgeving o;
    const std::string oud = o.Pad("Familie.hrdf");
    const std::string map = o.Werkmap("Familie");
    ASSERT_NO_FATAL_FAILURE(BewaarEnSterfNaEdits(oud, kOud, kEdits));
    const std::string nieuw = o.Pad(g.doel);
    fs::create_directories(fs::path(nieuw).parent_path());
    if (g.kopie) {
      fs::copy_file(oud, nieuw);
    } else {
      fs::rename(oud, nieuw);
    }
    ZetRecent(g.recent ? oud : "");
    // A copy of the folder set aside with a message beside the file is
    // never offered, though its files carry the file's name.
    const std::string opzij = Stamboom::WerkmapVanPad(nieuw) + ".bewaard-20260101-120000";
    fs::copy(map, opzij, fs::copy_options::recursive);
    o.Meldingen();
    if (g.kopie) {
      EXPECT_EQ(NieuwNaOpen(nieuw, true, o), 0);
      EXPECT_FALSE(Noemt(o.Meldingen(), map));
      EXPECT_TRUE(fs::exists(map + "/Familie_sp.hlf"));
      continue;
    }

    // "Nee": the tree as it was saved; the folder stays, named.
    EXPECT_EQ(NieuwNaOpen(nieuw, false, o), 0);
    const auto vraag = o.Meldingen();
    EXPECT_TRUE(Noemt(vraag, map)) << "the question names the folder";
    EXPECT_TRUE(Noemt(vraag, oud)) << "and the file it was made for";
    EXPECT_FALSE(Noemt(vraag, opzij));
    ASSERT_TRUE(fs::exists(map + "/Familie_sp.hlf"));

    // A second crash without an edit, answering "Nee" again; then "Ja" and
    // a crash without an edit after the take-up.
    InKindEnDood(nieuw, [](Stamboom&, int) {});
    o.vraag.standaard.modal_result = 1;
    const auto getoond = InKindEnDood(nieuw, [](Stamboom& boom, int fd) {
      const int n = static_cast<int>(MetVoorvoegsel(Achternamen(boom), "Na"));
      if (::write(fd, &n, sizeof n) != sizeof n) ::_exit(4);
    });
    o.vraag.standaard.modal_result = 2;
    EXPECT_EQ(getoond, std::vector<int>{kEdits}) << "\"Ja\" takes the edits up";
    EXPECT_FALSE(fs::exists(map)) << "the folder became the tree's own";
    EXPECT_TRUE(fs::exists(opzij + "/Familie_sp.hlf"));

    // The next open finds them in the tree's own folder and asks nothing.
    o.Meldingen();
    {
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(nieuw));
      EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Na"), static_cast<size_t>(kEdits));
      EXPECT_FALSE(Noemt(o.Meldingen(), map));
      EXPECT_TRUE(boom.Save(""));
    }
    EXPECT_EQ(NieuwNaOpen(nieuw, false, o), kEdits) << "saved into the file";
  }
  Configuratie = CONFIGURATIE_REC{};
}

// The tree's own folder holds edits of a session after the rename: those
// are opened, and the message names the folder with the older ones, which
// stays as it is.
TEST(VerplaatsteBoom, EditsInTheTreesOwnFolderAreOpenedAndTheOtherFolderIsNamed) {
  Omgeving o;
  const std::string oud = o.Pad("Familie.hrdf");
  const std::string map = o.Werkmap("Familie");
  ASSERT_NO_FATAL_FAILURE(BewaarEnSterfNaEdits(oud, kOud, kEdits));
  const std::string nieuw = o.Pad("Familie-2.hrdf");
  fs::rename(oud, nieuw);
  InKindEnDood(nieuw, [](Stamboom& boom, int) {
    if (!fixtures::BevestigNieuwePersoon(boom, "Eigen1")) ::_exit(3);
  });
  o.Meldingen();
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(nieuw));
    const auto namen = Achternamen(boom);
    EXPECT_EQ(MetVoorvoegsel(namen, "Eigen"), 1u);
    EXPECT_EQ(MetVoorvoegsel(namen, "Na"), 0u);
    EXPECT_TRUE(Noemt(o.Meldingen(), map));
    EXPECT_TRUE(boom.Save(""));
  }
  EXPECT_TRUE(fs::exists(map + "/Familie_sp.hlf"));
}

// A restore killed at its first rename (the one that sets the work folder
// aside) wrote nothing; the file is then moved: its open takes the edits up.
TEST(VerplaatsteBoom, ARestoreKilledAtItsFirstRenameThenAMoveKeepsTheEditsInView) {
  Omgeving o;
  const std::string oud = o.Pad("Familie.hrdf");
  const std::string archief = o.Pad("Familie.hrx");
  VoegToeEnBewaar(oud, "Oud", kOud);
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(oud));
    fixtures::StilleVoortgang voortgang;
    Veiligheidskopie kopie(boom, archief, voortgang);
    ASSERT_TRUE(kopie.Run({}));
  }
  ASSERT_EQ(InKindEnDood(oud, VoegPersonenToe(kEdits)).size(), static_cast<size_t>(kEdits));
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<ZipItem> items;
    std::string fout;
    if (!LeesZipItems(archief, items, fout)) ::_exit(6);
    const HerstelPlan plan =
        MaakHerstelPlan(items, fs::file_size(archief), oud, o.Pad("materiaal"), true, false);
    platform::InjectKill(platform::FaultOp::Rename, "", 1);
    VoerHerstelUit(archief, plan, nullptr, fout);
    ::_exit(7);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the restore ended with " << WEXITSTATUS(status);
  const std::string nieuw = o.Pad("sub/Familie.hrdf");
  fs::create_directories(o.Pad("sub"));
  fs::rename(oud, nieuw);
  ZetRecent(oud);
  o.Meldingen();
  EXPECT_EQ(NieuwNaOpen(nieuw, true, o), kEdits);
  EXPECT_TRUE(Noemt(o.Meldingen(), o.Werkmap("Familie")));
  Configuratie = CONFIGURATIE_REC{};
}

// After the crash the tree file is replaced by a symbolic link: to the
// same content elsewhere (or beside it under another name), or to another
// file of the same tree. The open through the link takes the folder the
// crash left beside the link up (asking) when the link reaches the content
// its edits stand on, and names it otherwise; its edits never go onto
// another content.
TEST(VerplaatsteBoom, ALinkInPlaceOfTheTreeFileHidesNoFolderOfEdits) {
  struct LinkGeval {
    const char* naam;
    const char* doel;   // where the file goes, in the scratch folder
    bool relatief;      // the link names its target relative to its folder
    bool anderBestand;  // the link reaches another save of the tree
  };
  const LinkGeval gevallen[] = {
      {"to the file moved elsewhere", "elders/Familie.hrdf", false, false},
      {"to the file renamed beside it, relative", "Familie-echt.hrdf", true, false},
      {"to another save of the same tree", "elders/Familie.hrdf", true, true},
  };
  for (const LinkGeval& g : gevallen) {
    for (const bool ja : {false, true}) {
      SCOPED_TRACE(std::string(g.naam) + (ja ? ", \"Ja\"" : ", \"Nee\""));
      Omgeving o;
      const std::string pad = o.Pad("Familie.hrdf");
      const std::string map = o.Werkmap("Familie");
      ASSERT_NO_FATAL_FAILURE(BewaarEnSterfNaEdits(pad, kOud, kEdits));
      const std::string doel = o.Pad(g.doel);
      fs::create_directories(fs::path(doel).parent_path());
      fs::rename(pad, doel);
      if (g.anderBestand) VoegToeEnBewaar(doel, "Later", 3);
      fs::create_symlink(g.relatief ? fs::relative(doel, o.Pad("")) : fs::path(doel), pad);
      ZetRecent("");
      o.Meldingen();

      const bool overnemen = ja && !g.anderBestand;
      EXPECT_EQ(NieuwNaOpen(pad, ja, o), overnemen ? kEdits : 0);
      const auto meldingen = o.Meldingen();
      if (overnemen) {
        EXPECT_FALSE(fs::exists(map)) << "the folder became the tree's own";
        // Saved at the close: the next open shows them, through the link
        // or not, and asks nothing.
        EXPECT_EQ(NieuwNaOpen(doel, false, o), kEdits);
        EXPECT_EQ(NieuwNaOpen(pad, false, o), kEdits);
        EXPECT_TRUE(o.Meldingen().empty());
        continue;
      }
      EXPECT_TRUE(Noemt(meldingen, map)) << "the folder beside the link is named";
      ASSERT_TRUE(fs::exists(map + "/Familie_sp.hlf"));
      EXPECT_EQ(PersonenInMap(map, "Familie"), static_cast<size_t>(kOud + kEdits));
      // And again at the next open.
      EXPECT_EQ(NieuwNaOpen(pad, false, o), 0);
      EXPECT_TRUE(Noemt(o.Meldingen(), map));
      EXPECT_TRUE(fs::exists(map + "/Familie_sp.hlf"));
    }
  }
  Configuratie = CONFIGURATIE_REC{};
}

}  // namespace
