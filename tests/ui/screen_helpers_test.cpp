#include "ui/screen_helpers.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace {

TEST(ScreenHelpers, ScreenSize) {
  const QSize size = GetScreenSize();
  EXPECT_GT(size.width(), 0);
  EXPECT_GT(size.height(), 0);
}

TEST(ScreenHelpers, CursorInsideAndOutsideTheWindow) {
  Punt point{-1, -1};
  EXPECT_FALSE(GetCursorPosInWindow(nullptr, point));

  QWidget window;
  window.setGeometry(100, 120, 300, 200);
  window.show();
  const QRect frame = window.frameGeometry();
  const int border = window.geometry().left() - frame.left();
  struct Case {
    QPoint cursor;
    bool inside;
  };
  const Case cases[] = {
      {frame.topLeft() + QPoint(10, 20), true},
      {frame.bottomRight(), true},
      {frame.topLeft() - QPoint(1, 0), false},
      {frame.bottomRight() + QPoint(0, 1), false},
  };
  for (const auto& c : cases) {
    QCursor::setPos(c.cursor);
    if (QCursor::pos() != c.cursor) GTEST_SKIP() << "this platform does not move the cursor";
    point = {-1, -1};
    EXPECT_EQ(GetCursorPosInWindow(&window, point), c.inside);
    if (c.inside) {
      EXPECT_EQ(point.x, c.cursor.x() - frame.left() - border);
      EXPECT_EQ(point.y, c.cursor.y() - frame.top() - border);
    }
  }
}

TEST(ScreenHelpers, LargeFontsForDirectEditsOnly) {
  QWidget form;
  auto* edit = new QLineEdit(&form);
  auto* memo = new QPlainTextEdit(&form);
  auto* panel = new QWidget(&form);
  auto* nested = new QLineEdit(panel);
  const QFont before = nested->font();

  GroteLettersToepassen(&form, false);
  EXPECT_EQ(edit->font(), before);

  GroteLettersToepassen(&form, true);
  const int target = qRound(14.0 * edit->logicalDpiY() / 72.0);
  EXPECT_LE(QFontMetrics(edit->font()).height(), target);
  EXPECT_NE(edit->font(), before);
  EXPECT_EQ(edit->height(), 16);
  EXPECT_EQ(memo->font(), edit->font());
  EXPECT_EQ(nested->font(), before);  // not owned directly by the form
}

}  // namespace
