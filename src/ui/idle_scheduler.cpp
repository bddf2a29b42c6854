#include "ui/idle_scheduler.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <exception>

#include "app/log.h"

IdleScheduler& IdleScheduler::Instance() {
  static QPointer<IdleScheduler> instance;
  if (!instance) instance = new IdleScheduler();
  return *instance;
}

IdleScheduler::IdleScheduler() : QObject(QCoreApplication::instance()) {
  // A zero timer fires once the events waiting now have been handled.
  timer_.setSingleShot(true);
  timer_.setInterval(0);
  connect(&timer_, &QTimer::timeout, this, &IdleScheduler::Run);
  QCoreApplication::instance()->installEventFilter(this);
}

void IdleScheduler::Install(QObject* owner, Handler handler) {
  QObject::disconnect(owner_destroyed_);
  owner_ = owner;
  handler_ = std::move(handler);
  if (owner)
    owner_destroyed_ = connect(owner, &QObject::destroyed, this, [this, owner] { Remove(owner); });
  if (handler_) timer_.start();
}

void IdleScheduler::Remove(QObject* owner) {
  if (owner_ != owner) return;
  Clear();
}

void IdleScheduler::Clear() {
  QObject::disconnect(owner_destroyed_);
  owner_ = nullptr;
  handler_ = nullptr;
  timer_.stop();
}

bool IdleScheduler::eventFilter(QObject* watched, QEvent* event) {
  if (!handler_ || running_ || timer_.isActive()) return false;
  switch (event->type()) {
    // Drawing follows from other events; counting it would make a handler
    // that repaints run for ever.
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::LayoutRequest:
      return false;
    case QEvent::Timer:
      if (watched == &timer_) return false;
      break;
    default:
      break;
  }
  timer_.start();
  return false;
}

void IdleScheduler::Run() {
  if (!handler_ || running_) return;
  running_ = true;
  bool opnieuw = false;
  // Keep the handler alive while it runs: it may install another one.
  const Handler handler = handler_;
  try {
    opnieuw = handler();
  } catch (const std::exception& fout) {
    WriteLog(std::string("IdleHandler: [FOUT] ") + fout.what());
  }
  running_ = false;
  if (opnieuw && handler_) timer_.start();
}
