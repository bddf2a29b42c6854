/*
 * Carries one exchange from the throttling wait to a parsed result on a worker thread. Execute
 * runs DoRequest, which waits, posts the body, turns HTTP status and reply into state_ and
 * result_, and writes its rate_ copy back to limieten_ for the next exchange to wait by. stop_,
 * state_ and verzonden_ are atomic and client_ is guarded by wacht_mutex_; result_, rate_ and
 * te_groot_ have no lock, so other threads may use them only once the thread has ended. ZetStop
 * interrupts both the wait and the transfer, and the destructor relies on that.
 */
#include "online/tovan.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>

#include "app/globals.h"
#include "app/log.h"
#include "app/tijd.h"
#include "online/match_opslag.h"
#include "platform/dispatcher.h"

namespace {

class SteadyKlok final : public TovanKlok {
 public:
  int64_t NuMs() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  int64_t UnixSeconden() override {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
  void WachtTot(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, int64_t totMs,
                const std::function<bool()>& stop) override {
    const auto tot = std::chrono::steady_clock::time_point(std::chrono::milliseconds(totMs));
    cv.wait_until(lock, tot, stop);
  }
};

bool ZelfdeNaam(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lo = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lo(a[i]) != lo(b[i])) return false;
  }
  return true;
}

// The first value of a header, null when absent.
const std::string* Header(const platform::HttpHeaders& headers, std::string_view naam) {
  for (const auto& [n, v] : headers)
    if (ZelfdeNaam(n, naam)) return &v;
  return nullptr;
}

// A negative wait becomes 0 and a longer one is cut to an hour, which also keeps the sum with NuMs
// in WachtMs from overflowing.
int64_t Begrensd(int64_t ms) { return std::clamp<int64_t>(ms, 0, kTovanMaxWachtMs); }

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DagenSinds1970(int64_t j, int64_t m, int64_t d) {
  // The year is counted from March, so January and February move to the year before and a leap day
  // falls at its end. For 6 November 1994: era 4, yoe 394, doy 250, doe 144155, which gives 584388
  // + 144155 - 719468 = 9075 days.
  j -= m <= 2;
  const int64_t era = (j >= 0 ? j : j - 399) / 400;
  const int64_t yoe = j - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

TovanKlok& EchteTovanKlok() {
  static SteadyKlok klok;
  return klok;
}

Tovan::Tovan(TovanVerzoek verzoek, TovanLimieten& limieten, TovanOmgeving omgeving)
    : verzoek_(std::move(verzoek)), limieten_(limieten), omgeving_(std::move(omgeving)) {
  if (omgeving_.klok == nullptr) omgeving_.klok = &EchteTovanKlok();
}

Tovan::~Tovan() {
  // The body uses the members: stop and wait before they go.
  ZetStop();
  // A thread that never started or has already ended needs no join. ZetStop comes first, or
  // WaitFor could last as long as the throttling wait.
  if (!Suspended() && !Finished()) {
    Terminate();
    WaitFor();
  }
}

// WachtMs tests stop_ while holding the mutex, so with the lock taken here the notify cannot fall
// between that test and the sleep. The same lock keeps the client alive during Cancel, because
// DoRequest clears client_ under it before freeing the client.
void Tovan::ZetStop() {
  stop_ = true;
  std::lock_guard lock(wacht_mutex_);
  if (client_ != nullptr) client_->Cancel();
  wacht_cv_.notify_all();
}

void Tovan::Execute() { DoRequest(); }

void Tovan::Log(const std::string& tekst) {
  // tekst is captured by reference, so Synchronize must not return before the lambda has run.
  Synchronize([&tekst] { ProgrammaLog().Log(RedigeerMatchRegel(tekst)); });
}

void Tovan::LogMonitor(const std::string& tekst) {
  if (!MonitorModus) return;
  Synchronize([&tekst] { SchrijfMatchMonitor(tekst); });
}

void Tovan::Fout(const std::string& bericht) {
  // The URL of a direct request holds the token: the redactor takes it out.
  const std::string regel = "[FOUT] " + bericht + " - URL " + verzoek_.url;
  LogMonitor(regel);
  Log(regel);
}

void Tovan::WachtMs(int64_t ms) {
  TovanKlok& klok = *omgeving_.klok;
  const int64_t tot = klok.NuMs() + Begrensd(ms);
  std::unique_lock lock(wacht_mutex_);
  while (!stop_ && klok.NuMs() < tot)
    klok.WachtTot(lock, wacht_cv_, tot, [this] { return stop_.load(); });
}

// Two waits in a row: first the one the server imposed, then the spacing between requests. A stop
// during the first skips the second.
int64_t Tovan::Wait() {
  rate_ = limieten_.Lees();
  const int64_t wacht = Begrensd(int64_t{rate_.wacht} * 1000);
  WachtMs(wacht);
  if (stop_) return wacht;
  const int64_t venster = int64_t{rate_.venster};
  // Spreads the remaining requests over the window: 60 seconds with 30 left gives 2000 ms, with
  // none left the whole 60000 ms. The division is in whole seconds, so 60 with 45 left gives 1000
  // ms.
  const int64_t spatie =
      Begrensd(rate_.resterend > 0 ? venster / rate_.resterend * 1000 : venster * 1000);
  WachtMs(spatie);
  return wacht + spatie;
}

bool Tovan::IsNumber(std::string_view tekst, int64_t& waarde) {
  if (tekst.empty()) return false;
  int64_t v = 0;
  for (char c : tekst) {
    if (c < '0' || c > '9') return false;
    // Past 32 bits it no longer matters how far: keep it from overflowing.
    if (v <= std::numeric_limits<int32_t>::max()) v = v * 10 + (c - '0');
  }
  waarde = v;
  return true;
}

// An absent header leaves veld as it was and counts as success; a text that is no number leaves it
// too but gives false. A value past 32 bits also sets te_groot_, which stays set and makes
// DoRequest end as offline.
bool Tovan::ZetVeld(const platform::HttpHeaders& headers, std::string_view naam, int32_t& veld) {
  const std::string* tekst = Header(headers, naam);
  if (tekst == nullptr) return true;
  int64_t waarde = 0;
  if (!IsNumber(*tekst, waarde)) return false;
  if (waarde > std::numeric_limits<int32_t>::max()) {
    te_groot_ = true;
    return false;
  }
  veld = static_cast<int32_t>(waarde);
  return true;
}

bool Tovan::ReadRateLimitHeaders(const platform::HttpHeaders& headers) {
  // The wait just served is cleared. ParseReply must therefore come later, since an error 429 or
  // 503 in the reply may set a new one. The &= below, unlike &&, reads all three headers even when
  // one fails.
  rate_.wacht = 0;
  bool ok = ZetVeld(headers, "X-Rate-Limit-Window", rate_.venster);
  ok &= ZetVeld(headers, "X-Rate-Limit-Limit", rate_.limiet);
  ok &= ZetVeld(headers, "X-Rate-Limit-Remaining", rate_.resterend);
  return ok;
}

bool Tovan::LeesHttpDatum(std::string_view t, int64_t& seconden) {
  // IMF-fixdate, the form servers send: "Sun, 06 Nov 1994 08:49:37 GMT".
  static const char* const kMaanden[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (t.size() != 29 || t[3] != ',' || t[4] != ' ' || t[7] != ' ' || t[11] != ' ' || t[16] != ' ' ||
      t[19] != ':' || t[22] != ':' || t.substr(25) != " GMT")
    return false;
  const auto getal = [&t](size_t van, size_t n, int64_t& uit) {
    return IsNumber(t.substr(van, n), uit);
  };
  int64_t dag = 0, jaar = 0, uur = 0, min = 0, sec = 0;
  if (!getal(5, 2, dag) || !getal(12, 4, jaar) || !getal(17, 2, uur) || !getal(20, 2, min) ||
      !getal(23, 2, sec))
    return false;
  int64_t maand = 0;
  for (int i = 0; i < 12; ++i)
    if (t.substr(8, 3) == kMaanden[i]) maand = i + 1;
  // Second 60 is the leap second that HTTP dates allow. seconden is written only after this check,
  // so a failed parse leaves it alone.
  if (maand == 0 || dag < 1 || dag > 31 || uur > 23 || min > 59 || sec > 60) return false;
  seconden = DagenSinds1970(jaar, maand, dag) * 86400 + uur * 3600 + min * 60 + sec;
  return true;
}

bool Tovan::ReadRetryAfterHeader(const platform::HttpHeaders& headers) {
  const std::string* tekst = Header(headers, "Retry-After");
  if (tekst == nullptr) return true;
  int64_t datum = 0;
  // The header holds either a date or a number of seconds, so a text that is no date falls through
  // to ZetVeld. A date becomes the seconds from now, 0 when it has passed and at most 3600; a
  // plain number is stored whole and cut later in Wait.
  if (LeesHttpDatum(*tekst, datum)) {
    const int64_t over = datum - omgeving_.klok->UnixSeconden();
    rate_.wacht = static_cast<int32_t>(std::clamp<int64_t>(over, 0, kTovanMaxWachtMs / 1000));
    return true;
  }
  return ZetVeld(headers, "Retry-After", rate_.wacht);
}

bool Tovan::ReadRetryAfter(const platform::HttpHeaders& headers, std::string_view reply) {
  if (Header(headers, "Retry-After") != nullptr) return ReadRetryAfterHeader(headers);
  // Without the header the service says it in its JSON error text.
  const std::optional<MyHeritageMatchComplete> r = ReadMatchReply(reply, nullptr);
  // With the null rate above, ReadMatchReply leaves rate_ alone, so a missing or zero retry_after
  // does not erase the wait already held.
  if (r && r->foutcode == 429 && r->retryAfter > 0) rate_.wacht = r->retryAfter;
  return true;
}

std::unique_ptr<MyHeritageMatchComplete> Tovan::MakeErrorResult(int32_t code, int32_t uren,
                                                                int32_t aantal) {
  auto r = std::make_unique<MyHeritageMatchComplete>();
  r->foutcode = code;
  // Kind 1 makes Geldig true, so the error counts as a result, with a next date uren hours from
  // now.
  r->match.kind = 1;
  r->match.count = aantal;
  const DatumTijd nu = DatumTijdNu();
  const DatumTijd verval = DatumTijd::Add(nu, static_cast<int16_t>(uren), 0, 0, 0);
  r->match.requestDate = nu.datum.GetWaarde();
  r->match.requestTime = nu.tijd.GetWaarde();
  r->match.nextDate = verval.datum.GetWaarde();
  r->match.nextTime = verval.tijd.GetWaarde();
  return r;
}

bool Tovan::ParseReply(std::string_view reply) {
  std::optional<MyHeritageMatchComplete> r;
  // Only a direct match request gets bare JSON; a token request is read as a broker message even
  // when direct is set. ReadBrokerMessage stamps the dates of a match answer itself and
  // ReadMatchReply does not, hence the 30 days added below. An unreadable reply leaves result_
  // untouched.
  if (!verzoek_.direct || verzoek_.soort == 5) {
    r = ReadBrokerMessage(reply, &rate_);
  } else {
    r = ReadMatchReply(reply, &rate_);
    if (r) {
      const DatumTijd nu = DatumTijdNu();
      const DatumTijd verval = DatumTijd::Add(nu, 30 * 24, 0, 0, 0);
      r->match.requestDate = nu.datum.GetWaarde();
      r->match.requestTime = nu.tijd.GetWaarde();
      r->match.nextDate = verval.datum.GetWaarde();
      r->match.nextTime = verval.tijd.GetWaarde();
    }
  }
  if (!r) return false;
  result_ = std::make_unique<MyHeritageMatchComplete>(std::move(*r));
  return true;
}

void Tovan::DoRequest() {
  Wait();
  if (stop_) return;
  state_ = kOk;
  const bool token = verzoek_.soort == 5;
  if (platform::UrlScheme(verzoek_.url) != "https") {
    // Requests carry personal data and the token: never over plain HTTP.
    Log("[FOUT] alleen https-adressen worden gebruikt - URL " + verzoek_.url);
    state_ = kOffline;
    return;
  }
  LogMonitor(token ? "Helmrod to Tovan: request access token"
                   : "Helmrod to MyHeritage: request for matches");
  LogMonitor("Server request: " + verzoek_.body);
  if (DebugModus)
    Log("Server request: " + std::to_string(verzoek_.body.size()) + " bytes, digest " +
        verzoek_.digest);

  std::unique_ptr<platform::HttpClient> client;
  if (omgeving_.maakClient) {
    client = omgeving_.maakClient();
  } else {
    platform::HttpLimits grenzen;
    grenzen.connect_timeout_ms = kTovanConnectTimeoutMs;
    grenzen.total_timeout_ms = kTovanTotalTimeoutMs;
    grenzen.max_bytes = static_cast<int64_t>(kMaxAntwoord);
    grenzen.max_redirects = 0;
    client = platform::MakeHttpClient(grenzen);
  }
  platform::HttpResponse antwoord;
  std::string reden;
  verzonden_ = true;
  {
    // A stop cancels the transfer at once; one that came before this
    // cancels it before it starts.
    std::lock_guard lock(wacht_mutex_);
    client_ = client.get();
    if (stop_) client_->Cancel();
  }
  const platform::HttpProgress voortgang = [this](int64_t, int64_t) { return !stop_; };
  const bool ok = client->PostWithProgress(verzoek_.url, verzoek_.body, {{"Content-Type", "UTF-8"}},
                                           voortgang, antwoord, reden);
  {
    std::lock_guard lock(wacht_mutex_);
    // Cleared before the client is freed, or a ZetStop now would cancel a dead object.
    client_ = nullptr;
  }
  client.reset();
  if (!ok) {
    Fout(reden);
    state_ = kOffline;
    limieten_.Schrijf(rate_);
    return;
  }
  const std::string statusRegel = "HTTP " + std::to_string(antwoord.status);
  if (antwoord.status < 200 || antwoord.status > 299) {
    switch (antwoord.status) {
      case 401: {
        // The counter belongs to the main thread; a stopped exchange leaves it.
        int32_t pogingen = 0;
        Synchronize([this, &pogingen] {
          if (verzoek_.token != nullptr && !stop_) pogingen = ++verzoek_.token->pogingen;
        });
        ParseReply(antwoord.body);
        state_ = kSlechtToken;
        // Counted from 0, the first five refusals end in kSlechtToken and the sixth in kOffline.
        // Without a token record, or after a stop, pogingen stays 0.
        if (pogingen > 5) {
          Log("[FOUT] Maximum aantal pogingen voor het verkrijgen van een access token bereikt");
          LogMonitor("[ERROR] Maximum number of attempts to obtain access token is reached");
          state_ = kOffline;
        }
        break;
      }
      case 404:
        state_ = kOffline;
        break;
      case 429:
        ReadRetryAfter(antwoord.headers, antwoord.body);
        state_ = te_groot_ ? kOffline : kWacht;
        break;
      case 500:
        // state_ stays kOk here; the failure shows in the result's foutcode 500, with a next date
        // 12 hours ahead.
        result_ = MakeErrorResult(500, 12, 0);
        break;
      case 503:
        ReadRetryAfterHeader(antwoord.headers);
        state_ = kOffline;
        break;
      default:
        break;
    }
    LogMonitor("[FOUT] " + statusRegel + " - URL " + verzoek_.url);
    if (DebugModus) Log("[FOUT] " + statusRegel + " - URL " + verzoek_.url);
    if (te_groot_) result_.reset();
    limieten_.Schrijf(rate_);
    return;
  }

  LogMonitor((token ? "Tovan response: " : "MyHeritage response: ") + statusRegel);
  if (DebugModus) Log("Server response: " + statusRegel);
  ReadRateLimitHeaders(antwoord.headers);
  LogMonitor((token ? "Tovan sent " : "MyHeritage sent ") + std::to_string(antwoord.body.size()) +
             " bytes");
  LogMonitor("Server result: " + antwoord.body);
  if (te_groot_) {
    Fout("rate-limit header past 32 bits");
    state_ = kOffline;
  } else if (antwoord.body.empty()) {
    Fout("lege response");
    state_ = kOffline;
  } else if (!ParseReply(antwoord.body)) {
    Fout("response onleesbaar");
    state_ = kOffline;
  } else {
    state_ = kOk;
  }
  if (DebugModus)
    Log("Server result: " + std::to_string(antwoord.body.size()) + " bytes, state " +
        std::to_string(state_.load()));
  // Written after ParseReply, so that a wait taken from the reply reaches the next exchange.
  limieten_.Schrijf(rate_);
}
