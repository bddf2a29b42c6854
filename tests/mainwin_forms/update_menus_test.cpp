#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>

#include "mainwin/forms/frm_persoon.h"
#include "ui/idle_scheduler.h"

namespace {

// With no tree the window shows its empty panel, switches off what needs a
// tree, empties the person's status panels and stops its idle work.
TEST(UpdateMenusTest, NoTreeAppliedToTheWindow) {
  TFrmPersoon venster;
  QWidget* leeg = venster.findChild<QWidget*>(QStringLiteral("PnlInvisible"));
  QWidget* links = venster.findChild<QWidget*>(QStringLiteral("PnlLinks"));
  QAction* vader = venster.Actie(QStringLiteral("ActGotoVader"));
  ASSERT_TRUE(leeg && links && vader);
  leeg->hide();
  links->show();
  vader->setEnabled(true);
  QLabel* paneel = venster.StatusPanel(1);
  QLabel* ander = venster.StatusPanel(5);
  ASSERT_TRUE(paneel && ander);
  paneel->setText(QStringLiteral("Toegevoegd"));
  ander->setText(QStringLiteral("blijft"));
  IdleScheduler::Instance().Install(&venster, [] { return false; });

  venster.UpdateMenus();

  EXPECT_FALSE(leeg->isHidden());
  EXPECT_TRUE(links->isHidden());
  EXPECT_FALSE(vader->isEnabled());
  EXPECT_EQ(paneel->text(), QString());
  EXPECT_EQ(ander->text(), QStringLiteral("blijft"));
  EXPECT_NE(IdleScheduler::Instance().Owner(), &venster);
}

}  // namespace
