// The GEDCOM import dialog offscreen: driven from the main window as a new
// user would, its rules for the two file fields, its log, and the cancel
// question during an import.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../tools/gedcom_vermenigvuldig.h"
#include "fixtures/familie_venster.h"
#include "fixtures/lettergrootte.h"
#include "fixtures/temp_dir.h"
#include "gedcom/forms/dlg_gedcom.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"

namespace {

namespace fs = std::filesystem;
using fixtures::Familie;

const char* const kKlein =
    "0 HEAD\r\n1 CHAR ANSI\r\n0 @I1@ INDI\r\n1 NAME Jan /Smit/\r\n1 SEX M\r\n"
    "0 @I2@ INDI\r\n1 NAME Marie /Bos/\r\n1 SEX F\r\n0 @I3@ INDI\r\n1 NAME Kees /Smit/\r\n"
    "0 @F1@ FAM\r\n1 HUSB @I1@\r\n1 WIFE @I2@\r\n1 CHIL @I3@\r\n0 TRLR\r\n";

fs::path Fixture(const char* deel) {
  return fs::path(HELMROD_SOURCE_DIR) / ".." / "shared" / "fixtures" / "gedcom" / deel;
}

QPixmap Beeld(QWidget& w) {
  w.grab();
  QApplication::processEvents();
  return w.grab();
}

// The number behind a label in the log, -1 when the log lacks it.
int Getal(const QString& log, const QString& label) {
  const QRegularExpression re(QRegularExpression::escape(label) + QStringLiteral("(\\d+)"));
  const auto m = re.match(log);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

class ImportDialoog : public fixtures::FamilieVensterTest {
 protected:
  void SetUp() override { OpenVenster(Familie::kPieter); }
  void TearDown() override {
    if (W().OpenStamboom != &familie_.Boom()) W().FreeStamboom();
    fixtures::FamilieVensterTest::TearDown();
  }
  std::vector<std::string> Gevraagd() const { return vraag_.Teksten(); }

  fixtures::TempDir doelMap_;
};

TEST_F(ImportDialoog, ANewUserImportsAGedcomFileIntoANewTreeAndSeesItsPersons) {
  const std::string ged = Fixture("torture55/TGC55CLF.ged").string();
  const std::string doel = doelMap_.File("Torture.hrdf");
  QString log;
  bool geopend = false;
  W().ToonGedcomImport = [&](TDlgGedcom& d) {
    d.KiesStamboom = [&](const std::string&, const std::string&) { return doel; };
    d.show();
    QApplication::processEvents();
    geopend = true;
    EXPECT_EQ(d.Import->text().toStdString(), ged);
    EXPECT_TRUE(d.RadAutomatisch->isChecked());
    EXPECT_TRUE(d.PnlDialog->isVisible());
    EXPECT_FALSE(d.PnlLog->isVisible());
    d.SpeedButton2->click();
    EXPECT_EQ(d.Output->text().toStdString(), doel);
    EXPECT_TRUE(d.ButImport->isEnabled());
    EXPECT_TRUE(Beeld(d).save(Map() + "/dlg_gedcom_invoer.png"));
    {
      Lettergrootte groot(1.5);
      d.adjustSize();
      QApplication::processEvents();
      EXPECT_TRUE(Beeld(d).save(Map() + "/dlg_gedcom_invoer_150.png"));
    }
    d.ButImport->click();
    EXPECT_FALSE(d.PnlDialog->isVisible());
    EXPECT_TRUE(d.PnlLog->isVisible());
    EXPECT_FALSE(d.Bar->isVisible());
    EXPECT_EQ(d.butOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(d.LblBar->text(), QStringLiteral("GEDCOM import gereed"));
    log = d.MemoLog->toPlainText();
    d.resize(d.width(), d.sizeHint().height() * 2);
    EXPECT_TRUE(Beeld(d).save(Map() + "/dlg_gedcom_log.png"));
    d.butOK->click();
    return d.result() == QDialog::Accepted;
  };
  W().OpenBestand(ged);
  ASSERT_TRUE(geopend);
  // The counts at the end of the log, the newest line on top.
  EXPECT_GT(Getal(log, QStringLiteral("Personen overgenomen: ")), 0) << log.toStdString();
  EXPECT_GT(Getal(log, QStringLiteral("Families overgenomen: ")), 0);
  EXPECT_GE(Getal(log, QStringLiteral("Gemelde regels: ")), 0);
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d -> ")).match(log).hasMatch());
  EXPECT_LT(log.indexOf(QStringLiteral("Gemelde regels")),
            log.indexOf(QStringLiteral("Openen GEDCOM bestand")));
  // The new tree is the window's tree, at one of its persons.
  ASSERT_NE(W().OpenStamboom, nullptr);
  ASSERT_NE(W().OpenStamboom, &familie_.Boom());
  Stamboom& boom = *W().OpenStamboom;
  EXPECT_EQ(boom.Folder() + boom.Naam() + boom.Extensie(), doel);
  EXPECT_EQ(static_cast<int>(boom.Personen().Aantal()),
            Getal(log, QStringLiteral("Personen overgenomen: ")));
  ASSERT_NE(W().HuidigePersoon, nullptr);
  EXPECT_NE(boom.Personen().FindPersoon(W().HuidigePersoon->persoonId), nullptr);
  EXPECT_EQ(Configuratie.LaatsteBestand.Pad(), doel);
  EXPECT_EQ(Configuratie.Voorkeur.RecenteBestanden[0].Pad.Pad(), doel);
  EXPECT_TRUE(W().windowTitle().startsWith(QString::fromStdString(doelMap_.File("Torture"))));
}

// The two fields decide whether Import may be pressed: a tree file in the
// GEDCOM folder never, and the import into the open tree needs no tree file.
TEST_F(ImportDialoog, TheFieldsDecideTheImportButtonAndTheGedcomFolderIsRefusedAtEveryChange) {
  TDlgGedcom d;
  d.stamboom = &familie_.Boom();
  d.show();
  QApplication::processEvents();
  const std::string gedcomMap = TDlgGedcom::GedcomMap();
  struct Geval {
    std::string import, output;
    bool huidig;
    bool knop;
  };
  for (const Geval& g : std::vector<Geval>{
           {"", "", false, false},
           {"/a/b.ged", "", false, false},
           {"/a/b.ged", "/a/b", false, true},
           {"/a/b.ged", gedcomMap + "/b", false, false},
           {"/a/b.ged", gedcomMap + "2/b", false, true},
           {"/a/b.ged", gedcomMap + "/b", true, true},
           {"", "/a/b", true, false},
       }) {
    vraag_.gevraagd.clear();
    d.ChkHuidig->setChecked(g.huidig);
    d.ChkHuidigClick();
    d.Output->setText(QString::fromStdString(g.output));
    d.Import->setText(QString::fromStdString(g.import));
    EXPECT_EQ(d.ButImport->isEnabled(), g.knop) << g.import << " | " << g.output;
    EXPECT_EQ(d.Output->isEnabled(), !g.huidig);
    const bool binnen = g.output.rfind(gedcomMap + "/", 0) == 0;
    EXPECT_EQ(!vraag_.gevraagd.empty(), binnen)
        << g.output << (vraag_.gevraagd.empty() ? "" : vraag_.gevraagd[0].tekst);
  }
  // Every change while the path stays inside says it again.
  vraag_.gevraagd.clear();
  d.Output->setText(QString::fromStdString(gedcomMap + "/x"));
  d.Output->setText(QString::fromStdString(gedcomMap + "/xy"));
  EXPECT_EQ(vraag_.gevraagd.size(), 2u);
}

TEST_F(ImportDialoog, TheProposalsFollowTheChosenFiles) {
  TDlgGedcom d;
  d.show();
  std::string voorstel;
  d.KiesStamboom = [&](const std::string& map, const std::string& v) {
    voorstel = v;
    return map + "/gekozen.hrdf";
  };
  // The count of chosen tree files lasts as long as the program.
  d.OutputClick();
  ASSERT_EQ(voorstel.rfind("Familie", 0), 0u);
  const int eerder = voorstel == "Familie" ? 0 : std::stoi(voorstel.substr(7));
  d.OutputClick();
  EXPECT_EQ(voorstel, "Familie" + std::to_string(eerder + 1));
  d.OutputClick();
  EXPECT_EQ(voorstel, "Familie" + std::to_string(eerder + 2));
  d.KiesGedcom = [&](const std::string&) { return doelMap_.File("bron.ged"); };
  d.ImportClick();
  EXPECT_EQ(d.Output->text().toStdString(), doelMap_.File("bron.hrdf"));
  d.OutputClick();
  EXPECT_EQ(fs::path(voorstel).filename().string(), "bron");
}

// A typed name without folder and with the extension in capitals: the
// GEDCOM file's folder in front and ".hrdf" behind, written back.
TEST_F(ImportDialoog, ATypedTreeNameGetsTheGedcomFolderAndTheExtension) {
  const std::string ged = doelMap_.File("klein.ged");
  std::ofstream(ged, std::ios::binary) << kKlein;
  TDlgGedcom d;
  d.SluitOpenBoom = [] { return true; };
  d.show();
  d.Import->setText(QString::fromStdString(ged));
  d.Output->setText(QStringLiteral("Nieuw.HRDF"));
  d.ButImport->click();
  EXPECT_EQ(d.Output->text().toStdString(), doelMap_.File("Nieuw.HRDF.hrdf"));
  EXPECT_EQ(d.NieuweBoom(), doelMap_.File("Nieuw.HRDF.hrdf"));
  EXPECT_TRUE(fs::exists(d.NieuweBoom()));
  // Newest first; an error in red.
  const QString html = d.MemoLog->toHtml();
  EXPECT_LT(html.indexOf(QStringLiteral("Gemelde regels")),
            html.indexOf(QStringLiteral("Openen GEDCOM bestand")));
}

// The open tree in any spelling is refused before anything happens; a
// missing GEDCOM file likewise.
TEST_F(ImportDialoog, TheOpenTreeAndAMissingFileAreRefusedBeforeAnythingHappens) {
  const std::string ged = doelMap_.File("klein.ged");
  std::ofstream(ged, std::ios::binary) << kKlein;
  Stamboom& boom = familie_.Boom();
  TDlgGedcom d;
  d.stamboom = &boom;
  bool gesloten = false;
  d.SluitOpenBoom = [&] { return gesloten = true; };
  d.show();
  d.Import->setText(QString::fromStdString(doelMap_.File("weg.ged")));
  d.Output->setText(QString::fromStdString(doelMap_.File("x.hrdf")));
  d.ButImport->click();
  ASSERT_EQ(Gevraagd().size(), 1u);
  EXPECT_NE(Gevraagd()[0].find("bestaat niet"), std::string::npos);
  d.Import->setText(QString::fromStdString(ged));
  const fs::path container = fs::path(boom.Folder() + boom.Naam() + boom.Extensie());
  d.Output->setText(
      QString::fromStdString((container.parent_path() / "." / container.filename()).string()));
  d.ButImport->click();
  ASSERT_EQ(Gevraagd().size(), 2u);
  EXPECT_NE(Gevraagd()[1].find("is momenteel geopend"), std::string::npos);
  // A tree that cannot be made is said so, before the open tree is closed.
  d.Output->setText(QString::fromStdString(doelMap_.File("geen/map/x.hrdf")));
  d.ButImport->click();
  ASSERT_EQ(Gevraagd().size(), 3u);
  EXPECT_NE(Gevraagd()[2].find("De map bestaat niet"), std::string::npos);
  EXPECT_FALSE(gesloten);
  EXPECT_TRUE(d.PnlDialog->isVisible());
  EXPECT_TRUE(d.ButImport->isEnabled());
  EXPECT_TRUE(boom.IsOpen());
}

// Annuleer during the import asks the question from the import's own
// progress step; "Nee" goes on, "Ja" stops, closes the dialog, and no
// target appears while the open tree stays.
TEST_F(ImportDialoog, CancelDuringTheImportAsksAndStopsBetweenRecords) {
  const std::string ged = doelMap_.File("groot.ged");
  { std::ofstream(ged, std::ios::binary) << vermenigvuldig::Vermenigvuldig(kKlein, 3000); }
  for (const bool ja : {false, true}) {
    SCOPED_TRACE(ja);
    const std::string doel = doelMap_.File(ja ? "ja.hrdf" : "nee.hrdf");
    TDlgGedcom d;
    d.stamboom = &familie_.Boom();
    d.SluitOpenBoom = [] { return true; };
    d.show();
    d.Import->setText(QString::fromStdString(ged));
    d.Output->setText(QString::fromStdString(doel));
    vraag_.gevraagd.clear();
    vraag_.standaard = VraagAntwoord{ja ? 1 : 0, false};
    bool tijdens = false;
    QTimer::singleShot(0, &d, [&] {
      tijdens = d.Bezig();
      d.butOK->click();
    });
    d.ButImport->click();
    EXPECT_TRUE(tijdens);
    ASSERT_EQ(Gevraagd().size(), 1u);
    EXPECT_EQ(Gevraagd()[0], "GEDCOM import afbreken?");
    EXPECT_EQ(fs::exists(doel), !ja);
    EXPECT_EQ(d.isVisible(), !ja);
    if (ja) {
      EXPECT_EQ(d.result(), QDialog::Rejected);
    }
  }
}

// Into the open tree from the main window: a complete import adds its
// persons to the window's tree; a stopped one leaves the tree as it was, the
// window at its person, and the window's lists in line with the files.
TEST_F(ImportDialoog, IntoTheOpenTreeACompleteImportAddsAndAStoppedOneLeavesNothing) {
  const std::string ged = doelMap_.File("groot.ged");
  { std::ofstream(ged, std::ios::binary) << vermenigvuldig::Vermenigvuldig(kKlein, 2000); }
  Stamboom& boom = familie_.Boom();
  const size_t voor = boom.Personen().Aantal();
  for (const bool stop : {true, false}) {
    SCOPED_TRACE(stop);
    vraag_.gevraagd.clear();
    vraag_.standaard = VraagAntwoord{1, false};
    W().ToonGedcomImport = [&](TDlgGedcom& d) {
      d.show();
      d.ChkHuidig->click();
      EXPECT_FALSE(d.Output->isEnabled());
      EXPECT_TRUE(d.ButImport->isEnabled());
      if (stop) QTimer::singleShot(0, &d, [&] { d.butOK->click(); });
      d.ButImport->click();
      if (!stop) d.butOK->click();
      return d.result() == QDialog::Accepted;
    };
    W().ImportGedcom(ged);
    ASSERT_EQ(W().OpenStamboom, &boom);
    ASSERT_TRUE(boom.IsOpen());
    EXPECT_EQ(boom.Personen().Aantal(), stop ? voor : voor + 6000);
    EXPECT_EQ(Gevraagd().size(), stop ? 1u : 0u);
    ASSERT_NE(W().HuidigePersoon, nullptr);
    EXPECT_NE(boom.Personen().FindPersoon(W().HuidigePersoon->persoonId), nullptr);
  }
}

// A file cut off in the middle of a record: into the open tree the user is
// asked first, with the count and the first fault; Nee (the default) leaves
// the tree as it was, Ja imports. The last line of the log and the status
// name the faults either way.
TEST_F(ImportDialoog, ACutOffFileEntersTheOpenTreeOnlyWhenTheUserAgrees) {
  std::string bytes;
  {
    std::ifstream in(Fixture("encoding/ibmpc-cp437-broskeep.ged"), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  bytes.resize(20000);
  size_t personen = 0;
  for (size_t p = 0; (p = bytes.find("\n0 @", p)) != std::string::npos; ++p) {
    const size_t eind = bytes.find('\n', p + 1);
    if (bytes.substr(p, eind - p).find(" INDI") != std::string::npos) ++personen;
  }
  ASSERT_GT(personen, 50u);
  const std::string ged = doelMap_.File("afgebroken.ged");
  { std::ofstream(ged, std::ios::binary) << bytes; }
  Stamboom& boom = familie_.Boom();
  const size_t voor = boom.Personen().Aantal();
  for (const bool ja : {false, true}) {
    SCOPED_TRACE(ja);
    vraag_.gevraagd.clear();
    vraag_.standaard = VraagAntwoord{ja ? 1 : 2, false};
    QString status, log;
    W().ToonGedcomImport = [&](TDlgGedcom& d) {
      d.show();
      d.ChkHuidig->click();
      d.ButImport->click();
      status = d.LblBar->text();
      log = d.MemoLog->toPlainText();
      if (ja) {
        d.resize(d.width(), d.sizeHint().height() * 2);
        EXPECT_TRUE(Beeld(d).save(Map() + "/dlg_gedcom_beschadigd.png"));
      }
      d.butOK->click();
      return d.result() == QDialog::Accepted;
    };
    W().ImportGedcom(ged);
    ASSERT_EQ(W().OpenStamboom, &boom);
    ASSERT_EQ(Gevraagd().size(), 1u);
    EXPECT_TRUE(QString::fromStdString(Gevraagd()[0])
                    .startsWith(QStringLiteral("Het GEDCOM bestand is beschadigd: 1 "
                                               "structuurfouten, de eerste: Regel ")));
    EXPECT_EQ(boom.Personen().Aantal(), voor + (ja ? personen : 0));
    EXPECT_TRUE(status.startsWith(ja ? QStringLiteral("GEDCOM import gereed; het bestand is "
                                                      "beschadigd: 1 structuurfouten, de eerste: ")
                                     : QStringLiteral("GEDCOM import niet uitgevoerd; het bestand "
                                                      "is beschadigd: 1 structuurfouten, de "
                                                      "eerste: ")))
        << status.toStdString();
    // Newest first: the faults stand on top of the log.
    const QString boven = log.section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(boven.endsWith(status)) << log.toStdString();
  }
}

}  // namespace
