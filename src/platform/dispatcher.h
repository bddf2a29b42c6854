// The main-thread dispatcher: how a worker thread hands work to the main
// thread, in place of the windowing library's Synchronize and posted messages.
//
// Work posted from any thread runs on the main thread when it next pumps: the
// ui layer pumps from the event loop (it installs a wake handler that nudges
// the loop when work arrives), a waiting main thread pumps while it waits, and
// tests pump by hand. The functions are safe from any thread.
#pragma once

#include <chrono>
#include <functional>

namespace platform {

// Marks the calling thread as the main thread. By default it is the thread
// that started the process.
void SetMainThread();
bool IsMainThread();

// Queues fn to run on the main thread, in posting order.
void PostToMainThread(std::function<void()> fn);

// Runs fn on the main thread and waits until it has run; on the main thread it
// runs at once. An exception thrown by fn is thrown again in the caller.
void Synchronize(const std::function<void()>& fn);

// Runs the work queued before the call (and nothing posted meanwhile, so a
// task that posts itself cannot keep the loop here). Returns the number run.
// Main thread only; re-entrant.
int PumpMainThread();

// Waits up to timeout for work to be queued, then pumps. Main thread only.
int WaitAndPumpMainThread(std::chrono::milliseconds timeout);

// Called from the posting thread after each post, so that an event loop can
// wake and pump. Install on the main thread before workers start; an empty
// function removes it.
void SetMainThreadWakeHandler(std::function<void()> wake);

// Whether work is queued.
bool MainThreadWorkPending();

}  // namespace platform
