// "Opslaan als..." on the real main window, offscreen, for a tree whose
// name also occurs inside its table-file names: the copy opens in its place
// with the unsaved edits, and a Save as that fails in any way says so and
// leaves the tree changed, so that closing it still asks.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <filesystem>

#include "app/globals.h"
#include "app/registry.h"
#include "app/vraag.h"
#include "fixtures/familie.h"
#include "fixtures/hoofdvenster_opruimen.h"
#include "fixtures/nieuwe_persoon.h"
#include "fixtures/temp_dir.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/file_io.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "store/forms/dlg_restore.h"
#include "store/index_journaal.h"
#include "store/open_test_helpers.h"

namespace fs = std::filesystem;

namespace {

using fixtures::Familie;
constexpr int64_t kGiB = 1073741824;
const char* const kNietBewaard =
    "Bestand is niet onder een andere naam bewaard. Controleer of de schijf vol is, of dat er "
    "niet op de schijf geschreven mag worden.";

bool HeeftAchternaam(Stamboom& boom, const std::string& naam) {
  const TxtFile* pool = boom.Pool(PoolSlot(kPoolAchternaam));
  for (const PERSOON* p : boom.Personen().Alle()) {
    if (pool->GetText(p->surname).value_or("") == naam) return true;
  }
  return false;
}

// The family's tree saved under the name "C", open in the main window, with
// one person added since.
class OpslaanAlsKopie : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    SetRegister(&register_);
    SetUserInterface(&vraag_);
    platform::InjectDiskFree(100 * kGiB);
    ASSERT_TRUE(familie_.Boom().Save(""));
    fs::copy_file(familie_.Map() / "Smit.hrdf", map_.File("C.hrdf"));
    venster_ = std::make_unique<TFrmPersoon>();
    W().ProgrammaMap = prog_.Path().string();
    W().resize(1024, 720);
    W().show();
    QApplication::processEvents();
    W().OpenBestand(map_.File("C.hrdf"));
    ASSERT_NE(W().OpenStamboom, nullptr);
    ASSERT_TRUE(fixtures::BevestigNieuwePersoon(*W().OpenStamboom, "Onbewaard"));
    ASSERT_TRUE(W().OpenStamboom->IsModified());
    W().ToonLocatieDialoog = [this](TDlgRestore& d) {
      d.stamboomPad = map_.File("Kopie");
      return true;
    };
    vraag_.gevraagd.clear();
  }
  void TearDown() override { fixtures::RuimHoofdvensterOp(venster_); }
  TFrmPersoon& W() { return *venster_; }
  std::vector<std::string> Gevraagd() {
    std::vector<std::string> r = vraag_.Teksten();
    vraag_.gevraagd.clear();
    return r;
  }

  fixtures::TempDir map_;
  fixtures::TempDir prog_;
  Familie familie_;
  GeheugenRegister register_;
  NepVraagHandler vraag_;
  std::unique_ptr<TFrmPersoon> venster_;
};

TEST_F(OpslaanAlsKopie, TheCopyOpensInPlaceOfTheTreeWithItsUnsavedEdits) {
  W().Actie(QStringLiteral("MitOpslaanAls"))->trigger();
  EXPECT_EQ(Gevraagd(), std::vector<std::string>{});
  ASSERT_NE(W().OpenStamboom, nullptr);
  EXPECT_EQ(W().OpenStamboom->Naam(), "Kopie");
  EXPECT_TRUE(HeeftAchternaam(*W().OpenStamboom, "Onbewaard"));
  EXPECT_NE(W().OpenStamboom->Personen().FindPersoon(Familie::kTom), nullptr);
  EXPECT_FALSE(W().OpenStamboom->IsModified());
}

TEST_F(OpslaanAlsKopie, AFailedSaveAsSaysSoAndClosingStillAsks) {
  struct Geval {
    const char* wat;
    platform::FaultOp op;
    const char* deel;
  };
  // The pack that cannot write its file, and a copy written whole that
  // cannot be read back.
  const Geval gevallen[] = {
      {"write", platform::FaultOp::Write, "Kopie.hrdf_tmp"},
      {"rename", platform::FaultOp::Rename, "Kopie.hrdf_tmp"},
      {"read back", platform::FaultOp::Read, "Kopie.hrdf"},
  };
  Stamboom* open = W().OpenStamboom;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    platform::InjectFault(g.op, g.deel, 1);
    W().Actie(QStringLiteral("MitOpslaanAls"))->trigger();
    platform::ClearFaults();
    const std::vector<std::string> gevraagd = Gevraagd();
    ASSERT_EQ(gevraagd.size(), 1u);
    EXPECT_EQ(gevraagd[0].rfind(kNietBewaard, 0), 0u) << gevraagd[0];
    EXPECT_EQ(vraag_.gevraagd.size(), 0u);
    ASSERT_EQ(W().OpenStamboom, open);
    EXPECT_TRUE(open->IsModified());
  }
  // Closing asks about the changes; No keeps the saved container as it was.
  vraag_.antwoorden.push_back({2, false});
  W().Actie(QStringLiteral("menuBestandSluiten"))->trigger();
  EXPECT_EQ(Gevraagd(), std::vector<std::string>{"Wijzigingen opslaan?"});
  EXPECT_EQ(W().OpenStamboom, nullptr);
}

// The copy is whole but its work folder cannot be written when it opens in
// place of the tree: the open says so, and the copy still holds every edit.
TEST_F(OpslaanAlsKopie, ACopyThatCannotBeUnpackedStillHoldsTheEdits) {
  platform::InjectFault(platform::FaultOp::Write, "_0x5E1B7350_Kopie/", 1);
  W().Actie(QStringLiteral("MitOpslaanAls"))->trigger();
  platform::ClearFaults();
  EXPECT_EQ(W().OpenStamboom, nullptr);
  const std::vector<std::string> gevraagd = Gevraagd();
  ASSERT_EQ(gevraagd.size(), 1u);
  EXPECT_EQ(gevraagd[0].rfind("De stamboom kan niet worden geopend.", 0), 0u) << gevraagd[0];
  W().OpenBestand(map_.File("Kopie.hrdf"));
  ASSERT_NE(W().OpenStamboom, nullptr);
  EXPECT_EQ(W().OpenStamboom->Naam(), "Kopie");
  EXPECT_TRUE(HeeftAchternaam(*W().OpenStamboom, "Onbewaard"));
}

// The target is open in another program (here another tree object): its
// file and its work folder with its unsaved edit stay, and so does the
// window's tree with its own.
TEST_F(OpslaanAlsKopie, ATreeOfThatNameOpenElsewhereKeepsItsFileAndItsEdits) {
  fs::copy_file(map_.File("C.hrdf"), map_.File("Kopie.hrdf"));
  Stamboom ander(nullptr, true);
  ASSERT_TRUE(ander.Open(map_.File("Kopie.hrdf")));
  ASSERT_TRUE(fixtures::BevestigNieuwePersoon(ander, "Elders"));
  std::string voor;
  ASSERT_TRUE(platform::ReadWholeFile(map_.File("Kopie.hrdf"), voor));
  Stamboom* open = W().OpenStamboom;
  W().Actie(QStringLiteral("MitOpslaanAls"))->trigger();
  const std::vector<std::string> gevraagd = Gevraagd();
  ASSERT_EQ(gevraagd.size(), 1u);
  // Nothing was written: the reason alone, no word of a full disk.
  EXPECT_EQ(gevraagd[0].rfind("De stamboom is al geopend in een ander programma: ", 0), 0u)
      << gevraagd[0];
  EXPECT_EQ(gevraagd[0].find("schijf"), std::string::npos) << gevraagd[0];
  EXPECT_EQ(W().OpenStamboom, open);
  EXPECT_TRUE(open->IsModified());
  std::string na;
  ASSERT_TRUE(platform::ReadWholeFile(map_.File("Kopie.hrdf"), na));
  EXPECT_TRUE(na == voor);
  ASSERT_TRUE(fs::is_directory(ander.Werkmap()));
  ASSERT_TRUE(ander.Save(""));
  ander.Close();
  Stamboom terug(nullptr, true);
  ASSERT_TRUE(terug.Open(map_.File("Kopie.hrdf")));
  EXPECT_TRUE(HeeftAchternaam(terug, "Elders"));
}

// A killed run of a tree named Kopie left two unsaved adds; the tree is
// moved to another folder, or stays and is written over: "Opslaan als"
// under that name sets the adds aside and says where, and the copy opens
// in place of the tree.
TEST_F(OpslaanAlsKopie, ASaveAsUnderTheNameOfATreeWithUnsavedEditsSetsThemAside) {
  for (const bool verplaatst : {true, false}) {
    SCOPED_TRACE(verplaatst ? "the tree moved away" : "the tree written over");
    const std::string kopie = map_.File("Kopie.hrdf");
    // The last case's Save as left it read-only.
    fs::remove(kopie);
    fs::copy_file(map_.File("C.hrdf"), kopie);
    ASSERT_EQ(open_test::InKindEnDood(kopie, open_test::VoegPersonenToe(2)).size(), 2u);
    if (verplaatst) {
      fs::create_directories(map_.File("elders"));
      fs::rename(kopie, map_.File("elders/Kopie.hrdf"));
    }
    Gevraagd();
    W().Actie(QStringLiteral("MitOpslaanAls"))->trigger();
    const std::vector<std::string> opzij = open_test::Opzij(map_.Path().string());
    ASSERT_EQ(opzij.size(), 1u);
    const std::vector<std::string> gevraagd = Gevraagd();
    ASSERT_EQ(gevraagd.size(), 1u);
    EXPECT_NE(gevraagd[0].find(opzij[0]), std::string::npos) << gevraagd[0];
    // The adds are in its journal still.
    EXPECT_TRUE(IndexJournaal::LeesBasis(opzij[0] + "/Kopie.jrn").records);
    ASSERT_NE(W().OpenStamboom, nullptr);
    EXPECT_EQ(W().OpenStamboom->Naam(), "Kopie");
    EXPECT_TRUE(HeeftAchternaam(*W().OpenStamboom, "Onbewaard"));
    EXPECT_FALSE(HeeftAchternaam(*W().OpenStamboom, "Na1"));
    // Back to the tree C for the next case, the set-aside folder out of
    // the way.
    fs::rename(opzij[0], map_.File("weg-" + std::string(verplaatst ? "1" : "2")));
    W().OpenBestand(map_.File("C.hrdf"));
    ASSERT_NE(W().OpenStamboom, nullptr);
    ASSERT_TRUE(fixtures::BevestigNieuwePersoon(*W().OpenStamboom, "Onbewaard"));
    Gevraagd();
  }
}

}  // namespace
