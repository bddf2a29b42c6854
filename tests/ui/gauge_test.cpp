#include "ui/gauge.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <climits>

#include "ui/gauge_voortgang.h"

namespace {

TEST(TCGauge, PercentageFollowsTheRangeAndStaysInside) {
  struct {
    int min, max, progress;
    int procent;
  } gevallen[] = {
      {0, 100, 37, 37},   {0, 3, 1, 33},
      {0, 3, 3, 100},     {10, 20, 15, 50},
      {0, 0, 0, 0},        // an empty operation shows 0%, no division by zero
      {0, 100, 250, 100},  // past the end stays at the end
      {0, 100, -5, 0},    {0, INT_MAX, INT_MAX - 1, 99},  // no overflow on large counts
  };
  for (const auto& g : gevallen) {
    TCGauge gauge;
    gauge.SetMinValue(g.min);
    gauge.SetMaxValue(g.max);
    gauge.SetProgress(g.progress);
    EXPECT_EQ(gauge.PercentDone(), g.procent) << g.min << ".." << g.max << " at " << g.progress;
  }
  TCGauge gauge;
  gauge.SetMaxValue(INT_MAX);
  gauge.SetProgress(INT_MAX - 1);
  gauge.AddProgress(INT_MAX);
  EXPECT_EQ(gauge.Progress(), INT_MAX);
  EXPECT_EQ(gauge.PercentText(), "100%");
}

TEST(GaugeVoortgang, StepsShowOnTheGaugeAndTheStopButtonEndsTheWork) {
  QWidget venster;
  TCGauge gauge(&venster);
  QLabel label(&venster);
  QPushButton stop(&venster);
  GaugeVoortgang voortgang(gauge, &label, &stop);
  Voortgang& engine = voortgang;

  engine.SetMax(1000000);
  engine.SetTekst("Personen laden: Jos\xE9");
  EXPECT_EQ(label.text(), QString::fromUtf8("Personen laden: Jos\xC3\xA9"));
  // The user presses stop while the work runs: the press arrives through the
  // event loop, which only the progress calls let in.
  QTimer::singleShot(0, &stop, [&] { stop.click(); });
  int stap = 0;
  for (; stap < 1000000; ++stap) {
    engine.SetPos(stap);
    if (engine.Gestopt()) break;
  }
  EXPECT_LT(stap, 1000000);
  EXPECT_EQ(gauge.Progress(), stap);
  EXPECT_TRUE(engine.Gestopt());
  voortgang.Herstel();
  EXPECT_FALSE(engine.Gestopt());
}

}  // namespace
