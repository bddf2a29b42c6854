#include "ui/screen_helpers.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>

namespace {

// The largest pixel size whose line height stays within 14 points.
QFont GroteLetters(const QWidget* widget) {
  QFont font = widget->font();
  const int target = qRound(14.0 * widget->logicalDpiY() / 72.0);
  for (int pixels = target; pixels > 1; --pixels) {
    font.setPixelSize(pixels);
    if (QFontMetrics(font).height() <= target) break;
  }
  return font;
}

}  // namespace

QSize GetScreenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().size() : QSize(0, 0);
}

bool GetCursorPosInWindow(const QWidget* window, Punt& point) {
  if (window == nullptr) return false;
  const QRect frame = window->frameGeometry();
  const QPoint cursor = QCursor::pos();
  if (!PointInRect({cursor.x(), cursor.y()},
                   {frame.left(), frame.top(), frame.right(), frame.bottom()})) {
    return false;
  }
  // The sizing frame is as wide at the top as at the sides.
  const int border = window->geometry().left() - frame.left();
  point = {cursor.x() - frame.left() - border, cursor.y() - frame.top() - border};
  return true;
}

void GroteLettersToepassen(QObject* component, bool on) {
  if (!on || component == nullptr) return;
  for (QObject* child : component->children()) {
    if (auto* edit = qobject_cast<QLineEdit*>(child)) {
      edit->setFont(GroteLetters(edit));
      edit->setFixedHeight(16);
    } else if (auto* memo = qobject_cast<QTextEdit*>(child)) {
      memo->setFont(GroteLetters(memo));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(child)) {
      plain->setFont(GroteLetters(plain));
    }
  }
}
