/*
 * Hands work from other threads to the main thread through one queue under one mutex.
 * PostToMainThread appends a task and signals both a waiting pump and the wake handler;
 * PumpMainThread takes tasks from the front and runs them with the mutex released. Synchronize is
 * built on the same post and blocks until its task reports back.
 */
#include "platform/dispatcher.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

namespace {

struct Queue {
  std::mutex mutex;
  std::condition_variable posted;
  std::deque<std::function<void()>> tasks;
  std::function<void()> wake;
  std::thread::id main_thread = std::this_thread::get_id();
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

// Taken during static initialisation, which runs on the process's first thread.
[[maybe_unused]] const bool g_main_marked = (TheQueue(), true);

// The handshake of one Synchronize call.
struct SyncCall {
  std::mutex mutex;
  std::condition_variable done_cv;
  bool done = false;
  std::exception_ptr error;
};

}  // namespace

void SetMainThread() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.main_thread = std::this_thread::get_id();
}

bool IsMainThread() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  return q.main_thread == std::this_thread::get_id();
}

void PostToMainThread(std::function<void()> fn) {
  Queue& q = TheQueue();
  // Copied under the lock but called after it, so the handler may use this queue without
  // deadlocking on the mutex.
  std::function<void()> wake;
  {
    std::lock_guard lock(q.mutex);
    q.tasks.push_back(std::move(fn));
    wake = q.wake;
  }
  q.posted.notify_all();
  if (wake) wake();
}

void Synchronize(const std::function<void()>& fn) {
  if (IsMainThread()) {
    fn();
    return;
  }
  // Shared, because the waiting caller can return as soon as done is set, while the main thread is
  // still about to notify. fn can go by reference, since the caller waits until it has run.
  auto call = std::make_shared<SyncCall>();
  PostToMainThread([call, &fn] {
    try {
      fn();
    } catch (...) {
      call->error = std::current_exception();
    }
    {
      std::lock_guard lock(call->mutex);
      call->done = true;
    }
    call->done_cv.notify_all();
  });
  std::unique_lock lock(call->mutex);
  call->done_cv.wait(lock, [&] { return call->done; });
  if (call->error) std::rethrow_exception(call->error);
}

int PumpMainThread() {
  Queue& q = TheQueue();
  size_t budget;
  {
    std::lock_guard lock(q.mutex);
    budget = q.tasks.size();
  }
  int ran = 0;
  // One task at a time, so that a nested pump keeps the posting order.
  for (; budget > 0; --budget) {
    std::function<void()> task;
    {
      std::lock_guard lock(q.mutex);
      if (q.tasks.empty()) break;
      task = std::move(q.tasks.front());
      q.tasks.pop_front();
    }
    // An exception from a posted task leaves the pump here; the tasks behind it stay queued.
    task();
    ++ran;
  }
  return ran;
}

int WaitAndPumpMainThread(std::chrono::milliseconds timeout) {
  Queue& q = TheQueue();
  {
    std::unique_lock lock(q.mutex);
    // A timeout is no error: the pump then finds nothing and returns 0.
    q.posted.wait_for(lock, timeout, [&] { return !q.tasks.empty(); });
  }
  return PumpMainThread();
}

void SetMainThreadWakeHandler(std::function<void()> wake) {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.wake = std::move(wake);
}

bool MainThreadWorkPending() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  return !q.tasks.empty();
}

}  // namespace platform
