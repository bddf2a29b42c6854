// The tree finder's worker: walks the chosen roots on a thread of its own
// and hands every row, status text and its end to the main thread through
// the dispatcher, without waiting for them. Pause, continue and stop take
// effect before the walk's next file or folder. The owner's calls come from
// the main thread; the hand-overs run there too.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "checks/zoeker_zoek.h"

namespace platform {
class Thread;
}

struct ZoekerOntvanger {
  std::function<void(const ZoekerRij&)> rij;
  std::function<void(const std::string&)> map;  // the folder being searched
  // The walk ended by itself: the number of folders it could not read.
  std::function<void(int onleesbaar)> klaar;
};

class ZoekerWerker {
 public:
  ZoekerWerker(std::vector<std::string> wortels, ZoekerOpties opties, ZoekerOntvanger ontvanger);
  // Stops and waits, as Stop.
  ~ZoekerWerker();
  ZoekerWerker(const ZoekerWerker&) = delete;
  ZoekerWerker& operator=(const ZoekerWerker&) = delete;

  void Start();
  void Pauzeer();
  void Doorgaan();
  bool Gepauzeerd() const;
  // Ends the walk, also a paused one, and waits for the thread; hand-overs
  // still queued are dropped, and the ones queued meanwhile never block it.
  void Stop();
  // The worker waits in a pause (tests).
  bool Wacht() const;
  // The body has ended (tests).
  bool Beeindigd() const;

  // Test seam: runs on the worker before each step with its number (1, 2, ...).
  std::function<void(int)> stapHaak;

 private:
  class Melder;
  struct Gedeeld;
  void Body();

  std::vector<std::string> wortels_;
  ZoekerOpties opties_;
  std::shared_ptr<Gedeeld> gedeeld_;
  std::unique_ptr<platform::Thread> thread_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool pauze_ = false;
  bool wacht_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<bool> beeindigd_{false};
  int stap_ = 0;
};
