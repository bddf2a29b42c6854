// A tree in a folder whose name Windows-1252 cannot hold, on the real main
// window, offscreen: the caption and the messages show the folder as it is on
// disk, in the program's own dialog, and a GEDCOM file opened there is
// imported from there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <functional>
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
#include "frames/forms/cmp_kalender.h"
#include "frames/forms/frm_kalender.h"
#include "gedcom/forms/dlg_export.h"
#include "gedcom/forms/dlg_gedcom.h"
#include "mainwin/bestand_openen.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/file_io.h"
#include "platform/stored_path.h"
#include "reports/forms/rapport.h"
#include "settings/configuratie.h"
#include "store/forms/dlg_restore.h"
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

// Open on a GEDCOM file there (as the Open command, the recent list and the
// command line do) hands the import dialog the file and the new tree as they
// are on disk, and the import makes the tree beside the file.
TEST_F(PadWeergave, AGedcomFileOpenedThereIsImportedIntoANewTreeBesideIt) {
  const std::string ged = Map() + "/Klein.ged";
  std::ofstream(ged, std::ios::binary)
      << "0 HEAD\r\n1 CHAR ANSI\r\n0 @I1@ INDI\r\n1 NAME Jan /Smit/\r\n1 SEX M\r\n"
         "0 @I2@ INDI\r\n1 NAME Marie /Bos/\r\n1 SEX F\r\n0 TRLR\r\n";
  bool getoond = false;
  venster_->ToonGedcomImport = [&](TDlgGedcom& d) {
    d.show();
    QApplication::processEvents();
    getoond = true;
    EXPECT_EQ(d.Import->text(), QString::fromStdString(ged));
    EXPECT_EQ(d.Output->text(), QString::fromStdString(Map() + "/Klein"));
    d.ButImport->click();
    d.butOK->click();
    return d.result() == QDialog::Accepted;
  };
  venster_->OpenBestand(ged);
  ASSERT_TRUE(getoond);
  EXPECT_EQ(vraag_.Teksten(), std::vector<std::string>{});
  ASSERT_NE(venster_->OpenStamboom, nullptr);
  const Stamboom& boom = *venster_->OpenStamboom;
  EXPECT_EQ(boom.Folder() + boom.Naam() + boom.Extensie(), Map() + "/Klein.hrdf");
  EXPECT_EQ(boom.Personen().Aantal(), 2u);
  EXPECT_TRUE(fs::exists(Map() + "/Klein.hrdf"));
}

// Each message that names a path there, reached as a user reaches it.
TEST_F(PadWeergave, TheMessagesAboutAPathThereNameItAsOnDisk) {
  open_test::VoegToeEnBewaar(Map() + "/Smit.hrdf", "Smit", 2);
  venster_->OpenBestand(Map() + "/Smit.hrdf");
  ASSERT_NE(venster_->OpenStamboom, nullptr);
  // Longer than a tree's name may be, in that folder.
  const std::string teLang = Map() + "/" + std::string(200, 'a') + "/" + std::string(100, 'b');
  // A file stands where the report folder should be made.
  const std::string bezet = Map() + "/bezet";
  std::ofstream(bezet) << "x";
  const std::string ged = Map() + "/Klein.ged";
  std::ofstream(ged, std::ios::binary) << "0 HEAD\r\n1 CHAR ANSI\r\n0 TRLR\r\n";
  const auto bewaarAls = [this](const std::string& pad) {
    venster_->ToonLocatieDialoog = [pad](TDlgRestore& d) {
      d.stamboomPad = pad;
      return true;
    };
    venster_->Actie(QStringLiteral("MitOpslaanAls"))->trigger();
  };

  struct Geval {
    const char* wat;
    std::function<void()> doe;
    std::string tekst;  // a part of the message, with the path as on disk
  };
  const Geval gevallen[] = {
      {"save as, the name too long", [&] { bewaarAls(teLang); },
       "Padnaam is te lang: " + teLang + ".hrdf"},
      {"save as, the copy cannot be written",
       [&] {
         platform::InjectFault(platform::FaultOp::Write, "Kopie.hrdf_tmp", 1);
         bewaarAls(Map() + "/Kopie");
         platform::ClearFaults();
       },
       "Kan niet schrijven naar " + Map() + "/Kopie.hrdf_tmp"},
      {"an overview whose folder cannot be made",
       [&] {
         ZetVeldPad(Configuratie.Voorkeur.RapportMap, bezet);
         venster_->Actie(QStringLiteral("ActVensterKalender"))->trigger();
         ASSERT_NE(Frmkalender, nullptr);
         TcmpKalender& kalender = *Frmkalender->Frame();
         kalender.PageControl1->setCurrentWidget(kalender.TabFeestdagen);
         kalender.butUitvoer->click();
       },
       "Het overzicht kan niet worden geschreven naar " + bezet + "/tmphelmrod.html"},
      {"a GEDCOM import into a folder that is not there",
       [&] {
         venster_->ToonGedcomImport = [&](TDlgGedcom& d) {
           d.show();
           d.Output->setText(QString::fromStdString(Map() + "/nergens/Klein"));
           d.ButImport->click();
           d.butOK->click();
           return false;
         };
         venster_->OpenBestand(ged);
       },
       "De map bestaat niet: " + Map() + "/nergens"},
      {"a GEDCOM export onto a file that is there",
       [&] {
         venster_->ToonGedcomExport = [&](TDlgExport& d) {
           d.Edit->setText(QString::fromStdString(ged));
           d.ButExport->click();
           return true;
         };
         venster_->Actie(QStringLiteral("ActBestandGedcomExport"))->trigger();
       },
       ged + " bestaat al."},
  };
  SetUserInterface(&dialoog_);
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    dialoog_.getoond.clear();
    g.doe();
    ASSERT_EQ(dialoog_.getoond.size(), 1u);
    EXPECT_NE(dialoog_.getoond[0].toStdString().find(g.tekst), std::string::npos)
        << dialoog_.getoond[0].toStdString();
  }
}

// The report dialog names its template as the file is called on disk.
TEST_F(PadWeergave, TheReportDialogNamesATemplateThereAsOnDisk) {
  const std::string sjabloon = Map() + "/" + kMapNaam + ".hsj";
  std::ofstream(sjabloon) << "";
  TRapport dlg(nullptr, 15, "", nullptr);
  ASSERT_TRUE(dlg.Voorbereid(PERSOON_REC{}, false, true, sjabloon));
  EXPECT_EQ(dlg.Naam->text().toStdString(),
            "Gereed voor genereren van rapport " + kMapNaam + ".hsj");
}

}  // namespace
