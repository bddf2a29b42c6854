// A tree in a folder whose name Windows-1252 cannot hold, on the real main
// window, offscreen: the caption and the messages about a work folder left
// behind show the folder as it is on disk, in the program's own dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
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

// "Łódź 日本" in UTF-8, as the file system holds it.
const std::string kMapNaam =
    "\xC5\x81\xC3\xB3"
    "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC";

// Shows every question and message in the program's own dialog and keeps
// the text the dialog showed; answers "Ja" (or "OK").
class DialoogTeksten final : public UserInterface {
 public:
  VraagAntwoord Vraag(const VraagVerzoek& verzoek) override {
    QTimer klik;
    QObject::connect(&klik, &QTimer::timeout, [this, &klik] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<TdlgQuestion*>(w);
        if (d == nullptr || !d->isVisible()) continue;
        getoond.push_back(d->memContent->toPlainText());
        const QString plaatjes = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
        if (QDir().mkpath(plaatjes)) {
          d->grab().save(plaatjes + "/pad_weergave_" + QString::number(getoond.size()) + ".png");
        }
        klik.stop();
        d->done(1);
        return;
      }
    });
    klik.start(5);
    return ToonVraagDialoog(verzoek);
  }
  std::vector<QString> getoond;
};

class PadWeergave : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    SetRegister(&register_);
    SetUserInterface(&vraag_);
    fs::create_directories(Map());
    venster_ = std::make_unique<TFrmPersoon>();
    venster_->ToonModaal = [](QDialog&) { return 0; };
    venster_->CtrlIngedrukt = [] { return true; };  // opens no tree at the start
    venster_->show();
    QApplication::processEvents();
    venster_->Startup("");  // the settings file of the first start
  }
  void TearDown() override {
    fixtures::RuimHoofdvensterOp(venster_);
    SetUserInterface(nullptr);
  }

  std::string Map() const { return map_.File(kMapNaam); }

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

  fixtures::TempDir map_;
  GeheugenRegister register_;
  NepVraagHandler vraag_;
  DialoogTeksten dialoog_;  // the questions in the program's dialog, when a test sets it
  std::unique_ptr<TFrmPersoon> venster_;
};

TEST_F(PadWeergave, TheCaptionShowsTheFolderOfTheOpenTreeAsOnDisk) {
  const std::string pad = Map() + "/Smit.hrdf";
  open_test::VoegToeEnBewaar(pad, "Smit", 2);
  venster_->OpenBestand(pad);
  ASSERT_NE(venster_->HuidigePersoon, nullptr);
  const QString titel = venster_->windowTitle();
  EXPECT_TRUE(titel.startsWith(QString::fromStdString(Map() + "/Smit (2 personen) - ")))
      << titel.toStdString();
}

// The start names the folder with the edits of a recent tree whose file is
// gone; opening the file in its new place asks whether to take them over.
TEST_F(PadWeergave, TheMessagesAboutAFolderLeftBehindNameItAsOnDisk) {
  const std::string pad = Map() + "/Familie.hrdf";
  const std::string werkmap = Stamboom::WerkmapVanPad(pad);
  BoomMetAchtergelatenMap(pad);
  fs::create_directories(Map() + "/elders");
  fs::rename(pad, Map() + "/elders/Familie.hrdf");

  SetUserInterface(&dialoog_);
  AddRecentBestand(Configuratie, pad);
  ResetConfigFile();
  OpstartBezig = true;
  venster_->Startup("");
  ASSERT_EQ(dialoog_.getoond.size(), 1u);
  const QString map = "\"" + QString::fromStdString(werkmap) + "\"";
  const QString bestand = "\"" + QString::fromStdString(pad) + "\"";
  EXPECT_TRUE(dialoog_.getoond[0].contains(map)) << dialoog_.getoond[0].toStdString();
  EXPECT_TRUE(dialoog_.getoond[0].contains(bestand)) << dialoog_.getoond[0].toStdString();

  venster_->OpenBestand(Map() + "/elders/Familie.hrdf");
  ASSERT_EQ(dialoog_.getoond.size(), 2u);
  EXPECT_TRUE(dialoog_.getoond[1].contains(map)) << dialoog_.getoond[1].toStdString();
  EXPECT_TRUE(dialoog_.getoond[1].contains(bestand)) << dialoog_.getoond[1].toStdString();
  ASSERT_NE(venster_->OpenStamboom, nullptr);
  EXPECT_EQ(open_test::MetVoorvoegsel(open_test::Achternamen(*venster_->OpenStamboom), "Na"), 2u);
}

}  // namespace
