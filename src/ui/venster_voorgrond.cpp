#include "ui/venster_voorgrond.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// On a modal dialog: the window to bring back when it goes.
constexpr char kTerugNaar[] = "helmrodTerugNaar";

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

// Raised and activated once the window system has it: asked before the
// window is mapped, the request would go unseen. After a dialog went it is
// asked again a few times while the window is not active: the window
// manager may hand the focus to the dialog's owner after the request.
void NaarVoren(QWidget* venster, int pogingen, int wachtMs = 0) {
  QPointer<QWidget> p(venster);
  QTimer::singleShot(wachtMs, venster, [p, pogingen] {
    if (!p || !p->isVisible() || p->isActiveWindow()) return;
    const QWidget* modaal = QApplication::activeModalWidget();
    // The dialog brings it forward when it goes.
    if (modaal != nullptr && modaal != p && !p->isAncestorOf(modaal)) return;
    p->raise();
    p->activateWindow();
    if (pogingen > 1) NaarVoren(p, pogingen - 1, 60);
  });
}

}  // namespace

void VoorgrondBijEvent(QObject* ontvanger, const QEvent* event) {
  if (!ontvanger->isWidgetType()) return;
  auto* w = static_cast<QWidget*>(ontvanger);
  if (!w->isWindow()) return;
  if (event->type() == QEvent::Show) {
    if (IsDialoog(w)) {
      if (!w->property(kTerugNaar).isValid()) {
        // The window it came over; when none is up any more (a dialog
        // that just went), the window it belongs to.
        QWidget* eigenaar = QApplication::activeWindow();
        if (eigenaar == nullptr || eigenaar == w || !eigenaar->isVisible()) {
          eigenaar = w->parentWidget() != nullptr ? w->parentWidget()->window() : nullptr;
        }
        w->setProperty(kTerugNaar, QVariant::fromValue(QPointer<QWidget>(eigenaar)));
      }
      return;
    }
    if (!IsGewoonVenster(w)) return;
    // Opened while a modal dialog is up: that dialog brings it forward.
    if (QWidget* modaal = QApplication::activeModalWidget(); modaal != nullptr && modaal != w) {
      modaal->setProperty(kTerugNaar, QVariant::fromValue(QPointer<QWidget>(w)));
      return;
    }
    NaarVoren(w, 1);
    return;
  }
  if (event->type() == QEvent::Hide && IsDialoog(w)) {
    const QVariant terug = w->property(kTerugNaar);
    w->setProperty(kTerugNaar, QVariant());
    QPointer<QWidget> doel = terug.value<QPointer<QWidget>>();
    if (doel && doel != w && doel->isVisible()) NaarVoren(doel, 5);
  }
}
