// Touching large areas ahead of their use: fresh memory before it is
// filled, file views before they are read.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "platform/large_memory.h"

namespace platform {

// Maps in every page of an area of AllocateLarge now, on a few threads at
// once: the system clears each fresh page on its first touch, and one
// thread filling a large area would wait for all of them in turn. Only a
// speed-up: where it is not offered the pages come on first use.
void TouchLarge(void* area, size_t bytes);

// Maps in the pages of the areas, in their order, on a thread of its own,
// while the caller does other work before it fills them: their clearing is
// then off its path. The contents stay as they are, so the caller may
// write into an area already. The areas must stay allocated until this is
// gone; it stops at once when it goes. Only a speed-up, as TouchLarge.
class TouchAhead {
 public:
  explicit TouchAhead(std::vector<std::span<std::byte>> areas);
  ~TouchAhead();
  TouchAhead(const TouchAhead&) = delete;
  TouchAhead& operator=(const TouchAhead&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// As TouchAhead for one area that a writer fills from its start, but at
// most voorsprong bytes past what the writer reported: the area comes into
// memory only a little before it is filled, as it would without this.
class TouchVoor {
 public:
  TouchVoor(std::span<std::byte> area, size_t voorsprong);
  ~TouchVoor();
  TouchVoor(const TouchVoor&) = delete;
  TouchVoor& operator=(const TouchVoor&) = delete;

  // The writer has filled the area up to bytes. Cheap: the thread hears of
  // it only once per huge page.
  void Gevuld(size_t bytes) {
    if (bytes < volgende_) return;
    volgende_ = bytes + kHugePage;
    gevuld_.store(bytes, std::memory_order_relaxed);
    gevuld_.notify_one();
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<size_t> gevuld_{0};
  size_t volgende_ = 0;
  std::thread thread_;
};

// Reads a byte of each page of an area that a reader goes through in its
// order, at most voorsprong bytes past where the reader said it is, on a
// thread of its own. For memory written long before whose pages the system
// mapped anew since (a huge page split where a part of it was given back):
// on a virtual machine the first read of such a page costs many times a
// later one, by any thread. Never writes, and reads only pages that are in
// memory: a page given back stays given back. The area must stay allocated
// until this is gone; it stops at once when it goes. Only a speed-up.
class LeesVoor {
 public:
  LeesVoor(std::span<const std::byte> area, size_t voorsprong);
  ~LeesVoor();
  LeesVoor(const LeesVoor&) = delete;
  LeesVoor& operator=(const LeesVoor&) = delete;

  // The reader is at bytes. Cheap: the thread hears of it once per quarter
  // of voorsprong.
  void Gelezen(size_t bytes) {
    if (bytes < volgende_) return;
    volgende_ = bytes + stap_;
    gelezen_.store(bytes, std::memory_order_relaxed);
    gelezen_.notify_one();
  }
  // How far the thread has read (for tests).
  size_t Bij() const { return bij_.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> stop_{false};
  static constexpr size_t kNogNiets = SIZE_MAX;  // no report of the reader yet
  std::atomic<size_t> gelezen_{kNogNiets};
  std::atomic<size_t> bij_{0};
  size_t volgende_ = 0;
  size_t stap_ = 1;
  std::thread thread_;
};

// Reads a byte of every page of the views, in their order, on a thread of
// its own, so that the owner's later reads find the pages mapped: a first
// touch from one thread serves every thread, and on a virtual machine it
// costs many times a later one, also after the system mapped the page in.
// Holds each view until it is done with it; stops at once when it goes.
// Only a speed-up.
class ReadAhead {
 public:
  struct View {
    std::shared_ptr<const void> houder;
    size_t bytes = 0;
  };
  explicit ReadAhead(std::vector<View> views);
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;
  // The thread has read every view (for tests).
  void WaitUntilDone();

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace platform
