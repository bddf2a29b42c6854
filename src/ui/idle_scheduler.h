// Work run when the event loop has nothing else to do, in place of the
// application's idle handler: after the events that arrived have been handled,
// the installed handler runs once; when it asks to be called again it runs
// again at once (while no other events wait), otherwise it waits for the next
// event. One handler is installed at a time: a window that becomes active
// installs its own, and removing only takes out the handler of the window
// that asks. Main-thread-only.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class IdleScheduler : public QObject {
  Q_OBJECT

 public:
  // Returns true to be called again at once.
  using Handler = std::function<bool()>;

  // The one scheduler of the application, created on first use.
  static IdleScheduler& Instance();

  // Makes handler the idle handler, owned by owner (a window); it is removed
  // when the owner is destroyed.
  void Install(QObject* owner, Handler handler);
  // Removes the handler when owner's is the one installed.
  void Remove(QObject* owner);
  void Clear();
  QObject* Owner() const { return owner_; }
  bool HasHandler() const { return static_cast<bool>(handler_); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  IdleScheduler();
  void Run();

  QObject* owner_ = nullptr;  // compared only; cleared when it is destroyed
  QMetaObject::Connection owner_destroyed_;
  Handler handler_;
  QTimer timer_;
  bool running_ = false;
};
