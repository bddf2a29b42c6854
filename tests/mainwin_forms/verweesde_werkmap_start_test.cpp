// The start of the real main window, offscreen, names the work folder that
// holds the unsaved edits of a recent tree whose file is gone (renamed or
// moved after a crash), and says nothing while the file is there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/forms/dlg_question.h"
#include "app/registry.h"
#include "app/vraag.h"
#include "fixtures/hoofdvenster_opruimen.h"
#include "fixtures/nieuwe_persoon.h"
#include "fixtures/temp_dir.h"
#include "mainwin/bestand_openen.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "settings/configuratie.h"
#include "store/open_test_helpers.h"

namespace fs = std::filesystem;

namespace {

// Shows the questions and messages in the program's own dialog, offscreen:
// each is saved as a picture once and answered "Ja" (or "OK").
class VragenInDialoog final : public UserInterface {
 public:
  explicit VragenInDialoog(QString map) : map_(std::move(map)) {}
  VraagAntwoord Vraag(const VraagVerzoek& verzoek) override {
    teksten.push_back(verzoek.tekst);
    const QString pad = map_ + "/verweesde_werkmap_" + QString::number(teksten.size()) + ".png";
    QTimer::singleShot(0, [pad] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<TdlgQuestion*>(w);
        if (d == nullptr || !d->isVisible()) continue;
        EXPECT_TRUE(d->grab().save(pad));
        d->done(1);
      }
    });
    return ToonVraagDialoog(verzoek);
  }
  std::vector<std::string> teksten;

 private:
  QString map_;
};

class VerweesdeWerkmapStart : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    SetRegister(&register_);
    SetUserInterface(&vraag_);
    venster_ = std::make_unique<TFrmPersoon>();
    venster_->ToonModaal = [](QDialog&) { return 0; };
    venster_->CtrlIngedrukt = [] { return true; };  // opens no tree at the start
    venster_->show();
    QApplication::processEvents();
    // The settings file of the first start.
    venster_->Startup("");
  }
  void TearDown() override { fixtures::RuimHoofdvensterOp(venster_); }

  // The tree at pad with persons saved, and its work folder as a crash
  // after two more adds leaves it.
  void BoomMetAchtergelatenMap(const std::string& pad) {
    open_test::VoegToeEnBewaar(pad, "Oud", 3);
    const std::string kopie = map_.File("kopie");
    {
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(pad));
      ASSERT_TRUE(fixtures::BevestigNieuwePersoon(boom, "Na1"));
      ASSERT_TRUE(fixtures::BevestigNieuwePersoon(boom, "Na2"));
      open_test::KopieerWerkmap(boom.Werkmap(), kopie);
    }
    fs::rename(kopie, Stamboom::WerkmapVanPad(pad));
  }

  // The messages of a start with the tree at recent in the recent files.
  std::vector<std::string> Start(const std::string& recent) {
    AddRecentBestand(Configuratie, recent);
    ResetConfigFile();
    vraag_.gevraagd.clear();
    OpstartBezig = true;
    venster_->Startup("");
    return vraag_.Teksten();
  }

  fixtures::TempDir map_;
  GeheugenRegister register_;
  NepVraagHandler vraag_;
  std::unique_ptr<TFrmPersoon> venster_;
};

TEST_F(VerweesdeWerkmapStart, AStartNamesTheFolderWithTheEditsOfARecentTreeWhoseFileIsGone) {
  const std::string pad = map_.File("Familie.hrdf");
  const std::string werkmap = Stamboom::WerkmapVanPad(pad);
  BoomMetAchtergelatenMap(pad);

  // The file is there: its own open takes the folder up, nothing to say.
  for (const std::string& m : Start(pad)) EXPECT_EQ(m.find(werkmap), std::string::npos) << m;

  fs::create_directories(map_.File("elders"));
  fs::rename(pad, map_.File("elders/Familie.hrdf"));
  const std::vector<std::string> meldingen = Start(pad);
  ASSERT_EQ(meldingen.size(), 1u);
  EXPECT_NE(meldingen[0].find("\"" + werkmap + "\""), std::string::npos) << meldingen[0];
  EXPECT_NE(meldingen[0].find("\"" + pad + "\""), std::string::npos) << meldingen[0];
  EXPECT_TRUE(fs::exists(werkmap + "/Familie_sp.hlf")) << "the start only reads the folder";

  // The open command on the file in its new place asks in the program's
  // dialog; "Ja" opens the tree with the edits.
  const QString plaatjes = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  ASSERT_TRUE(QDir().mkpath(plaatjes));
  VragenInDialoog dialoog(plaatjes);
  SetUserInterface(&dialoog);
  ShowInformatie(meldingen[0]);
  venster_->OpenBestand(map_.File("elders/Familie.hrdf"));
  SetUserInterface(&vraag_);
  ASSERT_EQ(dialoog.teksten.size(), 2u);
  EXPECT_NE(dialoog.teksten[1].find("\"" + werkmap + "\""), std::string::npos);
  ASSERT_NE(venster_->OpenStamboom, nullptr);
  EXPECT_EQ(open_test::MetVoorvoegsel(open_test::Achternamen(*venster_->OpenStamboom), "Na"), 2u);
}

}  // namespace
