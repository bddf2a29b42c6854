#include "ui/screen_helpers.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace {

// Set on a window whose remembered size was fitted before it had a frame.
constexpr char kKrimpBijTonen[] = "helmrodKrimpBijTonen";
// Set on a shown window that is kept on the screen once it has its frame.
constexpr char kPassenNaFrame[] = "helmrodPassenNaFrame";
// Set on a window centred on its owner before the owner had its place: it is
// centred again on the owner's real frame.
constexpr char kMiddenNaFrame[] = "helmrodMiddenNaFrame";
// How long a window may wait for the window system to frame it, and its
// owner; a busy machine may take many seconds.
constexpr int kFrameWachtMs = 60000;
// How long a window waits for its owner's place before it goes by its own.
constexpr int kEigenaarWachtMs = 8000;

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

QRect SchermVlak(const QRect& r) {
  const QScreen* scherm = QGuiApplication::screenAt(r.center());
  if (scherm == nullptr) scherm = QGuiApplication::primaryScreen();
  return scherm != nullptr ? scherm->availableGeometry() : QRect();
}

// Moved onto the screen's free area, its top left corner first; shrunk to
// it when larger and `krimp`.
QRect BinnenScherm(QRect r, bool krimp = true) {
  const QRect scherm = SchermVlak(r);
  if (scherm.isEmpty()) return r;
  if (krimp) {
    r.setWidth(std::min(r.width(), scherm.width()));
    r.setHeight(std::min(r.height(), scherm.height()));
  }
  if (r.right() > scherm.right()) r.moveRight(scherm.right());
  if (r.bottom() > scherm.bottom()) r.moveBottom(scherm.bottom());
  if (r.left() < scherm.left()) r.moveLeft(scherm.left());
  if (r.top() < scherm.top()) r.moveTop(scherm.top());
  return r;
}

// The window with its frame. Where the widget's copy of the frame is still
// none, the window system's own word on it: that copy is only brought up to
// date by a move, and a window manager that frames a window where it asked
// to be moves nothing.
QRect Frame(const QWidget* w) {
  const QRect frame = w->frameGeometry();
  if (frame != w->geometry() || !w->isWindow() || !w->isVisible() || w->windowHandle() == nullptr)
    return frame;
  return w->geometry().marginsAdded(w->windowHandle()->frameMargins());
}

bool FrameBekend(const QWidget* w) {
  return w != nullptr && w->isVisible() && Frame(w) != w->geometry();
}

// Framed and placed: an X11 window manager tells the frame before it maps
// the window, and may still move it when it does.
bool Geplaatst(const QWidget* w) {
  if (!FrameBekend(w)) return false;
  return w->windowHandle() == nullptr || w->windowHandle()->isExposed() ||
         QGuiApplication::platformName() != QLatin1String("xcb");
}

// The window a window is centred on: the window of its parent.
QWidget* Eigenaar(const QWidget* venster) {
  return venster->parentWidget() != nullptr ? venster->parentWidget()->window() : nullptr;
}

// The owner has its frame and its place; what is placed against it can go by it.
bool EigenaarStaat(const QWidget* eigenaar) {
  return eigenaar == nullptr || !eigenaar->isVisible() ||
         eigenaar->windowFlags().testFlag(Qt::FramelessWindowHint) ||
         (FrameBekend(eigenaar) && !WachtOpFrame(eigenaar));
}

// The frame around a window's client area. Until the window system has
// framed it, a framed window of the program is the best guess.
QMargins Rand(const QWidget* venster, const QWidget* eigenaar) {
  const QWidget* bron = venster;
  if (!FrameBekend(venster)) {
    if (FrameBekend(eigenaar)) {
      bron = eigenaar;
    } else {
      // One of its kind, else any.
      for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (!FrameBekend(w)) continue;
        if (bron == venster || w->windowType() == venster->windowType()) bron = w;
      }
    }
    if (bron == venster && !venster->windowFlags().testFlag(Qt::FramelessWindowHint)) {
      // Nothing framed yet to go by: a caption and a thin border.
      const int titel = venster->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, venster);
      return {4, titel + 4, 4, 4};
    }
  }
  const QRect frame = Frame(bron);
  const QRect binnen = bron->geometry();
  return {binnen.left() - frame.left(), binnen.top() - frame.top(), frame.right() - binnen.right(),
          frame.bottom() - binnen.bottom()};
}

// Gives the window the frame r. A window whose own copy of its frame is
// still none (no frame yet, or one the window system gave it without a
// move) would take a plain move for its client area, and so stand higher
// by its caption: the frame's place goes to the window system.
void ZetFrame(QWidget* venster, const QRect& r, const QMargins& rand) {
  venster->resize(r.size().shrunkBy(rand));
  const bool eigenFrame = venster->frameGeometry() != venster->geometry();
  venster->move(r.topLeft());
  if (venster->windowHandle() != nullptr && !eigenFrame) {
    venster->windowHandle()->setFramePosition(r.topLeft());
  }
}

bool OpEenScherm(const QRect& r) {
  for (const QScreen* scherm : QGuiApplication::screens()) {
    const QRect deel = scherm->availableGeometry().intersected(r);
    // Enough of the caption to take hold of.
    if (deel.width() >= 40 && deel.height() >= 20) return true;
  }
  return false;
}

// The menu bars of the main windows, each with the caption above it.
std::vector<QRect> Menubalken(const QWidget* venster) {
  std::vector<QRect> vrij;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* hoofd = qobject_cast<QMainWindow*>(w);
    if (hoofd == nullptr || hoofd == venster || !hoofd->isVisible()) continue;
    const QWidget* menu = hoofd->menuWidget();
    if (menu == nullptr || !menu->isVisible()) continue;
    // From the top of the frame, the caption included, down to the menu's end.
    QRect r(menu->mapToGlobal(QPoint(0, 0)), menu->size());
    const QRect frame = Frame(hoofd);
    r.setTop(frame.top());
    r.setLeft(frame.left());
    r.setRight(frame.right());
    vrij.push_back(r);
  }
  return vrij;
}

// True when the window owns w, directly or through other windows.
bool Bezit(const QWidget* venster, const QWidget* w) {
  for (w = Eigenaar(w); w != nullptr; w = Eigenaar(w)) {
    if (w == venster) return true;
  }
  return false;
}

// What an opening window must leave uncovered; a dialog of its own may lie
// over it.
std::vector<QRect> Vrij(const QWidget* venster) {
  std::vector<QRect> vrij = Menubalken(venster);
  const QWidget* modaal = QApplication::activeModalWidget();
  if (modaal != nullptr && modaal != venster && modaal->isVisible() &&
      !modaal->isAncestorOf(venster) && !Bezit(venster, modaal)) {
    vrij.push_back(Frame(modaal));
  }
  return vrij;
}

bool Raakt(const QRect& r, const std::vector<QRect>& vrij) {
  for (const QRect& v : vrij) {
    if (r.intersects(v)) return true;
  }
  return false;
}

// Below the menu bar it covers, shortened to the screen's bottom when needed
// and `krimp`.
QRect OnderMenu(QRect r, const std::vector<QRect>& menus, bool krimp = true) {
  for (const QRect& m : menus) {
    if (!r.intersects(m)) continue;
    r.moveTop(m.bottom() + 1);
    const QRect scherm = SchermVlak(r);
    if (krimp && !scherm.isEmpty() && r.bottom() > scherm.bottom()) r.setBottom(scherm.bottom());
  }
  return r;
}

// Ready to be judged: framed and placed, and so is the owner it is to be
// centred on.
bool TeBeoordelen(const QWidget* venster) {
  if (venster->windowFlags().testFlag(Qt::FramelessWindowHint)) return true;
  if (!Geplaatst(venster)) return false;
  return !venster->property(kMiddenNaFrame).toBool() || EigenaarStaat(Eigenaar(venster));
}

// Judges the window again as soon as it can be, until the deadline; the
// owner is waited for until its own, shorter one.
void KijkNaFrame(QWidget* venster, QDeadlineTimer tot, QDeadlineTimer eigenaarTot) {
  QPointer<QWidget> p(venster);
  QTimer::singleShot(25, venster, [p, tot, eigenaarTot] {
    if (!p || !WachtOpFrame(p)) return;
    if (!p->isVisible()) {
      // Judged afresh when it shows again.
      p->setProperty(kPassenNaFrame, QVariant());
      p->setProperty(kMiddenNaFrame, QVariant());
      return;
    }
    if (eigenaarTot.hasExpired()) p->setProperty(kMiddenNaFrame, QVariant());
    if (TeBeoordelen(p)) {
      HoudOpScherm(p);
    } else if (!tot.hasExpired()) {
      KijkNaFrame(p, tot, eigenaarTot);
    }
  });
}

}  // namespace

void PlaatsVenster(QWidget* venster, const QWidget* eigenaar, const QRect& onthouden) {
  if (venster == nullptr) return;
  if (eigenaar == nullptr) eigenaar = QApplication::activeWindow();
  if (eigenaar != nullptr) eigenaar = eigenaar->window();
  if (eigenaar == venster) eigenaar = nullptr;
  const QMargins rand = Rand(venster, eigenaar);
  QSize maat = onthouden.isValid() ? onthouden.size() : venster->size();
  QRect r(QPoint(0, 0), maat.grownBy(rand));
  if (onthouden.isValid() && OpEenScherm(onthouden)) {
    r.moveTopLeft(onthouden.topLeft());
  } else {
    const QRect midden = eigenaar != nullptr && eigenaar->isVisible()
                             ? Frame(eigenaar)
                             : SchermVlak(QRect(QCursor::pos(), QSize(1, 1)));
    r.moveCenter(midden.center());
    // The owner's place is not known yet: centred again once it is.
    if (eigenaar != nullptr && eigenaar == Eigenaar(venster) && !EigenaarStaat(eigenaar)) {
      venster->setProperty(kMiddenNaFrame, true);
    }
  }
  r = BinnenScherm(r);
  const std::vector<QRect> vrij = Vrij(venster);
  if (Raakt(r, vrij)) {
    // Below, right of, left of or above what it covered, the first that is free.
    const QRect scherm = SchermVlak(r);
    for (const QRect& v : vrij) {
      if (!r.intersects(v)) continue;
      const QRect kandidaten[] = {
          r.translated(0, v.bottom() + 1 - r.top()), r.translated(v.right() + 1 - r.left(), 0),
          r.translated(v.left() - 1 - r.right(), 0), r.translated(0, v.top() - 1 - r.bottom())};
      for (const QRect& k : kandidaten) {
        if ((scherm.isEmpty() || scherm.contains(k)) && !Raakt(k, vrij)) {
          r = k;
          break;
        }
      }
      if (!Raakt(r, vrij)) break;
    }
    // No free place of its size: the menu bars stay free all the same.
    r = OnderMenu(r, Menubalken(venster));
  }
  ZetFrame(venster, r, rand);
}

void ZetOpScherm(QWidget* venster, const QRect& plaats) {
  if (venster == nullptr) return;
  const QMargins rand = Rand(venster, venster->parentWidget());
  // Fitted again with its real frame once it is shown.
  if (!FrameBekend(venster)) venster->setProperty(kKrimpBijTonen, true);
  const QRect r(plaats.topLeft(), plaats.size().grownBy(rand));
  ZetFrame(venster, OnderMenu(BinnenScherm(r), Menubalken(venster)), rand);
}

void HoudOpScherm(QWidget* venster) {
  if (venster == nullptr || !venster->isWindow()) return;
  if (!TeBeoordelen(venster)) {
    // The window system frames it later (X11 after the first show): judged
    // then, by its real frame, on its next move or resize, or else once the
    // frame is known, since a window framed in place does not move.
    if (!WachtOpFrame(venster)) {
      venster->setProperty(kPassenNaFrame, true);
      // A dialog that the toolkit centred on an owner that has no place
      // yet is centred on the owner's real frame once both have theirs.
      QWidget* eigenaar = Eigenaar(venster);
      if (qobject_cast<QDialog*>(venster) != nullptr && !venster->testAttribute(Qt::WA_Moved) &&
          eigenaar != nullptr && !EigenaarStaat(eigenaar)) {
        venster->setProperty(kMiddenNaFrame, true);
      }
      KijkNaFrame(venster, QDeadlineTimer(kFrameWachtMs), QDeadlineTimer(kEigenaarWachtMs));
    }
    return;
  }
  venster->setProperty(kPassenNaFrame, QVariant());
  if (venster->property(kMiddenNaFrame).toBool()) {
    venster->setProperty(kMiddenNaFrame, QVariant());
    PlaatsVenster(venster, Eigenaar(venster));
    return;
  }
  const QMargins rand = Rand(venster, venster->parentWidget());
  const QRect nu = Frame(venster);
  // Only moved: its size is the window's own choice, and shrinking it would
  // cut what it shows; a remembered size was fitted with a guessed frame.
  const bool krimp = venster->property(kKrimpBijTonen).toBool();
  if (krimp) venster->setProperty(kKrimpBijTonen, QVariant());
  const QRect r = OnderMenu(BinnenScherm(nu, krimp), Menubalken(venster), krimp);
  if (r != nu) ZetFrame(venster, r, rand);
}

QRect VensterFrame(const QWidget* venster) { return Frame(venster); }

bool RaaktMenubalk(const QWidget* venster) {
  return venster != nullptr && Raakt(Frame(venster), Menubalken(venster));
}

bool WachtOpFrame(const QWidget* venster) {
  return venster != nullptr && venster->property(kPassenNaFrame).toBool();
}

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
