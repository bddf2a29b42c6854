// One HTTPS exchange of the online matching on a worker thread of its own:
// the throttling wait, one POST, the reply read into a result record and a
// state byte. The thread touches no tree; its log and monitor lines reach the
// main thread through the dispatcher, each through the redactor. The clock
// and the HTTP client are injectable, so tests wait no real time.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "online/tovan_antwoord.h"
#include "platform/http_client.h"
#include "platform/thread.h"

class Stamboom;

// A waited time never exceeds this, whatever the server asks (one hour).
inline constexpr int64_t kTovanMaxWachtMs = 60LL * 60 * 1000;
// The bounds of one exchange: no redirects at all, replies of at most
// kMaxAntwoord bytes.
inline constexpr int64_t kTovanConnectTimeoutMs = 10000;
inline constexpr int64_t kTovanTotalTimeoutMs = 60000;

// Steady milliseconds, the wall clock for HTTP dates, and a wait that ends
// early when woken with the stop predicate true.
class TovanKlok {
 public:
  virtual ~TovanKlok() = default;
  virtual int64_t NuMs() = 0;
  virtual int64_t UnixSeconden() = 0;
  // Waits until NuMs() >= totMs or stop() is true (tested when cv wakes).
  virtual void WachtTot(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                        int64_t totMs, const std::function<bool()>& stop) = 0;
};

// The steady clock with a condition variable: a wait sleeps.
TovanKlok& EchteTovanKlok();

// The rate-limit record shared by the controller and its threads.
class TovanLimieten {
 public:
  MyHeritageRateLimiting Lees() const {
    std::lock_guard lock(mutex_);
    return waarde_;
  }
  void Schrijf(const MyHeritageRateLimiting& r) {
    std::lock_guard lock(mutex_);
    waarde_ = r;
  }

 private:
  mutable std::mutex mutex_;
  MyHeritageRateLimiting waarde_;
};

// What one exchange needs besides the request.
struct TovanOmgeving {
  TovanKlok* klok = nullptr;  // null: the real clock
  // Null: the libcurl client with the bounds above.
  std::function<std::unique_ptr<platform::HttpClient>()> maakClient;
};

struct TovanVerzoek {
  std::string url;
  std::string body;          // UTF-8, owned by the thread
  uint8_t soort = 4;         // 5 token request, 4 match request
  bool direct = false;       // the MatchDirect setting when it was started
  std::string digest;        // for the log
  Stamboom* boom = nullptr;  // not owned, never touched here
  uint64_t generatie = 0;
  MyHeritageAccessToken* token = nullptr;  // main thread only
};

class Tovan : public platform::Thread {
 public:
  enum Toestand : uint8_t { kOk = 0, kWacht = 1, kOffline = 2, kSlechtToken = 4 };

  Tovan(TovanVerzoek verzoek, TovanLimieten& limieten, TovanOmgeving omgeving);
  ~Tovan() override;

  // Any thread: ends the waits at once, skips or cancels the transfer.
  void ZetStop();
  bool Gestopt() const { return stop_; }

  uint8_t State() const { return state_; }
  const std::string& Url() const { return verzoek_.url; }
  uint8_t Soort() const { return verzoek_.soort; }
  Stamboom* Boom() const { return verzoek_.boom; }
  uint64_t Generatie() const { return verzoek_.generatie; }
  // Whether a request left the computer.
  bool Verzonden() const { return verzonden_; }
  // Takes the result over (null when there is none). Once the thread ended.
  std::unique_ptr<MyHeritageMatchComplete> NeemResultaat() { return std::move(result_); }

  // Reading the rate limits; the record is the thread's copy.
  static bool IsNumber(std::string_view tekst, int64_t& waarde);
  bool ReadRateLimitHeaders(const platform::HttpHeaders& headers);
  bool ReadRetryAfter(const platform::HttpHeaders& headers, std::string_view reply);
  bool ReadRetryAfterHeader(const platform::HttpHeaders& headers);
  static std::unique_ptr<MyHeritageMatchComplete> MakeErrorResult(int32_t code, int32_t uren,
                                                                  int32_t aantal);
  // False when the reply gave no result.
  bool ParseReply(std::string_view reply);
  // The Retry-After date ("Sun, 06 Nov 1994 08:49:37 GMT") in Unix seconds.
  static bool LeesHttpDatum(std::string_view tekst, int64_t& seconden);

  // The throttling wait (the milliseconds it asked for, for tests).
  int64_t Wait();

 protected:
  void Execute() override;

 private:
  void DoRequest();
  void Log(const std::string& tekst);
  void LogMonitor(const std::string& tekst);
  void Fout(const std::string& bericht);
  bool ZetVeld(const platform::HttpHeaders& headers, std::string_view naam, int32_t& veld);
  void WachtMs(int64_t ms);

  TovanVerzoek verzoek_;
  TovanLimieten& limieten_;
  TovanOmgeving omgeving_;
  MyHeritageRateLimiting rate_;  // the worker's copy
  std::atomic<bool> stop_{false};
  std::atomic<uint8_t> state_{kOk};
  std::atomic<bool> verzonden_{false};
  bool te_groot_ = false;  // a header past 32 bits
  std::unique_ptr<MyHeritageMatchComplete> result_;
  std::mutex wacht_mutex_;
  std::condition_variable wacht_cv_;
  // The client of the transfer under way, for ZetStop (under wacht_mutex_).
  platform::HttpClient* client_ = nullptr;
};
