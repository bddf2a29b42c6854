#include "ui/helmrod_application.h"

#include <QMessageBox>
#include <QWidget>
#include <exception>

#include "app/exception.h"
#include "app/log.h"
#include "platform/cp1252.h"
#include "ui/screen_helpers.h"
#include "ui/venster_voorgrond.h"

namespace {

QString& ProgrammaTitel() {
  static QString titel;
  return titel;
}

void Meld(const std::string& message) {
  WriteLog("[FOUT] " + message);
  HelmrodApplication::ShowException(message);
}

// Windows and dialogs in their normal state; menus, hints and the like go
// where they are put.
bool VrijTePlaatsen(const QWidget* w) {
  if (!w->isWindow() || w->testAttribute(Qt::WA_DontShowOnScreen)) return false;
  if (w->windowState() != Qt::WindowNoState) return false;
  // Placed against a window that is not up yet: the window system places it.
  if (w->parentWidget() != nullptr && !w->parentWidget()->window()->isVisible()) return false;
  const Qt::WindowType soort = w->windowType();
  return soort == Qt::Window || soort == Qt::Dialog || soort == Qt::Tool;
}

}  // namespace

HelmrodApplication::HelmrodApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool HelmrodApplication::notify(QObject* receiver, QEvent* event) {
  // Show the exception and let the loop go on, as if the handler had caught
  // it. Library exceptions (a decoder's std::out_of_range) count as well.
  try {
    VoorgrondBijEvent(receiver, event);
    // Once the window has placed itself and is shown: on the screen and off
    // the menu bars.
    if (event->type() == QEvent::ShowToParent && receiver->isWidgetType()) {
      const bool klaar = QApplication::notify(receiver, event);
      if (auto* w = static_cast<QWidget*>(receiver); VrijTePlaatsen(w)) HoudOpScherm(w);
      return klaar;
    }
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        receiver->isWidgetType()) {
      auto* w = static_cast<QWidget*>(receiver);
      if (w->isWindow() && WachtOpFrame(w)) {
        const bool klaar = QApplication::notify(receiver, event);
        HoudOpScherm(w);
        return klaar;
      }
    }
    return QApplication::notify(receiver, event);
  } catch (const Exception& e) {
    Meld(e.Message());
  } catch (const std::exception& e) {
    Meld(e.what());
  }
  return true;
}

void HelmrodApplication::ShowException(const std::string& message) {
  QMessageBox::critical(nullptr, ProgrammaTitel(),
                        QString::fromStdU16String(platform::Cp1252ToUtf16(message)));
}

void HelmrodApplication::SetProgramTitle(const QString& title) { ProgrammaTitel() = title; }
