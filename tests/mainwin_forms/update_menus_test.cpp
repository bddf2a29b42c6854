#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>

#include "mainwin/forms/frm_persoon.h"
#include "ui/idle_scheduler.h"

namespace {

// The window's control of that name; made when the window has none yet.
template <typename T>
T* Control(TFrmPersoon& venster, const char* naam) {
  if (T* c = venster.findChild<T*>(QString::fromLatin1(naam))) return c;
  T* c = nullptr;
  if constexpr (std::is_same_v<T, QAction>) {
    c = new QAction(&venster);
  } else {
    c = new T(&venster);
  }
  c->setObjectName(QString::fromLatin1(naam));
  return c;
}

// With no tree the window shows its empty panel, switches off what needs a
// tree, empties the person's status panels and stops its idle work.
TEST(UpdateMenusTest, NoTreeAppliedToTheWindow) {
  TFrmPersoon venster;
  QWidget* leeg = Control<QWidget>(venster, "PnlInvisible");
  QWidget* links = Control<QWidget>(venster, "PnlLinks");
  QAction* vader = Control<QAction>(venster, "ButGotoVader");
  leeg->hide();
  links->show();
  vader->setEnabled(true);
  auto* paneel = new QLabel(QStringLiteral("Toegevoegd"), venster.statusBar());
  paneel->setProperty("paneel", 1);
  auto* ander = new QLabel(QStringLiteral("blijft"), venster.statusBar());
  ander->setProperty("paneel", 5);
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
