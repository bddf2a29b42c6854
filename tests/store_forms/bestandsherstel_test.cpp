// The file repair window over the family of the fixtures, offscreen.
#include "store/forms/bestandsherstel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "fixtures/familie.h"
#include "model/personen.h"
#include "ui/gauge.h"

namespace {

// Runs the repair window over a tree whose person index SetUp first brings level with the
// fixture's: records are handed over unsorted when the two indexes are separate objects, and one
// sort follows. One test lets Run finish, the other has a stop click waiting, and both read the
// gauge, the button and the person count afterwards.
class BestandsherstelVensterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Personen& index = f_.Boom().Personen();
    if (&index != &f_.Index()) {
      for (const PERSOON* rec : f_.Index().Alle()) index.AddUnsorted(*rec);
    }
    index.Sort(true);
  }
  fixtures::Familie f_;
};

TEST_F(BestandsherstelVensterTest, AFullRunEndsWithTheRunGaugeAt37Of44) {
  TBestandsherstel venster(nullptr, true, &f_.Boom());
  venster.show();
  QApplication::processEvents();
  EXPECT_TRUE(venster.butStop->isEnabled());
  EXPECT_TRUE(venster.Run());
  // A finished run leaves the gauge at 37, short of its maximum, so 37 is the mark that a stopped
  // run has to stay below.
  EXPECT_EQ(venster.total->MaxValue(), 44);
  EXPECT_EQ(venster.total->Progress(), 37);
  EXPECT_EQ(venster.butStop->text(), QStringLiteral("Stop"));
  EXPECT_EQ(f_.Boom().Personen().Aantal(), 17u);
}

TEST_F(BestandsherstelVensterTest, StopTurnsTheButtonIntoMomentAndEndsAfterTheStep) {
  TBestandsherstel venster(nullptr, false, &f_.Boom());
  venster.show();
  QApplication::processEvents();
  // Queued rather than clicked directly, so that it arrives once Run lets events through.
  QTimer::singleShot(0, venster.butStop, &QPushButton::click);
  EXPECT_FALSE(venster.Run());
  EXPECT_EQ(venster.butStop->text(), QStringLiteral("Moment"));
  EXPECT_FALSE(venster.butStop->isEnabled());
  EXPECT_LT(venster.total->Progress(), 37);
  EXPECT_EQ(f_.Boom().Personen().Aantal(), 17u);  // the person step finished
}

}  // namespace
