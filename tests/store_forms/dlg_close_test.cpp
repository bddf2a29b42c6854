// The close window driven by a real close, offscreen.
#include "store/forms/dlg_close.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <vector>

#include "app/vraag.h"
#include "fixtures/program_vensters.h"
#include "fixtures/temp_dir.h"
#include "model/stamboom.h"
#include "ui/gauge.h"

namespace fs = std::filesystem;

namespace {

// Closes real trees and checks the window that goes with it: once through the end of an open
// Stamboom's scope, watched by an event filter on the application because the test never holds
// that window, and once through a TDlgClose that is run by hand. Both ways the work folder beside
// the tree file has to be gone afterwards.
class DlgCloseTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUserInterface(&vraag_); }
  void TearDown() override { SetUserInterface(nullptr); }
  std::string Pad(const std::string& naam) const { return dir_.File(naam); }
  fixtures::TempDir dir_;
  fixtures::ProgramVensters vraag_;
};

// Records what every close window showed while it ran.
struct Waarnemer : QObject {
  QString titel;
  int maximum = 0;
  // Starts at -1, so that the expected 0 can only come from a window that was seen.
  int positie = -1;
  bool eventFilter(QObject* o, QEvent* e) override {
    // After the window's own show handling.
    if (auto* dlg = qobject_cast<TDlgClose*>(o); dlg && e->type() == QEvent::ShowToParent) {
      titel = dlg->windowTitle();
      maximum = dlg->pbTotaal->MaxValue();
      positie = dlg->pbTotaal->Progress();
    }
    // False passes the event on, so that watching changes nothing for the window.
    return false;
  }
};

TEST_F(DlgCloseTest, TheCloseRunsInItsOwnWindowAndRemovesTheWorkFolder) {
  {
    Stamboom nieuw(nullptr, true);
    ASSERT_TRUE(nieuw.Create(Pad("Smit.hrdf"), std::nullopt));
  }
  Waarnemer w;
  qApp->installEventFilter(&w);
  {
    // The tree closes as this scope ends, so the filter has to stay installed until after the
    // closing brace.
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(Pad("Smit.hrdf")));
    ASSERT_TRUE(fs::exists(Pad("_0x5E1B7350_Smit")));
  }
  qApp->removeEventFilter(&w);
  EXPECT_EQ(w.titel, QStringLiteral("Sluit Smit"));
  EXPECT_EQ(w.maximum, 7);
  EXPECT_EQ(w.positie, 0);
  EXPECT_FALSE(fs::exists(Pad("_0x5E1B7350_Smit")));
  for (QWidget* top : QApplication::topLevelWidgets())
    EXPECT_EQ(qobject_cast<TDlgClose*>(top), nullptr);
}

TEST_F(DlgCloseTest, TheGaugeMovesFiveOfItsSevenSteps) {
  {
    Stamboom nieuw(nullptr, true);
    ASSERT_TRUE(nieuw.Create(Pad("Smit.hrdf"), std::nullopt));
  }
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(Pad("Smit.hrdf")));
  TDlgClose dlg(&boom, nullptr);
  dlg.show();
  // Run closes the tree while boom is still in scope, so that its state can be asked afterwards.
  dlg.Run();
  EXPECT_EQ(dlg.pbTotaal->MaxValue(), 7);
  EXPECT_EQ(dlg.pbTotaal->Progress(), 5);
  EXPECT_FALSE(boom.IsOpen());
  EXPECT_FALSE(fs::exists(Pad("_0x5E1B7350_Smit")));
}

}  // namespace
