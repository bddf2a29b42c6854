#include "platform/thread.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <vector>

#include "platform/dispatcher.h"

namespace platform {

uint32_t CurrentThreadId() { return static_cast<uint32_t>(::gettid()); }

size_t DelenVooraf::Helpers() {
  return std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 4) - 1;
}

DelenVooraf::DelenVooraf(size_t aantal, size_t deel, size_t helpers, Werk werk)
    : deel_(std::max<size_t>(1, deel)),
      delen_((aantal + deel_ - 1) / deel_),
      werk_(std::move(werk)) {
  for (std::atomic<size_t>& k : klaar_) k.store(0, std::memory_order_relaxed);
  for (size_t h = 0; h < std::min(helpers, delen_); ++h) {
    try {
      helpers_.emplace_back([this] { Help(); });
    } catch (const std::system_error&) {
      break;  // the loop does the parts nobody takes
    }
  }
}

DelenVooraf::~DelenVooraf() {
  stop_ = true;
  huidig_.fetch_add(1);
  huidig_.notify_all();
  for (std::thread& h : helpers_) h.join();
}

void DelenVooraf::Help() {
  while (!stop_.load(std::memory_order_relaxed)) {
    const size_t hier = huidig_.load(std::memory_order_acquire);
    if (volgende_.load() >= delen_) return;
    // A part further on would take the place of one the loop may still read.
    if (!Neem(hier + kRing)) huidig_.wait(hier, std::memory_order_acquire);
  }
}

bool DelenVooraf::Neem(size_t tot) {
  size_t d = volgende_.load();
  while (d < delen_ && d < tot) {
    if (volgende_.compare_exchange_weak(d, d + 1)) {
      werk_(d, d % kRing);
      klaar_[d % kRing].store(d + 1, std::memory_order_release);
      klaar_[d % kRing].notify_all();
      return true;
    }
  }
  return false;
}

size_t DelenVooraf::Bij(size_t d) {
  huidig_.store(d, std::memory_order_release);
  // Waking the helpers costs more than a part's work on some machines: they
  // wait until half the ring is theirs again.
  if (d % (kRing / 2) == 0) huidig_.notify_all();
  std::atomic<size_t>& klaar = klaar_[d % kRing];
  for (;;) {
    const size_t k = klaar.load(std::memory_order_acquire);
    if (k == d + 1) break;
    if (!Neem(d + 1)) klaar.wait(k, std::memory_order_acquire);
  }
  return d % kRing;
}

void InDelen(size_t n, size_t drempel, const std::function<void(size_t, size_t)>& deel,
             size_t hoogstens) {
  const size_t stukken = n < drempel ? 1
                                     : std::clamp<size_t>(std::thread::hardware_concurrency(), 1,
                                                          std::max<size_t>(1, hoogstens));
  std::vector<std::exception_ptr> fouten(stukken);
  const auto doe = [&](size_t s) {
    try {
      deel(n * s / stukken, n * (s + 1) / stukken);
    } catch (...) {
      fouten[s] = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> draden;
    for (size_t s = 1; s < stukken; ++s) {
      try {
        draden.emplace_back(doe, s);
      } catch (const std::system_error&) {
        doe(s);
      }
    }
    doe(0);
  }
  for (const std::exception_ptr& fout : fouten) {
    if (fout) std::rethrow_exception(fout);
  }
}

Thread::Thread(Body body) : body_(std::move(body)) {}

Thread::~Thread() {
  bool wait = false;
  {
    std::lock_guard lock(mutex_);
    wait = started_ && !finished_;
  }
  if (wait) {
    Terminate();
    WaitFor();
  }
  if (thread_.joinable()) thread_.join();
}

void Thread::Execute() {
  if (body_) body_(*this);
}

void Thread::Resume() {
  std::unique_lock lock(mutex_);
  if (started_) return;
  started_ = true;
  thread_ = std::thread([this] { Run(); });
  // The id is known once Resume returns, for the owner's start log line.
  state_cv_.wait(lock, [this] { return running_; });
}

bool Thread::Suspended() const {
  std::lock_guard lock(mutex_);
  return !started_;
}

bool Thread::Finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

std::exception_ptr Thread::FatalException() const {
  std::lock_guard lock(mutex_);
  return fatal_;
}

void Thread::Synchronize(const std::function<void()>& fn) { platform::Synchronize(fn); }

void Thread::Run() {
  {
    std::lock_guard lock(mutex_);
    thread_id_ = CurrentThreadId();
    running_ = true;
    state_cv_.notify_all();
  }
  std::exception_ptr error;
  try {
    Execute();
  } catch (...) {
    error = std::current_exception();
  }
  try {
    // The handler is read on the main thread, where the owner changes it.
    platform::Synchronize([this] {
      if (on_terminate_) on_terminate_(*this);
    });
  } catch (...) {
    if (!error) error = std::current_exception();
  }
  // Read after the end handler: an owner that stops the thread clears it on
  // the main thread before it waits.
  const bool free_self = free_on_terminate_;
  {
    std::lock_guard lock(mutex_);
    fatal_ = error;
    finished_ = true;
    state_cv_.notify_all();
  }
  // Wakes a main thread that waits for this thread in WaitFor.
  PostToMainThread([] {});
  if (free_self) {
    thread_.detach();
    delete this;
  }
}

int Thread::WaitFor() {
  {
    std::unique_lock lock(mutex_);
    if (!started_) return return_value_;
    if (!IsMainThread()) {
      state_cv_.wait(lock, [this] { return finished_; });
      return return_value_;
    }
  }
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (finished_) break;
    }
    WaitAndPumpMainThread(std::chrono::milliseconds(100));
  }
  return return_value_;
}

}  // namespace platform
