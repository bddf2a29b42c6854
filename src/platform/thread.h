// A worker thread with the protocol the program's threads follow: created
// suspended, started with Resume, asked to stop with Terminate (a flag its
// body tests between steps), waited for with WaitFor, and ending with an end
// handler (OnTerminate) that runs on the main thread. With FreeOnTerminate the
// object deletes itself after the end handler has run.
//
// The owner's calls (Resume, Terminate, WaitFor, the setters, delete) come
// from the main thread; the body runs on the worker and reaches the main
// thread through Synchronize. The stop protocol of an owner: clear the end
// handler, clear FreeOnTerminate, Terminate, Resume if suspended, WaitFor and
// delete. Never WaitFor a thread that frees itself.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// The operating system's id of the calling thread (as shown in log lines).
uint32_t CurrentThreadId();

// Runs deel(van, tot) over the parts of [0, n): from drempel items on in up
// to hoogstens parts side by side (four: passes over large arrays wait on
// memory), the first on the calling thread, a part without a thread to be
// had there as well. Returns when every part has ended; the first exception
// of a part is thrown here then.
void InDelen(size_t n, size_t drempel, const std::function<void(size_t van, size_t tot)>& deel,
             size_t hoogstens = 4);

// Work on the parts of a loop, done on threads a little ahead of it: part
// d of [0, aantal) in parts of deel items is done into place d % kRing of
// the owner's ring, which the loop reads once it reaches the part. A part
// may only take a place the loop has left, and one nobody took yet is done
// on the loop's own thread, so the loop never waits on a sleeping thread.
// werk must not throw.
class DelenVooraf {
 public:
  static constexpr size_t kRing = 16;
  using Werk = std::function<void(size_t deel, size_t plek)>;
  // The threads beside the calling one for work in parts: more than four
  // passes over large arrays side by side only wait on memory longer; one
  // on a machine of two processors.
  static size_t Helpers();

  DelenVooraf(size_t aantal, size_t deel, size_t helpers, Werk werk);
  // Stops the threads; a part one is doing is finished first.
  ~DelenVooraf();
  DelenVooraf(const DelenVooraf&) = delete;
  DelenVooraf& operator=(const DelenVooraf&) = delete;

  size_t Deel() const { return deel_; }
  size_t Delen() const { return delen_; }
  // The loop enters part d (d rising, below Delen()): its place in the
  // ring, once the part is done.
  size_t Bij(size_t d);

 private:
  // Does the next part nobody took when it lies before part tot; false
  // when none is left or the next lies further on.
  bool Neem(size_t tot);
  void Help();

  const size_t deel_, delen_;
  const Werk werk_;
  std::atomic<size_t> klaar_[kRing];  // per place: its part's number plus one once done
  std::atomic<size_t> volgende_{0};   // the next part nobody took
  std::atomic<size_t> huidig_{0};     // the loop's part
  std::atomic<bool> stop_{false};
  std::vector<std::thread> helpers_;
};

class Thread {
 public:
  using Body = std::function<void(Thread&)>;
  using EndHandler = std::function<void(Thread&)>;

  // Created suspended; the body runs after the first Resume. Without a body,
  // a subclass overrides Execute.
  explicit Thread(Body body = {});
  // Terminates a running thread and waits for it (pumping the dispatcher on
  // the main thread). A subclass whose body uses its own members stops the
  // thread in its own destructor first.
  virtual ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Starts the thread the first time; afterwards it does nothing.
  void Resume();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  bool Suspended() const;
  // The body and the end handler have run.
  bool Finished() const;

  // Waits until the body and the end handler have run and returns the
  // return value; returns at once for a thread that was never resumed. On the
  // main thread it runs posted work while it waits, so that a body waiting in
  // Synchronize (or the end handler) can go on.
  int WaitFor();

  // From the body: runs fn on the main thread and waits for it.
  void Synchronize(const std::function<void()>& fn);

  void SetOnTerminate(EndHandler handler) { on_terminate_ = std::move(handler); }
  void SetFreeOnTerminate(bool free) { free_on_terminate_ = free; }
  bool FreeOnTerminate() const { return free_on_terminate_; }

  // The worker's operating-system id; 0 before Resume.
  uint32_t ThreadId() const { return thread_id_; }
  int ReturnValue() const { return return_value_; }
  void SetReturnValue(int value) { return_value_ = value; }
  // An exception that escaped the body (or the end handler), else null.
  std::exception_ptr FatalException() const;

 protected:
  virtual void Execute();

 private:
  void Run();

  Body body_;
  EndHandler on_terminate_;  // read on the main thread only
  std::atomic<bool> terminated_{false};
  std::atomic<bool> free_on_terminate_{false};
  std::atomic<uint32_t> thread_id_{0};
  std::atomic<int> return_value_{0};

  mutable std::mutex mutex_;
  std::condition_variable state_cv_;
  bool started_ = false;  // Resume was called
  bool running_ = false;  // the worker has recorded its id
  bool finished_ = false;
  std::exception_ptr fatal_;
  std::thread thread_;
};

}  // namespace platform
