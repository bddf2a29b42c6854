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
#include "fixtures/eerste_start.h"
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

class PadWeergave : public fixtures::EersteStartTest {
 protected:
  void SetUp() override {
    EersteStartTest::SetUp();
    fs::create_directories(Map());
  }

  std::string Map() const { return map_.File(kMapNaam); }

  // The questions in the program's dialog, when a test sets it.
  fixtures::VragenInDialoog dialoog_{QStringLiteral("pad_weergave")};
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
  open_test::BoomMetAchtergelatenMap(pad, map_.File("kopie"));
  fs::create_directories(Map() + "/elders");
  fs::rename(pad, Map() + "/elders/Familie.hrdf");

  SetUserInterface(&dialoog_);
  Herstart(pad);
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
