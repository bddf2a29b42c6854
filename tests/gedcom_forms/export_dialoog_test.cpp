// The GEDCOM export dialog run offscreen over the family fixture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/vraag.h"
#include "fixtures/familie.h"
#include "fixtures/lettergrootte.h"
#include "gedcom/forms/dlg_export.h"
#include "platform/file_io.h"
#include "settings/configuratie.h"

namespace {

using fixtures::Familie;

// Binary mode keeps the CR LF pairs that the trailer check compares. A file that cannot be opened
// gives an empty string, because the stream iterator is then at its end at once.
std::string Lees(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// mkpath also succeeds when the folder is already there, so each test can call this.
QString Map() {
  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  EXPECT_TRUE(QDir().mkpath(map));
  return map;
}

// The first grab makes Qt settle pending layout and its result is dropped; the events that follow
// are handled before the second grab, which is the picture kept.
QPixmap Beeld(QWidget& w) {
  w.grab();
  QApplication::processEvents();
  return w.grab();
}

class ExportDialoog : public ::testing::Test {
 protected:
  // With both ANSEL and ASCII off, the first test expects "ANSI" in the result text.
  void SetUp() override {
    Configuratie.Voorkeur.Vlaggen9925 = 0xFF;
    Configuratie.Voorkeur.Vlaggen9926 = 0xFF;
    Configuratie.Voorkeur.Vlaggen9927 = 0xFF;
    Configuratie.Voorkeur.SetGedcomAnsel(false);
    Configuratie.Voorkeur.SetGedcomAscii(false);
    SetUserInterface(&vraag_);
    d_.stamboom = &f_.Boom();
    d_.show();
    QApplication::processEvents();
  }
  // The handler is a member of the fixture, so the global pointer to it is cleared before it is
  // destroyed. Faults are cleared too, so none reaches a later test.
  void TearDown() override {
    SetUserInterface(nullptr);
    platform::ClearFaults();
  }
  std::string Doel() const { return (f_.Map() / "familie.ged").string(); }

  // Members are destroyed in reverse order: the dialog goes first, while the tree it points to
  // still exists.
  Familie f_;
  NepVraagHandler vraag_;
  TDlgExport d_;
};

TEST_F(ExportDialoog, ExportsTheTreeAndShowsTheResultInWords) {
  EXPECT_FALSE(d_.ButExport->isEnabled());
  // The chosen name has no extension and the field shows it unchanged, yet the result is read from
  // Doel(), which ends in ".ged".
  d_.KiesBestand = [&](const std::string&) { return (f_.Map() / "familie").string(); };
  d_.ButPath->click();
  EXPECT_EQ(d_.Edit->text().toStdString(), (f_.Map() / "familie").string());
  ASSERT_TRUE(d_.ButExport->isEnabled());
  d_.ButExport->click();
  EXPECT_EQ(d_.LblSchrijf->text(), QStringLiteral("GEDCOM export gereed"));
  const QString uitslag = d_.Resultaat->toPlainText();
  EXPECT_TRUE(uitslag.contains(QStringLiteral("17 personen, 4 gezinnen, 0 bronnen en 1 notities")))
      << uitslag.toStdString();
  EXPECT_TRUE(uitslag.contains(QStringLiteral("ANSI")));
  EXPECT_EQ(d_.butAnnuleer->text(), QStringLiteral("OK"));
  EXPECT_TRUE(d_.butAnnuleer->isEnabled());
  EXPECT_FALSE(d_.ButInstellingen->isEnabled());
  EXPECT_FALSE(d_.ButExport->isVisible());
  EXPECT_FALSE(d_.Bar->isVisible());
  const std::string bytes = Lees(Doel());
  // Must stop the test here: for a shorter file, size() - 8 would wrap around and substr would
  // throw.
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(bytes.size() - 8), "0 TRLR\r\n");
  EXPECT_TRUE(Beeld(d_).save(Map() + "/dlg_export_gereed.png"));
  {
    Lettergrootte groot(1.5);
    d_.adjustSize();
    QApplication::processEvents();
    EXPECT_TRUE(Beeld(d_).save(Map() + "/dlg_export_gereed_150.png"));
  }
}

TEST_F(ExportDialoog, AFailedCreateIsShownAsAFailureWithItsReason) {
  // The temporary stream closes at the end of this statement, so the old content is on disk before
  // the export starts.
  std::ofstream(Doel(), std::ios::binary) << "eerder";
  vraag_.standaard = VraagAntwoord{1, false};
  platform::InjectFault(platform::FaultOp::Open, ".gedcom-export-");
  d_.Edit->setText(QString::fromStdString(Doel()));
  d_.ButExport->click();
  EXPECT_EQ(d_.LblSchrijf->text(), QStringLiteral("GEDCOM export mislukt"));
  EXPECT_TRUE(d_.Resultaat->toPlainText().contains(QStringLiteral("kan niet worden aangemaakt")));
  EXPECT_EQ(Lees(Doel()), "eerder");
  ASSERT_EQ(vraag_.gevraagd.size(), 1u);
}

TEST_F(ExportDialoog, StopEndsTheRunAndNothingElseCanBeUsedMeanwhile) {
  std::ofstream(Doel(), std::ios::binary) << "eerder";
  vraag_.standaard = VraagAntwoord{1, false};
  d_.Edit->setText(QString::fromStdString(Doel()));
  // These start as true so that the checks below fail if the timer never fires.
  bool instellingen = true, edit = true, annuleer = true;
  // Queued before the click, since click() returns only after the export has ended; the lambda
  // runs when events are processed during the run.
  QTimer::singleShot(0, &d_, [&] {
    instellingen = d_.ButInstellingen->isEnabled();
    edit = d_.Edit->isEnabled();
    annuleer = d_.butAnnuleer->isEnabled();
    d_.reject();  // ignored while the file is written
    d_.ButStop->click();
  });
  d_.ButExport->click();
  EXPECT_FALSE(instellingen);
  EXPECT_FALSE(edit);
  EXPECT_FALSE(annuleer);
  EXPECT_TRUE(d_.isVisible());
  EXPECT_EQ(d_.LblSchrijf->text(), QStringLiteral("GEDCOM export gestopt"));
  // A stopped run leaves the earlier target file untouched.
  EXPECT_EQ(Lees(Doel()), "eerder");
  EXPECT_TRUE(Beeld(d_).save(Map() + "/dlg_export_gestopt.png"));
}

}  // namespace
