/*
 * Runs one exchange at a time on a worker thread and passes its end to a handler. A worker moves
 * between three places: thread_ while it is current, losgelaten_ after an abort, and klaar_ once
 * ended but not yet cleaned up. Start, Abort, Sluit and a Stop that cuts off a worker raise
 * generatie_, so that Einde can tell the awaited reply from a stale one. After Abort, NieuweBoom
 * must be called before Start accepts work again.
 */
#include "online/thread_tovan.h"

#include <algorithm>
#include <cstdio>

#include "app/globals.h"
#include "app/log.h"
#include "app/tijd_tekst.h"

namespace {

std::string Id(uint32_t id) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", id);
  return buf;
}

}  // namespace

ThreadTovan::ThreadTovan(TovanOmgeving omgeving) : omgeving_(std::move(omgeving)) {
  if (omgeving_.klok == nullptr) omgeving_.klok = &EchteTovanKlok();
}

ThreadTovan::~ThreadTovan() { Sluit(); }

void ThreadTovan::Regel(const std::string& tijd, const std::string& tekst, uint32_t id) {
  if (DebugModus) WriteLog(tijd + tekst + " [" + Id(id) + "]");
}

// Ended workers are destroyed here, or in Sluit, rather than inside their own end callback.
void ThreadTovan::Ruim() {
  std::erase_if(klaar_, [](const std::unique_ptr<Tovan>& t) { return t->Finished(); });
}

bool ThreadTovan::IsIdle() {
  Ruim();
  // An abandoned worker still counts as busy until Einde has taken it out of losgelaten_.
  return thread_ == nullptr && losgelaten_.empty();
}

ThreadTovan::Toestand ThreadTovan::GetToestand() const {
  if (aborting_) return Toestand::kAfgebroken;
  return thread_ != nullptr ? Toestand::kLoopt : Toestand::kIdle;
}

bool ThreadTovan::Start(const ThreadTovanData& data, std::string url, std::string body, bool direct,
                        EindHandler eind) {
  laatste_ = data;
  if (!IsIdle() || aborting_ || data.boom == nullptr) {
    if (DebugModus) {
      WriteLog("");
      const uint32_t id = thread_ != nullptr ? thread_->ThreadId() : 0;
      WriteLog("00:00:00:00 start tovan-thread [" + Id(id) + "]: [FOUT] thread loopt nog");
    }
    return false;  // body is freed with this frame
  }
  TovanVerzoek v;
  v.url = std::move(url);
  v.body = std::move(body);
  v.soort = data.soort;
  v.direct = direct;
  v.digest = data.digest;
  v.boom = data.boom;
  v.generatie = ++generatie_;
  v.token = data.token;
  boom_ = data.boom;
  eind_ = std::move(eind);
  thread_ = std::make_unique<Tovan>(std::move(v), limieten_, omgeving_);
  // Set before Resume, since a quick worker could otherwise end without the callback.
  thread_->SetOnTerminate([this](platform::Thread& t) { Einde(static_cast<Tovan&>(t)); });
  thread_->Resume();
  startMs_ = omgeving_.klok->NuMs();
  if (DebugModus) {
    WriteLog("");
    Regel("00:00:00:00", " start tovan-thread", thread_->ThreadId());
  }
  return true;
}

void ThreadTovan::Einde(Tovan& t) {
  // Out of the lists first: the handler may start the next exchange.
  std::unique_ptr<Tovan> eigen;
  if (thread_.get() == &t) {
    eigen = std::move(thread_);
  } else {
    const auto it = std::find_if(losgelaten_.begin(), losgelaten_.end(),
                                 [&t](const std::unique_ptr<Tovan>& p) { return p.get() == &t; });
    if (it != losgelaten_.end()) {
      eigen = std::move(*it);
      losgelaten_.erase(it);
    }
  }
  // All must hold; if the exchange had generation 4 and Abort raised the counter to 5, its reply
  // is dropped.
  const bool actueel = eigen != nullptr && t.Generatie() == generatie_ && t.Boom() == boom_ &&
                       !aborting_ && !t.Gestopt();
  // Parked, not destroyed: t is still inside its own callback and is used below.
  if (eigen) klaar_.push_back(std::move(eigen));
  if (!actueel) {
    // A reply for an exchange nobody waits for any more.
    t.NeemResultaat();
    if (DebugModus) WriteLog("Tovan: antwoord van een gestopte uitwisseling vrijgegeven");
    return;
  }
  // Taken out before the call, because the handler may call Start, which fills eind_ for the next
  // exchange.
  const EindHandler eind = std::move(eind_);
  eind_ = nullptr;
  if (eind) eind(t);
  t.NeemResultaat();  // what the handler did not take over
}

void ThreadTovan::Stop(bool beeindigd) {
  const uint32_t id = thread_ != nullptr ? thread_->ThreadId() : 0;
  if (DebugModus) {
    const int64_t ms = thread_ != nullptr ? omgeving_.klok->NuMs() - startMs_ : 0;
    const std::string tijd = ms > 0 ? TijdMsToTekst(static_cast<uint32_t>(ms), 3) : "00:00:00:00";
    const char* slot = beeindigd            ? "]: normaal gestopt"
                       : thread_ != nullptr ? "]: afgebroken"
                                            : "]: thread was niet gestart";
    WriteLog(tijd + " stop tovan-thread [" + Id(id) + slot);
  }
  // An ended exchange left the controller before its handler ran; a newer
  // one is never touched from there.
  if (beeindigd || thread_ == nullptr) return;
  // Once moved out of thread_, the worker is in neither list, so Einde treats its late reply as
  // stale. WaitFor returns before t is destroyed.
  std::unique_ptr<Tovan> t = std::move(thread_);
  ++generatie_;
  eind_ = nullptr;
  t->ZetStop();
  t->WaitFor();
}

void ThreadTovan::Abort() {
  if (aborting_) return;
  aborting_ = true;
  ++generatie_;
  eind_ = nullptr;
  boom_ = nullptr;
  if (thread_ == nullptr) return;
  thread_->ZetStop();
  if (DebugModus)
    WriteLog("00:00:00:00 stop tovan-thread [" + Id(thread_->ThreadId()) + "]: afgebroken");
  // No wait here, unlike Stop: the worker ends by itself and Einde moves it to klaar_.
  losgelaten_.push_back(std::move(thread_));
}

void ThreadTovan::NieuweBoom() { aborting_ = false; }

void ThreadTovan::Sluit() {
  ++generatie_;
  eind_ = nullptr;
  if (thread_) losgelaten_.push_back(std::move(thread_));
  // All are told to stop before the first wait, so they wind down side by side.
  for (auto& t : losgelaten_) t->ZetStop();
  // WaitFor serves the hand-overs of the workers meanwhile; each ends
  // through Einde, which moves it to klaar_.
  while (!losgelaten_.empty()) losgelaten_.front()->WaitFor();
  for (auto& t : klaar_) t->WaitFor();
  klaar_.clear();
}
