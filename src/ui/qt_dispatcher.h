// Hooks the engine's main-thread dispatcher (platform/dispatcher.h) into the
// Qt event loop: work posted from a worker wakes the loop, which then runs it.
// Create one on the main thread after the QApplication; it marks that thread
// as the main thread. Main-thread-only.
#pragma once

#include <QObject>
#include <atomic>
#include <memory>

class QtDispatcher : public QObject {
  Q_OBJECT

 public:
  explicit QtDispatcher(QObject* parent = nullptr);
  ~QtDispatcher() override;
  QtDispatcher(const QtDispatcher&) = delete;
  QtDispatcher& operator=(const QtDispatcher&) = delete;

 private:
  // One queued pump at a time, however many posts arrive before it runs.
  std::shared_ptr<std::atomic<bool>> pump_queued_;
};
