#include "ui/qt_dispatcher.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtGlobal>
#include <exception>

#include "platform/cp1252.h"
#include "platform/dispatcher.h"

namespace {

void QueuePump(const std::shared_ptr<std::atomic<bool>>& queued) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || queued->exchange(true)) return;
  // Runs on the application object's (main) thread; no QtDispatcher is
  // captured, so a post racing with its destruction is harmless.
  QMetaObject::invokeMethod(
      app,
      [queued] {
        queued->store(false);
        // An exception must not cross the event loop; posted work handles its
        // own errors, so this only guards against a fault in it.
        try {
          platform::PumpMainThread();
        } catch (const std::exception& e) {
          qWarning("Fout in werk voor de hoofdthread: %s",
                   platform::Cp1252ToUtf8(e.what()).c_str());
        } catch (...) {
          qWarning("Onbekende fout in werk voor de hoofdthread");
        }
        if (platform::MainThreadWorkPending()) QueuePump(queued);
      },
      Qt::QueuedConnection);
}

}  // namespace

QtDispatcher::QtDispatcher(QObject* parent)
    : QObject(parent), pump_queued_(std::make_shared<std::atomic<bool>>(false)) {
  platform::SetMainThread();
  auto queued = pump_queued_;
  platform::SetMainThreadWakeHandler([queued] { QueuePump(queued); });
  // Work posted before the loop was hooked in.
  if (platform::MainThreadWorkPending()) QueuePump(queued);
}

QtDispatcher::~QtDispatcher() { platform::SetMainThreadWakeHandler({}); }
