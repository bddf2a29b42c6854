/*
 * Exercises the placing and shrinking of tool windows, the conversion of a cursor position to
 * window coordinates, and the enlarged font for edit fields. Real widgets are shown first, because
 * menu bar and frame positions on the screen are only settled then. The placement tests share one
 * pattern: take the menu bar's rectangle, let PlaatsVenster place a window, then compare the
 * window's frame with the menu and the screen.
 */
#include "ui/screen_helpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWidget>

namespace {

// Where an opening window lands: remembered, else centred on its owner, and
// never over a main window's menu bar or a modal dialog.
TEST(ScreenHelpers, PlaatsVensterKeepsMenuAndModalDialogFree) {
  QMainWindow hoofd;
  hoofd.menuBar()->addMenu(QStringLiteral("Bestand"));
  hoofd.setGeometry(0, 0, 700, 500);
  hoofd.show();
  // Converted to screen coordinates, since frameGeometry() of the placed window is on the screen
  // while the menu bar's own position is relative to its parent.
  const QRect menu(hoofd.menuBar()->mapToGlobal(QPoint(0, 0)), hoofd.menuBar()->size());
  ASSERT_GT(menu.height(), 0);
  struct Geval {
    const char* naam;
    QRect onthouden;
    bool modaal;
    QPoint verwacht;  // (-1, -1): centred on the main window
  };
  // QRect::bottom() is the last row inside, so bottom() + 1 is the first free one: a menu on rows
  // 0 to 21 pushes the window to y 22, and x stays 30. The QPoint() of the modal case is never
  // compared.
  const Geval gevallen[] = {
      {"remembered on the screen", QRect(30, 200, 200, 100), false, QPoint(30, 200)},
      {"remembered off every screen", QRect(9000, 9000, 200, 100), false, QPoint(-1, -1)},
      {"nothing remembered", QRect(), false, QPoint(-1, -1)},
      {"remembered over the menu", QRect(30, 0, 200, 100), false, QPoint(30, menu.bottom() + 1)},
      {"centred over a modal dialog", QRect(), true, QPoint()},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    QDialog dialoog(&hoofd);
    if (g.modaal) {
      dialoog.setModal(true);
      // Covers x 200 to 499 and y 150 to 349, around the main window's middle, so a centred window
      // of 200 by 100 would land on it.
      dialoog.setGeometry(200, 150, 300, 200);
      dialoog.show();
      QApplication::processEvents();
      ASSERT_EQ(QApplication::activeModalWidget(), &dialoog);
    }
    QWidget venster(nullptr, Qt::Tool);
    venster.resize(200, 100);
    PlaatsVenster(&venster, &hoofd, g.onthouden);
    venster.show();
    const QRect r = venster.frameGeometry();
    EXPECT_EQ(venster.size(), QSize(200, 100));
    EXPECT_FALSE(r.intersects(menu));
    if (g.modaal) {
      // Only the absence of overlap is required here; which side of the dialog is chosen stays
      // open.
      EXPECT_FALSE(r.intersects(dialoog.frameGeometry()));
    } else if (g.verwacht == QPoint(-1, -1)) {
      EXPECT_EQ(r.center(), hoofd.frameGeometry().center());
    } else {
      EXPECT_EQ(r.topLeft(), g.verwacht);
    }
  }
}

// A window with no free place of its size: below the menu bar it would
// cover, shortened to the screen; wider or taller than the screen: shrunk to
// it, frame included.
TEST(ScreenHelpers, PlaatsVensterShrinksWhatTheScreenCannotHold) {
  QMainWindow hoofd;
  hoofd.menuBar()->addMenu(QStringLiteral("Bestand"));
  const QRect scherm = QGuiApplication::primaryScreen()->availableGeometry();
  hoofd.setGeometry(scherm.adjusted(10, 30, -10, -10));
  hoofd.show();
  QApplication::processEvents();
  const QRect menu(hoofd.menuBar()->mapToGlobal(QPoint(0, 0)), hoofd.menuBar()->size());
  ASSERT_GT(menu.height(), 0);
  // On a screen 600 high with the menu down to row 52, the first window is 580 tall: moved to row
  // 53 it would end at row 632, so it must lose height as well.
  const QRect gevallen[] = {
      {20, 0, 300, scherm.height() - 20},          // over the menu, too tall to go below it
      {-50, -40, scherm.width() + 100, 200},       // wider than the screen
      {0, 0, scherm.width(), scherm.height() * 2},  // larger every way
  };
  for (const QRect& onthouden : gevallen) {
    SCOPED_TRACE(onthouden.height());
    QWidget venster(nullptr, Qt::Tool);
    PlaatsVenster(&venster, &hoofd, onthouden);
    venster.show();
    QApplication::processEvents();
    const QRect r = venster.frameGeometry();
    // Tests the frame, not the client area: a window whose contents fit but whose title bar or
    // border sticks out fails.
    EXPECT_TRUE(scherm.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x"
                                    << r.height();
    EXPECT_FALSE(r.intersects(menu)) << "top " << r.top() << ", menu to " << menu.bottom();
  }
}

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
  // The left border's width is taken off both x and y, so y still includes the title bar. Without
  // a frame the border is 0, and a cursor at (110, 140) gives (10, 20).
  const int border = window.geometry().left() - frame.left();
  struct Case {
    QPoint cursor;
    bool inside;
  };
  // bottomRight() is the last pixel inside the frame, so it counts as inside and one row lower
  // does not.
  const Case cases[] = {
      {frame.topLeft() + QPoint(10, 20), true},
      {frame.bottomRight(), true},
      {frame.topLeft() - QPoint(1, 0), false},
      {frame.bottomRight() + QPoint(0, 1), false},
  };
  for (const auto& c : cases) {
    QCursor::setPos(c.cursor);
    // Without this check, a platform that ignores setPos would fail the cases for a reason
    // unrelated to the function.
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
  // 14 points in pixels: at 96 dpi, 14 * 96 / 72 = 18.67, rounded to 19. The font's full line
  // height must stay within it.
  const int target = qRound(14.0 * edit->logicalDpiY() / 72.0);
  EXPECT_LE(QFontMetrics(edit->font()).height(), target);
  EXPECT_NE(edit->font(), before);
  EXPECT_EQ(edit->height(), 16);
  EXPECT_EQ(memo->font(), edit->font());
  EXPECT_EQ(nested->font(), before);  // not owned directly by the form
}

}  // namespace
