#include "ui/venster_voorgrond.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// On a dialog: the window to bring back when it goes, and how many windows
// had opened when it came.
constexpr char kTerugNaar[] = "helmrodTerugNaar";
constexpr char kGeopendBij[] = "helmrodGeopendBij";
// On a window: the window it was opened from, which comes back when it goes.
constexpr char kGeopendVanuit[] = "helmrodGeopendVanuit";

// Attempts to bring a window forward, this far apart: the window manager
// may map the window late, or hand the focus to a dialog's owner after our
// request.
constexpr int kPogingen = 6;
constexpr int kTussenMs = 60;

struct Staat {
  // The attempts of one bringing forward carry it; a newer one, and every
  // window or dialog that opens, raise it and so stop them.
  unsigned generatie = 0;
  // The window that belongs in front: the one the program brings forward,
  // else the one the user clicked in last.
  QPointer<QWidget> voorste;
  // The program brings voorste forward: its attempts run, or wait for the
  // dialogs that came over it to go.
  bool bezig = false;
  // Ordinary windows opened so far, and the last of them.
  unsigned geopend = 0;
  QPointer<QWidget> laatstGeopend;
};

Staat& DeStaat() {
  static Staat staat;
  return staat;
}

bool IsGewoonVenster(const QWidget* w) {
  return w->isWindow() && w->windowType() == Qt::Window &&
         !w->testAttribute(Qt::WA_ShowWithoutActivating) &&
         !w->testAttribute(Qt::WA_DontShowOnScreen);
}

// Dialogs, modal or not (a progress window): the window system hands the
// focus back as it likes when they go.
bool IsDialoog(const QWidget* w) {
  return w->isWindow() && (w->isModal() || w->windowType() == Qt::Dialog);
}

bool IsOp(const QWidget* w) { return w != nullptr && w->isVisible(); }

void Poging(const QPointer<QWidget>& p, unsigned generatie, int over, int wachtMs) {
  // Gone with the window.
  QTimer::singleShot(wachtMs, p.data(), [p, generatie, over] {
    Staat& s = DeStaat();
    if (generatie != s.generatie) return;  // a newer window has the front
    if (!IsOp(p)) {
      s.bezig = false;
      return;
    }
    // A modal dialog of another window brings it forward when it goes.
    const QWidget* modaal = QApplication::activeModalWidget();
    if (modaal != nullptr && modaal != p && !p->isAncestorOf(modaal)) return;
    if (!p->isActiveWindow()) {
      p->raise();
      p->activateWindow();
    }
    if (over > 1) {
      Poging(p, generatie, over - 1, kTussenMs);
    } else {
      s.bezig = false;
    }
  });
}

// Raised and activated once the window system has it (asked before the
// window is mapped, the request would go unseen), and again while it is not
// active a few times after: the window manager may hand the focus to the
// owner of a dialog that has just gone. Stops as soon as another window or
// dialog opens, or the user clicks in another window.
void NaarVoren(QWidget* venster) {
  Staat& s = DeStaat();
  s.voorste = venster;
  s.bezig = true;
  // Without a window manager (offscreen) nothing takes the focus back.
  Poging(QPointer<QWidget>(venster), ++s.generatie, ZonderVensterbeheer() ? 1 : kPogingen, 0);
}

// The window that a window or dialog which shows comes over: the window
// being brought forward, since the focus may still lie elsewhere; else the
// active one; when none is active (a dialog that just went), the one that
// was in front, else the window it belongs to.
QWidget* Onderliggend(QWidget* w) {
  Staat& s = DeStaat();
  QWidget* onder = s.bezig && IsOp(s.voorste) ? s.voorste.data() : nullptr;
  if (onder == nullptr) onder = QApplication::activeWindow();
  if (onder == w || !IsOp(onder)) onder = IsOp(s.voorste) ? s.voorste : nullptr;
  if (onder == w || onder == nullptr) {
    onder = w->parentWidget() != nullptr ? w->parentWidget()->window() : nullptr;
  }
  return onder;
}

void ZetVanuit(QWidget* w, QWidget* vanuit) {
  w->setProperty(kGeopendVanuit, QVariant::fromValue(QPointer<QWidget>(vanuit)));
}

}  // namespace

bool ZonderVensterbeheer() {
  static const bool zonder = QGuiApplication::platformName() == QLatin1String("offscreen") ||
                             QGuiApplication::platformName() == QLatin1String("minimal");
  return zonder;
}

void VensterNaarVoren(QWidget* venster) {
  if (venster == nullptr || !venster->isVisible()) return;
  if (venster->isMinimized()) venster->showNormal();
  venster->raise();
  venster->activateWindow();
  // A newer bringing forward: the attempts for the window a dialog came
  // over stop, and the window manager's hand-back to it is undone.
  NaarVoren(venster);
}

void VoorgrondBijEvent(QObject* ontvanger, const QEvent* event) {
  if (!ontvanger->isWidgetType()) return;
  auto* w = static_cast<QWidget*>(ontvanger);
  Staat& s = DeStaat();
  if (event->type() == QEvent::MouseButtonPress) {
    // The user goes to another window: that one is in front now.
    QWidget* venster = w->window();
    if (venster != s.voorste && IsGewoonVenster(venster)) {
      s.voorste = venster;
      s.bezig = false;
      ++s.generatie;
    }
    return;
  }
  if (!w->isWindow()) return;
  if (event->type() == QEvent::Show) {
    if (IsDialoog(w)) {
      if (!w->property(kTerugNaar).isValid()) {
        QWidget* eigenaar = Onderliggend(w);
        w->setProperty(kTerugNaar, QVariant::fromValue(QPointer<QWidget>(eigenaar)));
        w->setProperty(kGeopendBij, s.geopend);
        if (eigenaar != nullptr && eigenaar != w) s.voorste = eigenaar;
      }
      // In front now; when it goes, its window comes back.
      ++s.generatie;
      return;
    }
    if (!IsGewoonVenster(w)) return;
    ++s.geopend;
    s.laatstGeopend = w;
    // Opened while a modal dialog is up: that dialog brings it forward.
    if (QWidget* modaal = QApplication::activeModalWidget(); modaal != nullptr && modaal != w) {
      // It was opened from the window the dialog came over.
      if (!event->spontaneous())
        ZetVanuit(w, modaal->property(kTerugNaar).value<QPointer<QWidget>>());
      modaal->setProperty(kTerugNaar, QVariant::fromValue(QPointer<QWidget>(w)));
      s.voorste = w;
      s.bezig = true;
      ++s.generatie;
      return;
    }
    if (!event->spontaneous()) ZetVanuit(w, Onderliggend(w));
    NaarVoren(w);
    return;
  }
  // A window that goes from the front hands it back to the one it was
  // opened from; one minimised keeps that for when it is closed.
  if (event->type() == QEvent::Hide && IsGewoonVenster(w) && !IsDialoog(w) &&
      !event->spontaneous()) {
    const QPointer<QWidget> vanuit = w->property(kGeopendVanuit).value<QPointer<QWidget>>();
    w->setProperty(kGeopendVanuit, QVariant());
    if ((w == QApplication::activeWindow() || w == s.voorste) && IsOp(vanuit) && vanuit != w)
      NaarVoren(vanuit);
    return;
  }
  if (event->type() == QEvent::Hide && IsDialoog(w)) {
    const QVariant terug = w->property(kTerugNaar);
    const QVariant geopendBij = w->property(kGeopendBij);
    w->setProperty(kTerugNaar, QVariant());
    w->setProperty(kGeopendBij, QVariant());
    QPointer<QWidget> doel = terug.value<QPointer<QWidget>>();
    // A window opened while the dialog was up stays in front of the one
    // the dialog came over.
    if (geopendBij.isValid() && geopendBij.toUInt() != s.geopend && IsOp(s.laatstGeopend)) {
      doel = s.laatstGeopend;
    }
    if (doel && doel != w && doel->isVisible()) NaarVoren(doel);
  }
}
