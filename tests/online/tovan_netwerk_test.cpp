// Exchanges against the local test server playing the broker and the
// matching service: the real HTTP client and the real clock. A reply the
// test must not get is held far longer than any deadline here, so that
// only a stop, an abort or a time-out can end the exchange in time.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/globals.h"
#include "fixtures/log_opvang.h"
#include "fixtures/test_server.h"
#include "online/match_opslag.h"
#include "online/thread_tovan.h"
#include "online/tovan.h"
#include "platform/dispatcher.h"

namespace {

using fixtures::ScriptedReply;
using Klok = std::chrono::steady_clock;

const char kToken[] = "TOKEN0123456789XYZ";
const char kSleutel[] = "SLEUTEL0123456789";
const char kDigest[] = "0123456789abcdef0123456789abcdef";

std::string Envelop(int type, const std::string& json) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><Message><MessageType>" + std::to_string(type) +
         "</MessageType><JSON>" + json + "</JSON></Message>";
}

// Generous for a busy machine, far below the 120 s a held reply waits and
// the exchange's own time-out of 60 s.
constexpr std::chrono::seconds kGrens{30};

Stamboom* const kBoomA = reinterpret_cast<Stamboom*>(0x1000);
Stamboom* const kBoomB = reinterpret_cast<Stamboom*>(0x2000);

// Pumps the main thread until klaar() or the bound passes.
bool PompTot(const std::function<bool()>& klaar, std::chrono::milliseconds grens) {
  const auto tot = Klok::now() + grens;
  while (!klaar() && Klok::now() < tot)
    platform::WaitAndPumpMainThread(std::chrono::milliseconds(10));
  return klaar();
}

class TovanNetwerkTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = fixtures::TestServer::Start(startFout_); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(server_, nullptr) << startFout_;
    server_->ClearReplies();
    server_->ClearRequests();
    ::setenv("HELMROD_TEST_CA_FILE", server_->CaFile().c_str(), 1);
    monitorVorig_ = MonitorModus;
    MonitorModus = true;
    SetMatchMonitorRegel([this](const std::string& r) { monitor_.push_back(r); });
    SetMatchGeheimen(kToken, kSleutel);
  }
  void TearDown() override {
    SetMatchMonitorRegel(nullptr);
    SetMatchGeheimen("", "");
    MonitorModus = monitorVorig_;
  }

  // The direct match request's address: the token travels in the query.
  static std::string MatchPad() {
    return std::string("/matchingrequest-") + kDigest + "?bearer_token=" + kToken + "&reference=12";
  }
  static std::string Body() {
    return std::string("{\"client_key\" : \"") + kSleutel + "\", \"name\" : \"Truus\"}";
  }

  // No throttling wait unless a test asks for one.
  static MyHeritageRateLimiting GeenWacht() {
    MyHeritageRateLimiting r;
    r.venster = 0;
    return r;
  }

  // Starts tree A's match request on c, unthrottled, and pumps until the
  // server has it; gekregen counts the results handed over.
  void StartTotServer(ThreadTovan& c, int& gekregen) {
    c.ZetRateLimits(GeenWacht());
    ThreadTovanData data;
    data.soort = 4;
    data.boom = kBoomA;
    ASSERT_TRUE(c.Start(data, server_->HttpsUrl(MatchPad()), Body(), true,
                        [&gekregen](Tovan&) { ++gekregen; }));
    ASSERT_TRUE(PompTot([&] { return !server_->Requests().empty(); }, kGrens));
  }

  TovanOmgeving Omgeving(int64_t totaalMs = kTovanTotalTimeoutMs) {
    TovanOmgeving o;
    o.maakClient = [totaalMs] {
      platform::HttpLimits l;
      l.connect_timeout_ms = 2000;
      l.total_timeout_ms = totaalMs;
      l.max_bytes = static_cast<int64_t>(kMaxAntwoord);
      l.max_redirects = 0;
      return platform::MakeHttpClient(l);
    };
    return o;
  }

  struct Uitkomst {
    uint8_t state = 0;
    std::unique_ptr<MyHeritageMatchComplete> result;
    MyHeritageRateLimiting rate;
  };

  Uitkomst Wissel(const std::string& url, uint8_t soort, bool direct, const TovanOmgeving& omgeving,
                  MyHeritageAccessToken* token = nullptr, const std::string& body = Body()) {
    TovanLimieten limieten;
    limieten.Schrijf(GeenWacht());
    TovanVerzoek v;
    v.url = url;
    v.body = body;
    v.soort = soort;
    v.direct = direct;
    v.digest = kDigest;
    v.token = token;
    Tovan t(v, limieten, omgeving);
    t.Resume();
    t.WaitFor();
    Uitkomst u;
    u.state = t.State();
    u.result = t.NeemResultaat();
    u.rate = limieten.Lees();
    return u;
  }

  void GeenGeheimen() {
    for (const std::string& r : log_.regels) {
      EXPECT_EQ(r.find(kToken), std::string::npos) << r;
      EXPECT_EQ(r.find(kSleutel), std::string::npos) << r;
    }
    for (const std::string& r : monitor_) {
      EXPECT_EQ(r.find(kToken), std::string::npos) << r;
      EXPECT_EQ(r.find(kSleutel), std::string::npos) << r;
    }
  }

  static bool Bevat(const std::vector<std::string>& regels, const std::string& stuk) {
    for (const std::string& r : regels)
      if (r.find(stuk) != std::string::npos) return true;
    return false;
  }

  static fixtures::TestServer* server_;
  static std::string startFout_;
  LogOpvang log_;
  std::vector<std::string> monitor_;
  bool monitorVorig_ = false;
};

fixtures::TestServer* TovanNetwerkTest::server_ = nullptr;
std::string TovanNetwerkTest::startFout_;

TEST_F(TovanNetwerkTest, EachKindOfExchange) {
  ScriptedReply token;
  token.body =
      Envelop(5, std::string("{\"bearer_token\" : \"") + kToken + "\", \"life_time\" : 60}");
  token.headers = {{"X-Rate-Limit-Window", "60"}, {"X-Rate-Limit-Remaining", "12"}};
  server_->ReplyByType("/broker", 5, token);
  ScriptedReply relayed;
  relayed.body = Envelop(4, "{\"request_id\" : \"r1\", \"count\" : 2}");
  server_->ReplyByType("/broker", 3, relayed);
  ScriptedReply direct;
  direct.body = "{\"request_id\" : \"d1\", \"count\" : 4}";
  direct.headers = {{"X-Rate-Limit-Limit", "9999999999"}};  // past 32 bits: refused
  server_->Reply(MatchPad(), direct);

  // The envelopes as the broker gets them; the client key is in both.
  const std::string vraagToken =
      std::string("<Message><MessageType>5</MessageType><Key>") + kSleutel + "</Key></Message>";
  const Uitkomst t =
      Wissel(server_->HttpsUrl("/broker"), 5, false, Omgeving(), nullptr, vraagToken);
  EXPECT_EQ(t.state, 0);
  ASSERT_TRUE(t.result);
  EXPECT_EQ(t.result->token.token, kToken);
  EXPECT_EQ(t.rate.resterend, 12);

  const Uitkomst m =
      Wissel(server_->HttpsUrl("/broker"), 4, false, Omgeving(), nullptr,
             "<Message><MessageType>3</MessageType><JSON>" + Body() + "</JSON></Message>");
  EXPECT_EQ(m.state, 0);
  ASSERT_TRUE(m.result);
  EXPECT_EQ(m.result->match.count, 2);

  const Uitkomst d = Wissel(server_->HttpsUrl(MatchPad()), 4, true, Omgeving());
  EXPECT_EQ(d.state, 2);
  EXPECT_FALSE(d.result);

  const auto verzoeken = server_->Requests();
  ASSERT_EQ(verzoeken.size(), 3u);
  for (const auto& r : verzoeken) {
    EXPECT_EQ(r.scheme, "https");
    EXPECT_EQ(r.method, "POST");
    EXPECT_NE(r.headers.find("Content-Type: UTF-8\r\n"), std::string::npos);
  }
  EXPECT_EQ(verzoeken[0].body, vraagToken);
  // The token reached the server, and nothing of ours shows it.
  EXPECT_EQ(verzoeken[2].path, MatchPad());
  EXPECT_TRUE(Bevat(monitor_, "Truus"));
  EXPECT_TRUE(Bevat(monitor_, "bearer_token=***"));
  GeenGeheimen();
}

TEST_F(TovanNetwerkTest, ServerStatusesAndBrokenReplies) {
  struct Geval {
    const char* naam;
    ScriptedReply antwoord;
    uint8_t state;
    bool result;
    int32_t wacht;
  };
  const auto maak = [](int status, std::map<std::string, std::string> h = {},
                       std::string body = "") {
    ScriptedReply r;
    r.status = status;
    r.headers = std::move(h);
    r.body = std::move(body);
    return r;
  };
  ScriptedReply kort = maak(200, {}, "{\"request_id\" : \"d1\", \"count\" : 4}");
  kort.cut = 10;
  ScriptedReply reset;
  reset.reset = true;
  const Geval gevallen[] = {
      {"400", maak(400), 0, false, 0},
      {"401", maak(401, {}, "{\"error\" : 401}"), 4, true, 0},  // the error text read
      {"404", maak(404), 2, false, 0},
      {"429 seconds", maak(429, {{"Retry-After", "120"}}), 1, false, 120},
      {"429 date", maak(429, {{"Retry-After", "Sun, 06 Nov 1994 08:49:37 GMT"}}), 1, false, 0},
      {"500", maak(500), 0, true, 0},
      {"502", maak(502), 0, false, 0},
      {"503", maak(503, {{"Retry-After", "5"}}), 2, false, 5},
      {"empty body", maak(200), 2, false, 0},
      {"cut short", kort, 2, false, 0},
      {"reset", reset, 2, false, 0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    server_->Reply(MatchPad(), g.antwoord);
    MyHeritageAccessToken token;
    const Uitkomst u = Wissel(server_->HttpsUrl(MatchPad()), 4, true, Omgeving(), &token);
    EXPECT_EQ(u.state, g.state);
    EXPECT_EQ(u.result != nullptr, g.result);
    EXPECT_EQ(u.rate.wacht, g.wacht);
  }
  EXPECT_TRUE(Bevat(log_.regels, "[FOUT] "));
  GeenGeheimen();
}

TEST_F(TovanNetwerkTest, RefusedAddressesAndTimeOut) {
  ScriptedReply traag;
  traag.delay = 120;
  traag.body = "{\"request_id\" : \"d1\"}";
  server_->Reply(MatchPad(), traag);
  // A reply held past the time-out (a short one here): the time-out ends it.
  const auto begin = Klok::now();
  EXPECT_EQ(Wissel(server_->HttpsUrl(MatchPad()), 4, true, Omgeving(300)).state, 2);
  EXPECT_LT(Klok::now() - begin, kGrens);

  server_->Reply(MatchPad(), ScriptedReply{});
  server_->ClearRequests();
  // A certificate for another name, and plain http: nothing is exchanged.
  EXPECT_EQ(Wissel(server_->OtherNameUrl(MatchPad()), 4, true, Omgeving()).state, 2);
  EXPECT_EQ(Wissel(server_->HttpUrl(MatchPad()), 4, true, Omgeving()).state, 2);
  EXPECT_TRUE(server_->Requests().empty());
  EXPECT_TRUE(Bevat(log_.regels, "[FOUT] alleen https-adressen worden gebruikt"));
  // Even a scripted redirect to the same host is not followed.
  ScriptedReply weg;
  weg.redirect = server_->HttpsUrl("/elders");
  server_->Reply(MatchPad(), weg);
  EXPECT_EQ(Wissel(server_->HttpsUrl(MatchPad()), 4, true, Omgeving()).state, 2);
  EXPECT_EQ(server_->Requests().size(), 1u);
  GeenGeheimen();
}

TEST_F(TovanNetwerkTest, AbortEndsADelayedReplyAndAThrottleWait) {
  ScriptedReply traag;
  traag.delay = 120;
  traag.body = "{\"request_id\" : \"laat\", \"count\" : 1}";
  server_->Reply(MatchPad(), traag);
  ScriptedReply snel;
  snel.body = "{\"request_id\" : \"b\", \"count\" : 7}";
  server_->Reply("/matchingrequest-b", snel);

  ThreadTovan c(Omgeving());
  c.ZetRateLimits(GeenWacht());
  std::vector<std::pair<Stamboom*, int32_t>> gekregen;
  const auto handler = [&gekregen](Tovan& t) {
    auto r = t.NeemResultaat();
    gekregen.emplace_back(t.Boom(), r ? r->match.count : -1);
  };
  ThreadTovanData data;
  data.soort = 4;
  data.boom = kBoomA;
  // The server holds the reply; the abort cuts the transfer.
  ASSERT_TRUE(c.Start(data, server_->HttpsUrl(MatchPad()), Body(), true, handler));
  ASSERT_TRUE(PompTot([&] { return !server_->Requests().empty(); }, kGrens));
  c.Abort();
  c.NieuweBoom();  // tree B opened meanwhile
  EXPECT_TRUE(PompTot([&] { return c.IsIdle(); }, kGrens));
  data.boom = kBoomB;
  ASSERT_TRUE(c.Start(data, server_->HttpsUrl("/matchingrequest-b"), Body(), true, handler));
  EXPECT_TRUE(PompTot([&] { return c.IsIdle(); }, kGrens));
  ASSERT_EQ(gekregen.size(), 1u);
  EXPECT_EQ(gekregen[0].first, kBoomB);
  EXPECT_EQ(gekregen[0].second, 7);

  // In a throttle wait of an hour: the abort ends it, with no request.
  server_->ClearRequests();
  MyHeritageRateLimiting lang = GeenWacht();
  lang.wacht = 3600;
  c.ZetRateLimits(lang);
  data.boom = kBoomB;
  ASSERT_TRUE(c.Start(data, server_->HttpsUrl("/matchingrequest-b"), Body(), true, handler));
  c.Abort();
  EXPECT_TRUE(PompTot([&] { return c.IsIdle(); }, kGrens));
  EXPECT_TRUE(server_->Requests().empty());
  EXPECT_EQ(gekregen.size(), 1u);
}

TEST_F(TovanNetwerkTest, ControllerGoesWithAnExchangeUnderWay) {
  ScriptedReply traag;
  traag.delay = 120;
  traag.body = "{\"request_id\" : \"laat\"}";
  server_->Reply(MatchPad(), traag);
  int gekregen = 0;
  const auto begin = Klok::now();
  {
    auto c = std::make_unique<ThreadTovan>(Omgeving());
    ASSERT_NO_FATAL_FAILURE(StartTotServer(*c, gekregen));
    c->Abort();
    // As the main window goes: its controller joins the thread let go of.
  }
  EXPECT_LT(Klok::now() - begin, kGrens);
  EXPECT_EQ(gekregen, 0);
}

// The libcurl client, but its progress callback never stops a transfer:
// libcurl's calls of it (about one a second while the server is silent)
// can then not be what ends a stopped exchange.
class ZonderVoortgangsStop final : public platform::HttpClient {
 public:
  explicit ZonderVoortgangsStop(std::unique_ptr<platform::HttpClient> echt)
      : echt_(std::move(echt)) {}
  bool GetText(const std::string& url, std::string& body, std::string& reason) override {
    return echt_->GetText(url, body, reason);
  }
  bool GetFile(const std::string& url, const std::string& path, const platform::HttpProgress&,
               std::string& reason) override {
    return echt_->GetFile(url, path, platform::HttpProgress(), reason);
  }
  bool Post(const std::string& url, const std::string& body, const platform::HttpHeaders& headers,
            platform::HttpResponse& response, std::string& reason) override {
    return echt_->Post(url, body, headers, response, reason);
  }
  bool PostWithProgress(const std::string& url, const std::string& body,
                        const platform::HttpHeaders& headers, const platform::HttpProgress&,
                        platform::HttpResponse& response, std::string& reason) override {
    return echt_->Post(url, body, headers, response, reason);
  }
  void Cancel() override { echt_->Cancel(); }

 private:
  std::unique_ptr<platform::HttpClient> echt_;
};

TEST_F(TovanNetwerkTest, AStopCutsTheTransferItselfWithTheReasonStopped) {
  // The reply is held for 120 s and the exchange's time-out is 60 s, both
  // past the bound: only the stop itself can end the transfer in time.
  ScriptedReply traag;
  traag.delay = 120;
  traag.body = "{\"request_id\" : \"laat\"}";
  server_->Reply(MatchPad(), traag);
  TovanOmgeving omgeving = Omgeving();
  omgeving.maakClient = [echt = omgeving.maakClient] {
    return std::make_unique<ZonderVoortgangsStop>(echt());
  };
  enum class Hoe { kAbort, kStop, kControllerGaat };
  const std::pair<const char*, Hoe> gevallen[] = {
      {"tree closed", Hoe::kAbort},
      {"stopped and waited for", Hoe::kStop},
      {"aborted as the main window goes", Hoe::kControllerGaat},
  };
  for (const auto& [naam, hoe] : gevallen) {
    SCOPED_TRACE(naam);
    server_->ClearRequests();
    log_.regels.clear();
    int gekregen = 0;
    auto c = std::make_unique<ThreadTovan>(omgeving);
    ASSERT_NO_FATAL_FAILURE(StartTotServer(*c, gekregen));
    const auto begin = Klok::now();
    switch (hoe) {
      case Hoe::kAbort:
        c->Abort();
        EXPECT_TRUE(PompTot([&] { return c->IsIdle(); }, kGrens));
        break;
      case Hoe::kStop:
        c->Stop(false);
        EXPECT_TRUE(c->IsIdle());
        break;
      case Hoe::kControllerGaat:
        c->Abort();
        c.reset();
        break;
    }
    EXPECT_LT(Klok::now() - begin, kGrens);
    EXPECT_TRUE(Bevat(log_.regels, "[FOUT] stopped - URL"))
        << ::testing::PrintToString(log_.regels);
    EXPECT_EQ(gekregen, 0);
  }
}

TEST_F(TovanNetwerkTest, AThrottleWaitSleeps) {
  // A wait of one window (an hour) stopped after 400 ms: the processor
  // time the process spent meanwhile is under a twentieth of the time
  // waited.
  TovanLimieten limieten;
  MyHeritageRateLimiting r;
  r.venster = 3600;
  r.resterend = 1;
  limieten.Schrijf(r);
  TovanVerzoek v;
  v.url = "https://127.0.0.1:1/";
  Tovan t(v, limieten, Omgeving());
  rusage voor{};
  getrusage(RUSAGE_SELF, &voor);
  const auto begin = Klok::now();
  std::thread stopper([&t] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    t.ZetStop();
  });
  t.Wait();
  const auto muur = Klok::now() - begin;
  stopper.join();
  rusage na{};
  getrusage(RUSAGE_SELF, &na);
  const auto us = [](const timeval& a) { return int64_t{a.tv_sec} * 1000000 + a.tv_usec; };
  const int64_t cpu = us(na.ru_utime) - us(voor.ru_utime) + us(na.ru_stime) - us(voor.ru_stime);
  const int64_t wand = std::chrono::duration_cast<std::chrono::microseconds>(muur).count();
  EXPECT_GE(wand, 350000);
  EXPECT_LT(wand, int64_t{30} * 1000000);  // the stop ended it, not the window
  EXPECT_LT(cpu * 20, wand) << cpu << " us of processor in " << wand << " us";
}

}  // namespace
