// The location dialog for new trees, shown offscreen in its three layouts.
#include "store/forms/dlg_restore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <filesystem>

#include "app/vraag.h"
#include "fixtures/temp_dir.h"
#include "model/stamboom.h"
#include "platform/file_io.h"

namespace fs = std::filesystem;

namespace {

// Drives the location dialog as a user would: start values go in before UpdateLayout, paths are
// typed or supplied through the VoerDlgNewUit and KiesMap hooks, buttons are clicked, and then the
// result, the values handed back and the disk are checked. Messages go to the handler that the
// fixture installs for each test, so a refusal is read from its list. Klik sends a label just the
// release of the left button, at its centre, which is enough to toggle the box beside it.
void Klik(QWidget* w) {
  const QPointF p(w->rect().center());
  QMouseEvent los(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
  QApplication::sendEvent(w, &los);
}

class DlgRestoreTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUserInterface(&vragen_); }
  // Withdrawn here because the pointer refers to a member, which is gone once the test object is
  // destroyed.
  void TearDown() override { SetUserInterface(nullptr); }
  std::string P(const std::string& naam) const { return map_.File(naam); }

  fixtures::TempDir map_;
  NepVraagHandler vragen_;
};

TEST_F(DlgRestoreTest, NewTreeTakesABrowsedNameAndMakesTheMaterialFolder) {
  TDlgRestore dlg;
  dlg.stamboomPad = P("");
  std::string filter;
  // The hook takes the place of running the file dialog but still receives it prepared, so its
  // name filters can be read. The returned familie.hrd has to end up as familie.hrdf.
  dlg.VoerDlgNewUit = [&](QFileDialog& d) -> std::optional<std::string> {
    filter = d.nameFilters().join(";;").toStdString();
    return P("familie.hrd");  // the save dialog added its own extension
  };
  dlg.UpdateLayout();
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Nieuw Helmrodbestand"));
  EXPECT_EQ(dlg.LblHeader->text(), QStringLiteral("Geef locatie voor de bestanden"));
  EXPECT_FALSE(dlg.chkStamboom->isVisible());
  // Without its box the tree's label starts the row, where the material box stands.
  EXPECT_EQ(dlg.LblStamboom->x(), dlg.chkMateriaal->x());
  EXPECT_TRUE(dlg.chkMateriaal->isVisible());
  EXPECT_FALSE(dlg.chkMateriaal->isChecked());
  EXPECT_FALSE(dlg.edtMateriaal->isEnabled());
  // An empty material folder is shown beside the tree path.
  EXPECT_EQ(dlg.edtMateriaal->text().toStdString(), P("Materiaal"));

  dlg.butStamboom->click();
  EXPECT_EQ(filter, "Helmrod (*.hrdf)");
  EXPECT_EQ(dlg.edtStamboom->text().toStdString(), P("familie.hrdf"));

  Klik(dlg.LblMateriaal);  // the label ticks its box
  EXPECT_TRUE(dlg.chkMateriaal->isChecked());
  EXPECT_TRUE(dlg.edtMateriaal->isEnabled());
  // The hook answers through its reference argument; true says that a folder was chosen.
  dlg.KiesMap = [&](std::string& m) {
    m = P("media");
    return true;
  };
  dlg.butMateriaal->click();
  EXPECT_EQ(dlg.edtMateriaal->text().toStdString(), P("media"));

  dlg.Button1->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.stamboomPad, P("familie.hrdf"));
  // The edit shows the folder without a closing slash, but materiaalMap comes back with one.
  EXPECT_EQ(dlg.materiaalMap, P("media") + "/");
  EXPECT_TRUE(dlg.stamboomGekozen);
  EXPECT_TRUE(dlg.materiaalGekozen);
  EXPECT_FALSE(dlg.overschrijvenBevestigd);
  // The hook only named this folder, so confirming the dialog is what made it.
  EXPECT_TRUE(fs::is_directory(map_.Path() / "media"));
  EXPECT_TRUE(vragen_.gevraagd.empty());
}

TEST_F(DlgRestoreTest, OpenTreeKeepsTheDialogOpen) {
  fs::create_directories(map_.Path() / "bomen");
  {
    platform::RawFile f;
    ASSERT_TRUE(f.Open(P("bomen/smit.hrdf"), platform::FileMode::Create));
  }
  // The link gives the tree file a second path: snelkoppeling/smit.hrdf and bomen/smit.hrdf are
  // one file, which a comparison of the path texts would miss.
  fs::create_directory_symlink(map_.Path() / "bomen", map_.Path() / "snelkoppeling");
  Stamboom open(nullptr, true);
  // Giving the tree its folder, name and extension is enough for the dialog to treat it as open;
  // Open is not called.
  open.SetPaden(P("bomen/"), "smit", ".hrdf");

  TDlgRestore dlg(nullptr, &open);
  dlg.enkelBestand = true;
  dlg.UpdateLayout();
  dlg.show();
  EXPECT_FALSE(dlg.edtMateriaal->isVisible());
  EXPECT_EQ(dlg.LblHeader->text(), QStringLiteral("Geef locatie voor bestand"));
  dlg.edtStamboom->setText(QString::fromStdString(P("snelkoppeling/smit.hrdf")));
  dlg.Button1->click();
  EXPECT_TRUE(dlg.isVisible());
  ASSERT_EQ(vragen_.gevraagd.size(), 1u);
  EXPECT_EQ(
      vragen_.gevraagd[0].tekst,
      P("snelkoppeling/smit.hrdf") + " is momenteel geopend en kan niet overschreven worden.");
  EXPECT_EQ(vragen_.gevraagd[0].owner, &dlg);

  // Save as another name: the material row plays no part.
  dlg.edtStamboom->setText(QString::fromStdString(P("bomen/kopie")));
  dlg.Button1->click();
  EXPECT_FALSE(dlg.isVisible());
  // The same dialog accepts a second try after the refusal, and the typed name without an
  // extension gains .hrdf.
  EXPECT_EQ(dlg.stamboomPad, P("bomen/kopie.hrdf"));
  EXPECT_FALSE(dlg.materiaalGekozen);
}

TEST_F(DlgRestoreTest, OkNamesAFolderThatCannotBeMadeAndShowsPathsAbsolute) {
  // Moves the process to another working folder and back at the end of the test, also when an
  // ASSERT returns early. The member oud is initialised before the constructor body runs, so it
  // holds the folder from before the move.
  struct HuidigeMap {
    explicit HuidigeMap(const fs::path& p) { fs::current_path(p); }
    ~HuidigeMap() { fs::current_path(oud); }
    fs::path oud = fs::current_path();
  } huidig(map_.Path());
  // Read back from the system instead of taken from map_, because the current folder is reported
  // with links resolved and may differ in text.
  const std::string hier = fs::current_path().string() + "/";
  TDlgRestore dlg;
  dlg.UpdateLayout();
  dlg.show();
  // No folder can be made under /proc, not even by root, so the failure does not depend on who
  // runs the test.
  dlg.edtStamboom->setText(QStringLiteral("/proc/geen/map/boom"));
  dlg.Button1->click();
  EXPECT_TRUE(dlg.isVisible());
  ASSERT_EQ(vragen_.gevraagd.size(), 1u);
  // The message names the folder that was wanted, /proc/geen/map, and then the level where making
  // it failed, /proc/geen.
  EXPECT_EQ(vragen_.gevraagd[0].tekst,
            "Kan de map niet maken: /proc/geen/map\r\n/proc/geen: Bestand of map bestaat niet");
  // After a refusal the field keeps the text as typed, without the extension that a confirmed path
  // shows.
  EXPECT_EQ(dlg.edtStamboom->text(), QStringLiteral("/proc/geen/map/boom"));

  // Relative names: the tree and its material both from the current folder.
  dlg.edtStamboom->setText(QStringLiteral("bomen/nieuw"));
  dlg.chkMateriaal->click();
  dlg.edtMateriaal->setText(QStringLiteral("bomen/media"));
  dlg.Button1->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.stamboomPad, hier + "bomen/nieuw.hrdf");
  EXPECT_EQ(dlg.materiaalMap, hier + "bomen/media/");
  EXPECT_EQ(dlg.edtStamboom->text().toStdString(), hier + "bomen/nieuw.hrdf");
  EXPECT_EQ(dlg.edtMateriaal->text().toStdString(), hier + "bomen/media");
  EXPECT_TRUE(fs::is_directory(map_.Path() / "bomen/media"));
}

TEST_F(DlgRestoreTest, RestoreLayoutLetsTheTreeFileBeLeftOut) {
  TDlgRestore dlg;
  // Gives the tree a box of its own, ticked at first; its label then moves right, in line with the
  // material label.
  dlg.toonStamboomVak = true;
  dlg.stamboomPad = P("terug.hrdf");
  // A folder set beforehand is shown as it is, in place of the Materiaal folder beside the tree.
  dlg.materiaalMap = P("mat");
  dlg.UpdateLayout();
  dlg.show();
  EXPECT_TRUE(dlg.chkStamboom->isVisible());
  EXPECT_TRUE(dlg.chkStamboom->isChecked());
  EXPECT_GE(dlg.LblStamboom->x(), dlg.chkStamboom->geometry().right());
  EXPECT_EQ(dlg.LblStamboom->x(), dlg.LblMateriaal->x());
  EXPECT_EQ(dlg.edtMateriaal->text().toStdString(), P("mat"));

  Klik(dlg.LblStamboom);
  EXPECT_FALSE(dlg.chkStamboom->isChecked());
  EXPECT_FALSE(dlg.edtStamboom->isEnabled());
  EXPECT_FALSE(dlg.butStamboom->isEnabled());

  // A blank path cannot be confirmed.
  dlg.edtStamboom->setText(QStringLiteral("  "));
  // Two spaces count as blank, and this holds even while the tree's box is unticked.
  EXPECT_FALSE(dlg.Button1->isEnabled());
  dlg.edtStamboom->setText(QString::fromStdString(P("terug.hrdf")));
  EXPECT_TRUE(dlg.Button1->isEnabled());

  dlg.Button1->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // OK is accepted with neither box ticked, so the result alone does not tell whether anything was
  // chosen; these two flags do.
  EXPECT_FALSE(dlg.stamboomGekozen);
  EXPECT_FALSE(dlg.materiaalGekozen);

  // Cancel hands nothing back.
  TDlgRestore ander;
  ander.show();
  ander.Button2->click();
  EXPECT_EQ(ander.result(), QDialog::Rejected);
}

}  // namespace
