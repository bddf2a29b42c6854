// The pack/unpack window driven by real packs and unpacks, offscreen.
#include "store/forms/dlg_save.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <filesystem>
#include <vector>

#include "fixtures/program_vensters.h"
#include "fixtures/temp_dir.h"
#include "model/stamboom.h"
#include "model/stamboom_container.h"

namespace fs = std::filesystem;

namespace {

// Watches the pack and unpack window from outside: Create and UnpackStamboom each bring up their
// own window, which the test never holds, so an event filter on the application hooks on to its
// gauge when it appears. The captions and gauge values gathered that way are checked after each
// call. A window shown by hand then fixes the start state and what Run returns without a tree.
class DlgSaveTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUserInterface(&vensters_); }
  void TearDown() override { SetUserInterface(nullptr); }
  std::string Pad(const std::string& naam) const { return dir_.File(naam); }
  fixtures::TempDir dir_;
  fixtures::ProgramVensters vensters_;
};

// Records what every pack/unpack window showed while it ran.
struct Waarnemer : QObject {
  std::vector<QString> titels;
  std::vector<int> posities;
  int maximum = 0;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (auto* dlg = qobject_cast<TDlgSave*>(o); dlg && e->type() == QEvent::Show) {
      // The values are gathered while the window lives, since it is gone when the call returns. Qt
      // drops the connection with the gauge, so dlg is not used after that.
      connect(dlg->pbBestand, &QProgressBar::valueChanged, this, [this, dlg](int v) {
        posities.push_back(v);
        maximum = dlg->pbBestand->maximum();
        titels.push_back(dlg->windowTitle());
      });
    }
    return false;
  }
};

TEST_F(DlgSaveTest, CreateAndUnpackRunInTheWindowWithTheGaugeToItsEnd) {
  Waarnemer w;
  qApp->installEventFilter(&w);
  Stamboom nieuw(nullptr, true);
  ASSERT_TRUE(nieuw.Create(Pad("Smit.hrdf"), std::nullopt));
  // Stops the test when no window was seen, because back() on an empty vector is undefined.
  ASSERT_FALSE(w.posities.empty());
  EXPECT_EQ(w.titels.back(), QStringLiteral("Smit.hrdf inpakken"));
  EXPECT_EQ(w.maximum, 49);  // the header and 48 files
  EXPECT_EQ(w.posities.back(), 49);

  // Emptied so that the entries read below come from the unpack, whose gauge ends at 49 as well.
  w.posities.clear();
  w.titels.clear();
  Stamboom open(nullptr, true);
  open.SetPaden(dir_.Path().string() + "/", "Smit", ".hrdf");
  ASSERT_TRUE(UnpackStamboom(open, Pad("Smit.hrdf"), "Smit", Pad("werk")));
  qApp->removeEventFilter(&w);
  EXPECT_EQ(w.titels.back(), QStringLiteral("Smit.hrdf uitpakken"));
  EXPECT_EQ(w.posities.back(), 49);
  EXPECT_TRUE(fs::exists(Pad("werk/Smit_sp.hlf")));
  // Each run destroys its own window; the start-up's DlgSave is not used.
  for (QWidget* top : QApplication::topLevelWidgets())
    EXPECT_EQ(qobject_cast<TDlgSave*>(top), nullptr);
}

TEST_F(DlgSaveTest, ShowSetsTheGauge) {
  TDlgSave dlg;
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Opslaan"));
  // The maximum right after showing; the pack above ended with 49.
  EXPECT_EQ(dlg.pbBestand->maximum(), 41);
  EXPECT_EQ(dlg.pbBestand->value(), 0);
  EXPECT_FALSE(dlg.Run());  // no tree: nothing to do
}

}  // namespace
