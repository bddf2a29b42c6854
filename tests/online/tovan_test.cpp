// The exchange thread and its controller with a fake HTTP client and a
// virtual clock: the waits are counted, never slept.
#include "online/tovan.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "fixtures/log_opvang.h"
#include "online/match_opslag.h"
#include "online/thread_tovan.h"
#include "platform/dispatcher.h"

namespace {

// Time here moves only when a wait ends, and then it jumps straight to the target. A wait of 120 s
// costs no real time and can still be measured to the millisecond.
class VirtueleKlok final : public TovanKlok {
 public:
  int64_t NuMs() override { return nu; }
  int64_t UnixSeconden() override { return unix; }
  // Must be called with the lock held. The hook runs with it released, so code in the hook that
  // needs the same mutex cannot deadlock. The condition variable is ignored: a hook that wants to
  // hold the worker has to poll.
  void WachtTot(std::unique_lock<std::mutex>& lock, std::condition_variable&, int64_t tot,
                const std::function<bool()>& stop) override {
    if (bijWachten) {
      gestopt_ = &stop;
      lock.unlock();
      bijWachten();
      lock.lock();
      gestopt_ = nullptr;
    }
    // Tested after the hook, so a stop set from inside it ends the wait with the clock unmoved.
    // That is why a stopped first wait counts as 0 ms.
    if (stop()) return;
    nu = tot;
  }
  // For bijWachten, on the worker: whether the exchange's stop flag is set.
  bool Gestopt() const { return gestopt_ != nullptr && (*gestopt_)(); }
  std::atomic<int64_t> nu{5'000'000};
  // Does not advance along with nu. A date 90 s ahead therefore still gives 90 after the 2000 ms
  // wait before the POST, not 88.
  int64_t unix = 1'700'000'000;
  std::function<void()> bijWachten;

 private:
  const std::function<bool()>* gestopt_ = nullptr;
};

// Filled by position in the table's "reset" row, so the order of the fields matters.
struct NepAntwoord {
  bool verbonden = true;  // false: no reply at all
  std::string reden = "Connection reset by peer";
  platform::HttpResponse response;
};

// What the fake client saw; written on the worker, read after it ended.
struct NepVerkeer {
  NepAntwoord antwoord;
  int posts = 0;
  // Stays -1 as long as no POST was made; Wissel uses that to choose how it measures the wait.
  int64_t postMs = -1;
  std::string url;
  std::string body;
  platform::HttpHeaders headers;
};

// Keeps references only: the traffic record and the clock must outlive every client the factory
// makes.
class NepClient final : public platform::HttpClient {
 public:
  NepClient(NepVerkeer& v, VirtueleKlok& k) : v_(v), k_(k) {}
  bool GetText(const std::string&, std::string&, std::string& r) override {
    r = "no";
    return false;
  }
  bool GetFile(const std::string&, const std::string&, const platform::HttpProgress&,
               std::string& r) override {
    r = "no";
    return false;
  }
  // The request is recorded before the outcome is chosen, so a connection that fails still counts
  // as a post and still has its time.
  bool Post(const std::string& url, const std::string& body, const platform::HttpHeaders& h,
            platform::HttpResponse& response, std::string& reason) override {
    ++v_.posts;
    v_.postMs = k_.NuMs();
    v_.url = url;
    v_.body = body;
    v_.headers = h;
    // Without a connection only the reason is filled in and the response stays as the caller
    // passed it.
    if (!v_.antwoord.verbonden) {
      reason = v_.antwoord.reden;
      return false;
    }
    response = v_.antwoord.response;
    return true;
  }

 private:
  NepVerkeer& v_;
  VirtueleKlok& k_;
};

// The JSON goes in unescaped, which works because none of the texts used here contains a "<" or
// "&". Type 5 goes with the token replies and type 4 with the match replies.
std::string Envelop(int type, const std::string& json) {
  return "<Message><MessageType>" + std::to_string(type) + "</MessageType><JSON>" + json +
         "</JSON></Message>";
}

// Holds the same token text that Wissel gives to SetMatchGeheimen, so the tests can check that it
// is masked in the monitor and absent from the log.
const std::string kUrl = "https://match.example/matchingrequest-abc?bearer_token=GEHEIM123&x=1";

// The monitor's lines while a test runs, with MonitorModus on.
class MonitorOpvang {
 public:
  // The handler captures this, so the object has to stay at one address while it is installed.
  MonitorOpvang() : vorig_(MonitorModus) {
    MonitorModus = true;
    SetMatchMonitorRegel([this](const std::string& r) { regels.push_back(r); });
  }
  // The handler is removed before regels is destroyed; a line arriving later would otherwise be
  // pushed into a dead vector.
  ~MonitorOpvang() {
    SetMatchMonitorRegel(nullptr);
    MonitorModus = vorig_;
  }
  std::vector<std::string> regels;

 private:
  bool vorig_;
};

// Holds copies of the captured lines, because the capturing objects end together with Wissel.
struct Uitkomst {
  uint8_t state = 0;
  std::unique_ptr<MyHeritageMatchComplete> result;
  MyHeritageRateLimiting rate;
  int64_t gewachtMs = 0;  // before the POST
  int posts = 0;
  std::vector<std::string> log;
  std::vector<std::string> monitor;
  NepVerkeer verkeer;
};

// One exchange on its own thread, as the controller runs it.
Uitkomst Wissel(const MyHeritageRateLimiting& begin, const NepAntwoord& antwoord, uint8_t soort,
                bool direct, MyHeritageAccessToken* token = nullptr,
                std::function<void(Tovan&)> bijWachten = {}) {
  // Both captures are declared first and so destroyed last, which keeps them in place until the
  // exchange and everything it uses are gone.
  LogOpvang log;
  MonitorOpvang monitor;
  SetMatchGeheimen("GEHEIM123", "SLEUTEL456");
  VirtueleKlok klok;
  const int64_t start = klok.nu;
  Uitkomst u;
  u.verkeer.antwoord = antwoord;
  TovanLimieten limieten;
  // The record goes in with the starting limits and is read back after the exchange, so u.rate
  // shows what the exchange changed.
  limieten.Schrijf(begin);
  TovanOmgeving omgeving;
  omgeving.klok = &klok;
  omgeving.maakClient = [&u, &klok] { return std::make_unique<NepClient>(u.verkeer, klok); };
  TovanVerzoek v;
  v.url = kUrl;
  v.body = "{\"client_key\" : \"SLEUTEL456\", \"name\" : \"Truus\"}";
  v.soort = soort;
  v.direct = direct;
  v.digest = "abc";
  v.token = token;
  // Declared after the clock, the outcome, the limits and the environment, so it is destroyed
  // before the things its thread refers to.
  auto t = std::make_unique<Tovan>(v, limieten, omgeving);
  // Set before Resume, because the worker may read the hook from then on. It is wrapped only when
  // given: calling an empty std::function throws.
  if (bijWachten) klok.bijWachten = [&t, &bijWachten] { bijWachten(*t); };
  t->Resume();
  // What the worker wrote is read without a lock below, which is sound only once the thread has
  // ended.
  t->WaitFor();
  u.state = t->State();
  u.result = t->NeemResultaat();
  u.rate = limieten.Lees();
  u.posts = u.verkeer.posts;
  // With a POST this is the time up to that POST, for example 5002000 - 5000000 = 2000. Without
  // one it is all the time the clock moved, which is 0 when the first wait was stopped.
  u.gewachtMs = u.verkeer.postMs >= 0 ? u.verkeer.postMs - start : klok.nu - start;
  u.log = log.regels;
  u.monitor = monitor.regels;
  SetMatchGeheimen("", "");
  return u;
}

NepAntwoord Status(long status, platform::HttpHeaders headers = {}, std::string body = "") {
  NepAntwoord a;
  a.response.status = status;
  a.response.headers = std::move(headers);
  a.response.body = std::move(body);
  return a;
}

// Looks for the piece within a single line, not across lines. An empty list gives false, so a
// check that something is absent also passes when nothing was captured.
bool Bevat(const std::vector<std::string>& regels, const std::string& stuk) {
  for (const std::string& r : regels)
    if (r.find(stuk) != std::string::npos) return true;
  return false;
}

// Leaves limiet at its default, which the header test below relies on when it expects 30.
MyHeritageRateLimiting Rate(int32_t venster, int32_t resterend, int32_t wacht) {
  MyHeritageRateLimiting r;
  r.venster = venster;
  r.resterend = resterend;
  r.wacht = wacht;
  return r;
}

const std::string kTokenAntwoord =
    Envelop(5, "{\"bearer_token\" : \"NIEUWTOKEN\", \"life_time\" : 60}");
const std::string kMatchAntwoord = "{\"request_id\" : \"abc\", \"count\" : 3}";

TEST(Tovan, WaitsStatesAndResultsOfEveryCase) {
  struct Geval {
    const char* naam;
    MyHeritageRateLimiting begin;
    NepAntwoord antwoord;
    uint8_t soort;
    bool direct;
    // The window divided by the remaining requests, in whole seconds: 60 / 7 gives 8, so 8000 ms.
    // With 0 remaining it is the full window, 60000. A wait already in the record comes first:
    // 120000 + 2000 = 122000. Both parts are capped by kTovanMaxWachtMs.
    int64_t gewacht;  // ms before the POST
    // State 0 does not by itself mean success: 400 and 502 also end in 0 but without a result,
    // hence the separate result column. A 429 gives 1, unless its Retry-After does not fit in 32
    // bits, which gives 2.
    uint8_t state;
    bool result;
    // In seconds, unlike gewacht. A success clears it, even when the exchange began with 120. A
    // date in the past gives 0, and 503 keeps its Retry-After of 5 although it ends in state 2.
    int32_t wachtNa;  // the record's wait afterwards
  };
  const MyHeritageRateLimiting basis{};
  const std::string datum = "Tue, 14 Nov 2023 22:14:50 GMT";  // 1700000000 + 90 s
  const Geval gevallen[] = {
      {"defaults", basis, Status(200, {}, kTokenAntwoord), 5, false, 2000, 0, true, 0},
      {"remaining 0", Rate(60, 0, 0), Status(200, {}, kTokenAntwoord), 5, false, 60000, 0, true, 0},
      {"60 and 7", Rate(60, 7, 0), Status(200, {}, kTokenAntwoord), 5, false, 8000, 0, true, 0},
      {"wait 120 first", Rate(60, 30, 120), Status(200, {}, kTokenAntwoord), 5, false, 122000, 0,
       true, 0},
      {"longest wait clamped", Rate(60, 30, 2147483647), Status(200, {}, kTokenAntwoord), 5, false,
       kTovanMaxWachtMs + 2000, 0, true, 0},
      {"window past int32 ms", Rate(2147483647, 0, 0), Status(200, {}, kTokenAntwoord), 5, false,
       kTovanMaxWachtMs, 0, true, 0},
      {"429 Retry-After 120", basis, Status(429, {{"Retry-After", "120"}}), 4, true, 2000, 1, false,
       120},
      {"429 HTTP date", basis, Status(429, {{"retry-after", datum}}), 4, true, 2000, 1, false, 90},
      {"429 date passed", basis, Status(429, {{"Retry-After", "Sun, 06 Nov 1994 08:49:37 GMT"}}), 4,
       true, 2000, 1, false, 0},
      {"429 retry_after in body", basis, Status(429, {}, "{\"error\" : 429, \"retry_after\" : 30}"),
       4, true, 2000, 1, false, 30},
      {"429 Retry-After 2^31-1", basis, Status(429, {{"Retry-After", "2147483647"}}), 4, true, 2000,
       1, false, 2147483647},
      {"429 Retry-After past 32 bits", basis, Status(429, {{"Retry-After", "2147483648"}}), 4, true,
       2000, 2, false, 0},
      {"503 with 5", basis, Status(503, {{"Retry-After", "5"}}), 4, true, 2000, 2, false, 5},
      {"404", basis, Status(404), 4, true, 2000, 2, false, 0},
      {"400", basis, Status(400), 4, true, 2000, 0, false, 0},
      {"502", basis, Status(502), 4, false, 2000, 0, false, 0},
      {"direct match", basis, Status(200, {}, kMatchAntwoord), 4, true, 2000, 0, true, 0},
      {"relayed match", basis, Status(200, {}, Envelop(4, kMatchAntwoord)), 4, false, 2000, 0, true,
       0},
      {"empty body", basis, Status(200), 4, true, 2000, 2, false, 0},
      {"unreadable", basis, Status(200, {}, "<html>"), 4, true, 2000, 2, false, 0},
      {"reset", basis, NepAntwoord{false, "Connection reset by peer", {}}, 4, true, 2000, 2, false,
       0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const Uitkomst u = Wissel(g.begin, g.antwoord, g.soort, g.direct);
    // One POST in every row, failures included: the exchange does not retry by itself, it only
    // leaves the wait in the record.
    EXPECT_EQ(u.posts, 1);
    EXPECT_EQ(u.gewachtMs, g.gewacht);
    EXPECT_EQ(u.state, g.state);
    EXPECT_EQ(u.result != nullptr, g.result);
    EXPECT_EQ(u.rate.wacht, g.wachtNa);
    // Only the two fixed things are set on the request.
    ASSERT_EQ(u.verkeer.headers.size(), 1u);
    // The size is asserted first because index 0 is read here. A failed ASSERT ends the whole
    // test, so the later rows would not run.
    EXPECT_EQ(u.verkeer.headers[0].first, "Content-Type");
    EXPECT_EQ(u.verkeer.headers[0].second, "UTF-8");
    EXPECT_EQ(u.verkeer.url, kUrl);
    // Both halves are needed: state 2 covers a 200 with an unusable body and a lost connection,
    // the status covers 400 and 502, which end in state 0.
    if (g.state == 2 || g.antwoord.response.status >= 400) {
      // Every failure leaves a line, and it names the URL without its token.
      EXPECT_TRUE(Bevat(u.monitor, "[FOUT] ")) << ::testing::PrintToString(u.monitor);
      EXPECT_TRUE(Bevat(u.monitor, "matchingrequest-abc?bearer_token=***"));
    }
    for (const auto& regels : {u.log, u.monitor}) {
      EXPECT_FALSE(Bevat(regels, "GEHEIM123"));
      EXPECT_FALSE(Bevat(regels, "SLEUTEL456"));
    }
  }
}

TEST(Tovan, SuccessReadsTheRateLimitHeadersAndLogsOnlySizes) {
  // Starts with a wait of 45, so the 0 expected afterwards shows that success clears it. The
  // header names differ in case on purpose, and the repeated one carries another value.
  const Uitkomst u = Wissel(Rate(60, 30, 45),
                            Status(200,
                                   {{"X-Rate-Limit-Window", "120"},
                                    {"x-rate-limit-remaining", "0"},
                                    {"X-Rate-Limit-Remaining", "99"}},
                                   kTokenAntwoord),
                            5, false);
  EXPECT_EQ(u.rate.venster, 120);
  EXPECT_EQ(u.rate.limiet, 30);    // absent: kept
  EXPECT_EQ(u.rate.resterend, 0);  // the first value counts
  EXPECT_EQ(u.rate.wacht, 0);
  ASSERT_TRUE(u.result);
  EXPECT_EQ(u.result->token.token, "NIEUWTOKEN");
  // The log file gets sizes, the digest and the state, never a body.
  EXPECT_TRUE(Bevat(
      u.log, "Server request: " + std::to_string(u.verkeer.body.size()) + " bytes, digest abc"));
  EXPECT_TRUE(Bevat(u.log, "Server result: "));
  EXPECT_FALSE(Bevat(u.log, "Truus"));
  EXPECT_FALSE(Bevat(u.log, "NIEUWTOKEN"));
  // The monitor shows the bodies, with the client key taken out.
  EXPECT_TRUE(Bevat(u.monitor, "Helmrod to Tovan: request access token"));
  EXPECT_TRUE(Bevat(u.monitor, "\"name\" : \"Truus\""));
  EXPECT_TRUE(Bevat(u.monitor, "Tovan sent " + std::to_string(kTokenAntwoord.size()) + " bytes"));

  // A window past 32 bits fails the exchange and keeps the old value.
  const Uitkomst groot =
      Wissel(MyHeritageRateLimiting{},
             Status(200, {{"X-Rate-Limit-Window", "4294967296"}}, kTokenAntwoord), 5, false);
  // 4294967296 is 2^32 and would become 0 if cut to 32 bits. The token in the body is good, yet no
  // result is delivered.
  EXPECT_EQ(groot.state, 2);
  EXPECT_EQ(groot.rate.venster, 60);
  EXPECT_FALSE(groot.result);
}

TEST(Tovan, Status500GivesAnErrorResultOfTwelveHours) {
  // Unlike 400 and 502, a 500 does deliver a result: a valid one that carries the error code and a
  // count of 0.
  const Uitkomst u = Wissel(MyHeritageRateLimiting{}, Status(500), 4, true);
  EXPECT_EQ(u.state, 0);
  ASSERT_TRUE(u.result);
  EXPECT_EQ(u.result->foutcode, 500);
  EXPECT_TRUE(u.result->Geldig());
  EXPECT_EQ(u.result->match.count, 0);
  const DatumTijd van{Datum(u.result->match.requestDate), Tijd(u.result->match.requestTime)};
  const DatumTijd tot{Datum(u.result->match.nextDate), Tijd(u.result->match.nextTime)};
  // Both moments come from the result itself, so the check does not depend on when the test runs.
  EXPECT_EQ(DatumTijd::Add(van, 12, 0, 0, 0), tot);

  // A direct match result expires 30 days after it was read.
  const Uitkomst m = Wissel(MyHeritageRateLimiting{}, Status(200, {}, kMatchAntwoord), 4, true);
  ASSERT_TRUE(m.result);
  const DatumTijd mvan{Datum(m.result->match.requestDate), Tijd(m.result->match.requestTime)};
  const DatumTijd mtot{Datum(m.result->match.nextDate), Tijd(m.result->match.nextTime)};
  EXPECT_EQ(DatumTijd::Add(mvan, 30 * 24, 0, 0, 0), mtot);
  EXPECT_EQ(m.result->match.count, 3);
}

TEST(Tovan, Status401CountsAttemptsUpToTheLimit) {
  struct Geval {
    int32_t voor;
    uint8_t state;
    bool maxRegel;
  };
  // The count before the reply: 0 becomes 1 and 4 becomes 5, both still state 4. Only 5, becoming
  // 6, goes past the limit and gives state 2 with the extra line.
  for (const Geval g : {Geval{0, 4, false}, Geval{4, 4, false}, Geval{5, 2, true}}) {
    SCOPED_TRACE(g.voor);
    MyHeritageAccessToken token;
    token.pogingen = g.voor;
    const Uitkomst u =
        Wissel(MyHeritageRateLimiting{},
               Status(401, {}, Envelop(5, "{\"error\" : 401, \"error_description\" : \"x\"}")), 5,
               false, &token);
    // The exchange counts through the caller's pointer, so the token has to outlive it. The
    // attempt that goes past the limit is counted too.
    EXPECT_EQ(token.pogingen, g.voor + 1);
    EXPECT_EQ(u.state, g.state);
    EXPECT_EQ(Bevat(u.log,
                    "[FOUT] Maximum aantal pogingen voor het verkrijgen van een access "
                    "token bereikt"),
              g.maxRegel);
    EXPECT_EQ(Bevat(u.monitor,
                    "[ERROR] Maximum number of attempts to obtain access token is "
                    "reached"),
              g.maxRegel);
  }
}

TEST(Tovan, StopDuringTheFirstWaitMakesNoRequest) {
  const Uitkomst u = Wissel(Rate(60, 30, 120), Status(200, {}, kTokenAntwoord), 5, false, nullptr,
                            [](Tovan& t) { t.ZetStop(); });
  EXPECT_EQ(u.posts, 0);
  EXPECT_EQ(u.gewachtMs, 0);
  // A stopped exchange also ends in state 0, so only the missing result tells it from a success.
  EXPECT_EQ(u.state, 0);
  EXPECT_FALSE(u.result);
  EXPECT_TRUE(u.log.empty()) << ::testing::PrintToString(u.log);
  EXPECT_TRUE(u.monitor.empty());
}

TEST(Tovan, NumbersAndDates) {
  int64_t v = -1;
  EXPECT_TRUE(Tovan::IsNumber("0", v));
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(Tovan::IsNumber("2147483647", v));
  EXPECT_EQ(v, 2147483647);
  // Any number of digits is read without overflowing, past the 32-bit bound.
  EXPECT_TRUE(Tovan::IsNumber(std::string(400, '9'), v));
  // Only a lower bound is checked: the exact value for a number too large to hold is left open.
  EXPECT_GT(v, 2147483647);
  // Digits only: a sign, a space on either side, an exponent or a hex prefix is refused, so a
  // caller has to trim first.
  for (const char* slecht : {"", "-1", "+5", " 5", "5 ", "1e3", "0x10"})
    EXPECT_FALSE(Tovan::IsNumber(slecht, v)) << slecht;

  int64_t s = 0;
  EXPECT_TRUE(Tovan::LeesHttpDatum("Sun, 06 Nov 1994 08:49:37 GMT", s));
  EXPECT_EQ(s, 784111777);
  EXPECT_TRUE(Tovan::LeesHttpDatum("Thu, 29 Feb 2024 00:00:00 GMT", s));
  EXPECT_EQ(s, 1709164800);
  // Of the three date forms in HTTP only the fixed-length one with GMT is accepted. The two
  // obsolete forms fail, as do an unknown month, hour 25 and another zone name.
  for (const char* slecht : {"Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994",
                             "Sun, 06 Xyz 1994 08:49:37 GMT", "Sun, 06 Nov 1994 25:49:37 GMT",
                             "Sun, 06 Nov 1994 08:49:37 UTC", ""})
    EXPECT_FALSE(Tovan::LeesHttpDatum(slecht, s)) << slecht;
}

// The controller with fake exchanges: generations, trees and the release
// of replies nobody waits for.
class ControllerTest : public ::testing::Test {
 protected:
  ControllerTest() {
    omgeving_.klok = &klok_;
    omgeving_.maakClient = [this] { return std::make_unique<NepClient>(verkeer_, klok_); };
    // The default reply is a token, which matches soort 5 in Data.
    verkeer_.antwoord = Status(200, {}, kTokenAntwoord);
  }
  ThreadTovanData Data(Stamboom* boom) {
    ThreadTovanData d;
    d.boom = boom;
    d.soort = 5;
    d.digest = "abc";
    return d;
  }
  // A pump returns early when work arrives: the bound is a time, not a
  // number of turns.
  void WachtTot(const std::function<bool()>& klaar) {
    // Uses the real clock, since the worker is a real thread and the virtual clock would not move
    // while it is held.
    const auto tot = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!klaar() && std::chrono::steady_clock::now() < tot)
      platform::WaitAndPumpMainThread(std::chrono::milliseconds(10));
    // On a timeout ASSERT leaves only this helper; the test that called it goes on with its next
    // line.
    ASSERT_TRUE(klaar());
  }
  // The clock, the traffic and the environment belong to the fixture, so they outlive the
  // controller, which is a local of each test, and its worker.
  VirtueleKlok klok_;
  NepVerkeer verkeer_;
  TovanOmgeving omgeving_;
  LogOpvang log_;
};

// Made-up addresses that serve only to tell two trees apart; they must not be dereferenced.
Stamboom* const kBoomA = reinterpret_cast<Stamboom*>(0x1000);
Stamboom* const kBoomB = reinterpret_cast<Stamboom*>(0x2000);

TEST_F(ControllerTest, DeliversOnceAndRefusesASecondStart) {
  ThreadTovan c(omgeving_);
  EXPECT_EQ(c.GetToestand(), ThreadTovan::Toestand::kIdle);
  // Holds the worker in its wait until the test lets it go.
  std::atomic<bool> door{false};
  // Blocks the worker inside its wait, so the refused second start below meets a running exchange
  // for certain and not by luck of timing.
  klok_.bijWachten = [&door] {
    while (!door) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  std::vector<std::string> gekregen;
  ASSERT_TRUE(c.Start(Data(kBoomA), kUrl, "body", false, [&](Tovan& t) {
    auto r = t.NeemResultaat();
    gekregen.push_back(r ? r->token.token : "geen");
    c.Stop(true);
  }));
  EXPECT_EQ(c.GetToestand(), ThreadTovan::Toestand::kLoopt);
  EXPECT_FALSE(c.IsIdle());
  EXPECT_FALSE(
      c.Start(Data(kBoomA), kUrl, "tweede", false, [&](Tovan&) { gekregen.push_back("tweede"); }));
  EXPECT_EQ(c.LaatsteVerzoek().soort, 5);
  // Opened only after the checks on the running state; earlier, the exchange could already have
  // finished by then.
  door = true;
  WachtTot([&] { return c.IsIdle(); });
  // Comparing the whole vector shows both that the reply came once and that the refused start's
  // handler did not run.
  EXPECT_EQ(gekregen, std::vector<std::string>{"NIEUWTOKEN"});
  EXPECT_EQ(verkeer_.posts, 1);
  EXPECT_TRUE(Bevat(log_.regels, "00:00:00:00 start tovan-thread ["));
  EXPECT_FALSE(Bevat(log_.regels, "start tovan-thread [00000000]"));
  EXPECT_TRUE(Bevat(log_.regels, "]: [FOUT] thread loopt nog"));
  EXPECT_TRUE(Bevat(log_.regels, "]: normaal gestopt"));
  // With nothing running, Stop only adds a line, which must then be the last one in the log.
  c.Stop(false);
  EXPECT_TRUE(log_.regels.back().find("]: thread was niet gestart") != std::string::npos);
}

TEST_F(ControllerTest, AbortedExchangeReachesNoLaterTree) {
  ThreadTovan c(omgeving_);
  std::atomic<int> wachtend{0};
  std::atomic<bool> door{false};
  klok_.bijWachten = [&] {
    ++wachtend;
    while (!door) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  std::vector<std::string> gekregen;
  const auto handler = [&](const char* naam) {
    return [&gekregen, naam](Tovan& t) {
      gekregen.push_back(naam);
      t.NeemResultaat();
    };
  };
  ASSERT_TRUE(c.Start(Data(kBoomA), kUrl, "a", false, handler("A")));
  // Makes sure the worker is inside its wait, so that Abort hits an exchange under way.
  WachtTot([&] { return wachtend > 0; });
  c.Abort();
  c.Abort();  // the second does nothing
  EXPECT_EQ(c.GetToestand(), ThreadTovan::Toestand::kAfgebroken);
  // Nothing starts while aborted, and the old worker still holds the slot.
  EXPECT_FALSE(c.Start(Data(kBoomB), kUrl, "b", false, handler("B")));
  c.NieuweBoom();
  // The two differ here: the state is idle again for the new tree, while IsIdle stays false until
  // the old worker has ended. A new start needs both.
  EXPECT_EQ(c.GetToestand(), ThreadTovan::Toestand::kIdle);
  EXPECT_FALSE(c.IsIdle());
  door = true;
  WachtTot([&] { return c.IsIdle(); });
  // The stop flag ended its wait: no request was sent, nothing delivered.
  EXPECT_EQ(verkeer_.posts, 0);
  EXPECT_TRUE(gekregen.empty());
  // The door is still open, so this exchange passes its wait without being held.
  ASSERT_TRUE(c.Start(Data(kBoomB), kUrl, "b", false, handler("B")));
  // This handler does not call Stop, and the controller still becomes idle after the delivery.
  WachtTot([&] { return c.IsIdle(); });
  EXPECT_EQ(gekregen, std::vector<std::string>{"B"});
}

TEST_F(ControllerTest, StopWaitsAndReleasesAndTheDestructorJoins) {
  std::atomic<int> wachtend{0};
  // Only the stop flag ends a wait here; should it never come, the wait
  // ends after 30 s and the request it lets through fails the test.
  klok_.bijWachten = [&] {
    // Counted before the polling starts, so the test can tell that the worker has arrived in its
    // wait.
    ++wachtend;
    const auto tot = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!klok_.Gestopt() && std::chrono::steady_clock::now() < tot)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  int gekregen = 0;
  {
    ThreadTovan c(omgeving_);
    ASSERT_TRUE(c.Start(Data(kBoomA), kUrl, "a", false, [&](Tovan&) { ++gekregen; }));
    WachtTot([&] { return wachtend > 0; });
    c.Stop(false);
    // Checked without pumping in between: Stop must not return before the worker has ended and the
    // slot is free.
    EXPECT_TRUE(c.IsIdle());
    // Set back before the second start; otherwise the next WachtTot would pass at once on the
    // first worker's count.
    wachtend = 0;
    ASSERT_TRUE(c.Start(Data(kBoomA), kUrl, "b", false, [&](Tovan&) { ++gekregen; }));
    WachtTot([&] { return wachtend > 0; });
    c.Abort();
    // The controller goes with a thread let go of still running.
  }
  // Read after the scope, when the destructor has waited for the worker. Neither the stopped nor
  // the aborted exchange may have reached its handler.
  EXPECT_EQ(gekregen, 0);
  EXPECT_EQ(verkeer_.posts, 0);
}

}  // namespace
