// The photo viewer offscreen: shared placement, picture layout, F9 and the
// Edit button that only opens documents inside the material folder.
#include "model/forms/frm_foto_viewer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QUrl>
#include <filesystem>
#include <fstream>

#include "app/forms/frm_vensters.h"
#include "app/vraag.h"
#include "fixtures/temp_dir.h"
#include "model/foto_viewer.h"
#include "settings/configuratie.h"
#include "ui/open_document.h"

namespace fs = std::filesystem;

namespace {

TEST(FotoIndelingTest, OwnSizeWhenItFitsElseScaledDownCentred) {
  const struct {
    int fb, fh, vb, vh;
    Rechthoek r;
  } gevallen[] = {
      {100, 50, 300, 200, {100, 75, 200, 125}},  // fits: own size, centred
      {101, 51, 300, 200, {99, 74, 200, 125}},   // offsets rounded down
      {600, 200, 300, 200, {0, 50, 300, 150}},   // too wide: one factor for both
      {200, 800, 300, 200, {125, 0, 175, 200}},  // too high
      {300, 200, 300, 200, {0, 0, 300, 200}},
  };
  for (const auto& g : gevallen) {
    // Right and bottom are left plus width and top plus height. For 101 x 51 in 300 x 200 the
    // margins are 99.5 and 74.5, rounded down to 99 and 74, so the right edge is 99 + 101 = 200.
    // For 600 x 200 the factor is 300 / 600 = 0.5, giving 300 x 100 with (200 - 100) / 2 = 50
    // above it.
    const Rechthoek r = FotoIndeling(g.fb, g.fh, g.vb, g.vh);
    EXPECT_EQ(r.left, g.r.left) << g.fb << "x" << g.fh;
    EXPECT_EQ(r.top, g.r.top) << g.fb << "x" << g.fh;
    EXPECT_EQ(r.right, g.r.right) << g.fb << "x" << g.fh;
    EXPECT_EQ(r.bottom, g.r.bottom) << g.fb << "x" << g.fh;
  }
}

// Points the program's global hooks at members of the fixture, so that a test can see which
// messages were given and which documents were opened.
class FotoViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_.Path() / "materiaal");
    fs::create_directories(root_.Path() / "elders");
    Configuratie = CONFIGURATIE_REC{};
    // A viewer stores its placement here when it closes, so without this reset one test would
    // decide where the next one's window appears.
    GedeeldeFotoViewerPlaats = {};
    FrmVensters = &lijst_;
    SetUserInterface(&vragen_);
    // Records the address and reports success instead of starting an outside program.
    SetDocumentOpener([this](const QUrl& url) {
      geopend_.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    // The opener captures this fixture and the other two globals point at its members, so all
    // three are let go before the fixture is destroyed.
    SetDocumentOpener(nullptr);
    SetUserInterface(nullptr);
    FrmVensters = nullptr;
  }
  // Writes a picture in one colour and returns its full path. The extension in the name decides
  // the format, and the folder must exist already, which SetUp sees to for both folders.
  std::string Foto(const std::string& naam, int b, int h) {
    QImage beeld(b, h, QImage::Format_RGB888);
    beeld.fill(QColor(30, 120, 200));
    const std::string pad = root_.File(naam);
    EXPECT_TRUE(beeld.save(QString::fromStdString(pad)));
    return pad;
  }
  std::string Map() const { return root_.File("materiaal"); }

  fixtures::TempDir root_;
  TFrmVensters lijst_;
  NepVraagHandler vragen_;
  std::vector<QUrl> geopend_;
};

TEST_F(FotoViewerTest, PlacementIsSharedFromOneViewerToTheNext) {
  const std::string pad = Foto("materiaal/klein.png", 40, 30);
  TFrmFotoViewer eerste(nullptr, pad, Map());
  eerste.show();
  // All zeros at first: centred (on the screen, without a main window), at
  // the minimum size.
  EXPECT_EQ(eerste.frameGeometry().center(), eerste.screen()->availableGeometry().center());
  EXPECT_EQ(eerste.size(), QSize(100, 100));
  EXPECT_EQ(lijst_.Register().At(0).soort, kVensterFotoViewer);

  eerste.move(50, 60);
  eerste.resize(400, 300);
  // Closing both takes the window off the register and stores its placement; the second viewer
  // below starts from those values.
  eerste.close();
  EXPECT_EQ(lijst_.Register().Count(), 0);
  EXPECT_EQ(GedeeldeFotoViewerPlaats.left, 50);
  EXPECT_EQ(GedeeldeFotoViewerPlaats.top, 60);

  TFrmFotoViewer tweede(nullptr, pad, Map());
  tweede.show();
  EXPECT_EQ(tweede.pos(), QPoint(50, 60));
  EXPECT_EQ(tweede.size(), QSize(400, 300));
}

TEST_F(FotoViewerTest, SmallPictureAtOwnSizeAndShrunkWithTheWindow) {
  // Large enough beforehand for the 200 x 100 picture to fit at its own size.
  GedeeldeFotoViewerPlaats = {0, 0, 500, 400};
  TFrmFotoViewer viewer(nullptr, Foto("materiaal/foto.png", 200, 100), Map());
  viewer.show();
  // Lets pending resize and layout events run, so that the sizes measured below are final.
  QApplication::processEvents();
  ASSERT_FALSE(viewer.Beeld().isNull());
  const QRect vlak = viewer.PnlFoto->rect();
  EXPECT_EQ(viewer.Foto->size(), QSize(200, 100));
  EXPECT_EQ(viewer.Foto->pos(), QPoint((vlak.width() - 200) / 2, (vlak.height() - 100) / 2));

  // 150 is narrower than the picture's 200, which forces it to be scaled down.
  viewer.resize(150, 200);
  QApplication::processEvents();
  const QSize klein = viewer.Foto->size();
  EXPECT_LE(klein.width(), viewer.PnlFoto->width());
  EXPECT_LT(klein.width(), 200);
  // The picture is twice as wide as high, so one pixel of rounding in the height already shifts
  // the doubled value by 2.
  EXPECT_NEAR(klein.width(), 2 * klein.height(), 2);  // proportions kept
}

TEST_F(FotoViewerTest, NoPictureOrUnreadablePictureLeavesTheAreaEmpty) {
  // One file is a picture by name only, the other does not even claim to be one.
  std::ofstream(root_.File("materiaal/kapot.png")) << "geen plaatje";
  std::ofstream(root_.File("materiaal/brief.txt")) << "tekst";
  for (const char* naam : {"materiaal/kapot.png", "materiaal/brief.txt"}) {
    TFrmFotoViewer viewer(nullptr, root_.File(naam), Map());
    viewer.show();
    EXPECT_TRUE(viewer.Beeld().isNull()) << naam;
    EXPECT_TRUE(viewer.Foto->pixmap().isNull()) << naam;
  }
  EXPECT_TRUE(vragen_.gevraagd.empty());  // no message for either
}

TEST_F(FotoViewerTest, F9BringsUpTheWindowList) {
  TFrmFotoViewer viewer(nullptr, Foto("materiaal/a.png", 10, 10), Map());
  viewer.show();
  QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
  QApplication::sendEvent(&viewer, &f9);
  EXPECT_TRUE(lijst_.isVisible());
}

TEST_F(FotoViewerTest, EditOpensOnlyDocumentsInsideTheMaterialFolder) {
  const std::string binnen = Foto("materiaal/opa.png", 10, 10);
  const std::string buiten = Foto("elders/oma.png", 10, 10);
  // The link lies in the material folder but leads to a picture outside it, so comparing the path
  // as written would wrongly let it through.
  fs::create_symlink(buiten, root_.Path() / "materiaal/link.png");  // inside by name only
  std::ofstream(root_.File("materiaal/start.sh")) << "#!/bin/sh\necho hoi\n";
  std::ofstream(root_.File("materiaal/vermomd.txt")) << "#!/bin/sh\necho hoi\n";
  const struct {
    std::string pad;
    std::string map;
    bool opent;
  } gevallen[] = {
      {binnen, Map(), true},
      {root_.File("materiaal/../materiaal/opa.png"), Map(), true},
      {buiten, Map(), false},
      {root_.File("materiaal/../elders/oma.png"), Map(), false},
      {root_.File("materiaal/link.png"), Map(), false},
      {root_.File("materiaal/start.sh"), Map(), false},     // a script
      {root_.File("materiaal/vermomd.txt"), Map(), false},  // a script by its contents
      {binnen, "", false},                                  // no material folder
  };
  for (const auto& g : gevallen) {
    // Both lists belong to the fixture and outlive a round, so they are emptied for the counts
    // below to concern this case only.
    geopend_.clear();
    vragen_.gevraagd.clear();
    TFrmFotoViewer viewer(nullptr, g.pad, g.map);
    viewer.ButEdit->trigger();
    EXPECT_EQ(geopend_.size(), g.opent ? 1u : 0u) << g.pad;
    if (g.opent) {
      // Both accepted cases lead to the same file, one of them by way of "..", so the opener must
      // receive the resolved path and not the one passed in.
      EXPECT_EQ(geopend_[0],
                QUrl::fromLocalFile(QString::fromStdString(fs::canonical(binnen).string())));
    } else {
      // A refusal is not silent: exactly one error message, and nothing opened.
      ASSERT_EQ(vragen_.gevraagd.size(), 1u) << g.pad;
      EXPECT_EQ(vragen_.gevraagd[0].soort, VraagSoort::Fout);
    }
  }
}

}  // namespace
