// The main window's controller of the matching exchanges: one Tovan at a
// time, the rate-limit record they share and a copy of the last request.
// Every exchange carries a generation number and its tree; a reply of an
// exchange that was stopped or aborted, or of another tree, is released and
// never reaches an end handler. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online/tovan.h"

class ThreadTovan {
 public:
  enum class Toestand { kIdle, kLoopt, kAfgebroken };
  // Runs on the main thread when the exchange of the current generation
  // ended; it may take the result over and start the next exchange.
  using EindHandler = std::function<void(Tovan&)>;

  explicit ThreadTovan(TovanOmgeving omgeving = {});
  // Stops and joins every thread it started (also those let go by Abort).
  ~ThreadTovan();
  ThreadTovan(const ThreadTovan&) = delete;
  ThreadTovan& operator=(const ThreadTovan&) = delete;

  // No exchange runs, also none that an Abort let go of.
  bool IsIdle();
  Toestand GetToestand() const;
  // Starts one exchange; false when one still runs, while aborted, or
  // without a tree. The body is the thread's, or freed here when refused.
  bool Start(const ThreadTovanData& data, std::string url, std::string body, bool direct,
             EindHandler eind);
  // beeindigd: called from the end handler (only logs). Otherwise stops the
  // running exchange and waits for it; its result is released.
  void Stop(bool beeindigd);
  // The tree closes: the exchange is stopped and let go of without waiting.
  void Abort();
  // A tree was opened: back from aborted to idle.
  void NieuweBoom();
  // Stops and joins every thread (the main window calls it before its
  // records go).
  void Sluit();

  const ThreadTovanData& LaatsteVerzoek() const { return laatste_; }
  MyHeritageRateLimiting RateLimits() const { return limieten_.Lees(); }
  void ZetRateLimits(const MyHeritageRateLimiting& r) { limieten_.Schrijf(r); }
  uint64_t Generatie() const { return generatie_; }

 private:
  void Einde(Tovan& t);
  void Ruim();
  void Regel(const std::string& tijd, const std::string& tekst, uint32_t id);

  TovanOmgeving omgeving_;
  TovanLimieten limieten_;
  ThreadTovanData laatste_;
  std::unique_ptr<Tovan> thread_;
  EindHandler eind_;
  Stamboom* boom_ = nullptr;  // the tree of the current exchange
  uint64_t generatie_ = 0;
  bool aborting_ = false;
  int64_t startMs_ = 0;
  // Stopped or aborted threads still running, and ended ones to delete.
  std::vector<std::unique_ptr<Tovan>> losgelaten_;
  std::vector<std::unique_ptr<Tovan>> klaar_;
};
