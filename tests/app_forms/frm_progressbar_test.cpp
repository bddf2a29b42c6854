// The shared progress window, driven as long operations use it.
#include "app/forms/frm_progressbar.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "ui/gauge.h"
#include "ui/gauge_voortgang.h"

namespace {

// The caller holds only the Voortgang reference, yet its calls reach both gauge and label.
// Position 3 of 4 is the last one set, and SetTekst replaces the "Personen" put on the label
// directly.
TEST(FrmProgressbarTest, FollowsItsUser) {
  TfrmProgressbar venster;
  venster.setWindowTitle(QStringLiteral("Controle"));
  venster.Label->setText(QStringLiteral("Personen"));
  Voortgang& v = venster.Voortgang();
  v.SetMax(4);
  v.SetPos(0);
  venster.show();
  for (int stap = 1; stap <= 3; ++stap) v.SetPos(stap);
  v.SetTekst("Relaties");
  EXPECT_EQ(venster.pbTotaal->MaxValue(), 4);
  EXPECT_EQ(venster.pbTotaal->Progress(), 3);
  EXPECT_EQ(venster.Label->text(), QStringLiteral("Relaties"));
}

}  // namespace
