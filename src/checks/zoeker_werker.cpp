/*
 * Runs the walk on its own thread and passes its finds to the main thread as posted closures.
 * Those closures share ownership of Gedeeld, so they can run after the worker is gone, and then do
 * nothing because levend is false. The mutex guards the pause state, and the condition variable
 * wakes a paused walk for Doorgaan or Stop.
 */
#include "checks/zoeker_werker.h"

#include "platform/dispatcher.h"
#include "platform/thread.h"

// What the posted hand-overs reach: the receiver while the owner still wants
// them. Read and cleared on the main thread only.
struct ZoekerWerker::Gedeeld {
  ZoekerOntvanger ontvanger;
  bool levend = true;
};

class ZoekerWerker::Melder final : public ZoekerMelder {
 public:
  explicit Melder(ZoekerWerker& w) : w_(w) {}

  bool Stap() override {
    int nummer = 0;
    {
      std::lock_guard lock(w_.mutex_);
      nummer = ++w_.stap_;
    }
    // Called without the lock, so the hook may itself call Pauzeer or Doorgaan.
    if (w_.stapHaak) w_.stapHaak(nummer);
    std::unique_lock lock(w_.mutex_);
    // The loop guards against spurious wake-ups, and stop_ ends a pause as well.
    while (w_.pauze_ && !w_.stop_) {
      w_.wacht_ = true;
      w_.cv_.wait(lock);
    }
    w_.wacht_ = false;
    return !w_.stop_;
  }

  void Map(const std::string& map) override {
    Post([map](Gedeeld& g) {
      if (g.ontvanger.map) g.ontvanger.map(map);
    });
  }

  void Rij(const ZoekerRij& rij) override {
    Post([rij](Gedeeld& g) {
      if (g.ontvanger.rij) g.ontvanger.rij(rij);
    });
  }

  void Post(std::function<void(Gedeeld&)> fn) {
    platform::PostToMainThread([g = w_.gedeeld_, fn = std::move(fn)] {
      if (g->levend) fn(*g);
    });
  }

 private:
  ZoekerWerker& w_;
};

ZoekerWerker::ZoekerWerker(std::vector<std::string> wortels, ZoekerOpties opties,
                           ZoekerOntvanger ontvanger)
    : wortels_(std::move(wortels)), opties_(opties), gedeeld_(std::make_shared<Gedeeld>()) {
  gedeeld_->ontvanger = std::move(ontvanger);
}

ZoekerWerker::~ZoekerWerker() { Stop(); }

void ZoekerWerker::Start() {
  if (thread_) return;
  thread_ = std::make_unique<platform::Thread>([this](platform::Thread&) { Body(); });
  thread_->Resume();
}

void ZoekerWerker::Body() {
  Melder melder(*this);
  ZoekerZoektocht tocht(opties_, melder);
  bool door = true;
  for (const auto& w : wortels_) {
    if (!door) break;
    door = tocht.Zoek(w);
  }
  // A stopped walk leaves door false and never reports klaar.
  if (door) {
    const int onleesbaar = tocht.Onleesbaar();
    melder.Post([onleesbaar](Gedeeld& g) {
      if (g.ontvanger.klaar) g.ontvanger.klaar(onleesbaar);
    });
  }
  beeindigd_ = true;
}

void ZoekerWerker::Pauzeer() {
  std::lock_guard lock(mutex_);
  pauze_ = true;
}

void ZoekerWerker::Doorgaan() {
  {
    std::lock_guard lock(mutex_);
    pauze_ = false;
  }
  cv_.notify_all();
}

bool ZoekerWerker::Gepauzeerd() const {
  std::lock_guard lock(mutex_);
  return pauze_;
}

bool ZoekerWerker::Wacht() const {
  std::lock_guard lock(mutex_);
  return wacht_;
}

bool ZoekerWerker::Beeindigd() const { return beeindigd_; }

void ZoekerWerker::Stop() {
  gedeeld_->levend = false;
  {
    // Set under the lock, so a worker between its test and its wait cannot miss the wake-up.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  cv_.notify_all();
  if (thread_) {
    // The thread uses this object's members, so it must have ended before they are destroyed.
    thread_->WaitFor();
    thread_.reset();
  }
}
