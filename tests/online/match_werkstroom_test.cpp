// The matching workflow against a fake exchange controller and a fake main
// window over the family fixture: what each step sends, and what each end
// handler leaves in the queue, the stored records and the status.
#include "online/match_werkstroom.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/datum.h"
#include "app/globals.h"
#include "app/tijd.h"
#include "describe/online_match_status.h"
#include "fixtures/familie.h"
#include "fixtures/log_opvang.h"
#include "match_omgeving.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "model/tovan_entry.h"
#include "online/md5.h"
#include "online/tovan_antwoord.h"
#include "records/codes.h"
#include "records/persoon.h"
#include "settings/configuratie.h"

namespace {

using fixtures::Familie;

constexpr char kDienst[] = "https://dienst.test/";
constexpr char kTovan[] = "https://tovan.test/bericht";

// Month and day may be left out and are then 0.
uint32_t D(int jaar, int maand = 0, int dag = 0) {
  return Datum::Maak(jaar, maand, dag).GetWaarde();
}

// Stands in for the exchange controller without any network or thread. It records each accepted
// start and stays busy until the workflow calls Stop(true), so a test plays the reply by calling
// an end handler itself.
class NepVerbinding : public MatchVerbinding {
 public:
  // One accepted start with all its arguments; einde tells which end handler the reply is meant
  // for.
  struct Gestart {
    ThreadTovanData data;
    std::string url;
    std::string body;
    bool direct;
    MatchEinde einde;
  };
  bool IsIdle() override { return idle; }
  bool Afgebroken() const override { return afgebroken; }
  bool Start(const ThreadTovanData& data, std::string url, std::string body, bool direct,
             MatchEinde einde) override {
    // Kept before the idle check, so LaatsteVerzoek also gives the data of a start that was
    // refused. The end handlers can ask for it when the reply comes.
    laatste = data;
    if (!idle) return false;
    starts.push_back({data, std::move(url), std::move(body), direct, einde});
    idle = false;
    return true;
  }
  void Stop(bool beeindigd) override {
    // Only a finished exchange frees the controller; Stop(false) leaves it busy. The tests read
    // idle to see that a handler let go of it.
    if (beeindigd) {
      ++beeindigd_;
      idle = true;
    }
  }
  const ThreadTovanData& LaatsteVerzoek() const override { return laatste; }

  bool idle = true;
  bool afgebroken = false;
  int beeindigd_ = 0;
  std::vector<Gestart> starts;
  ThreadTovanData laatste;
};

// Stands in for the main window. It answers from plain fields that a test can change between two
// steps, and counts or stores what the workflow reports.
class NepVenster : public MatchWerkstroomVenster {
 public:
  struct Refresh {
    uint32_t id;
    size_t wachtrij;  // the queue's length when the window was told
  };
  Stamboom* Boom() override { return boom; }
  uint32_t HuidigePersoonId() override { return huidig; }
  bool ProgrammaSluit() override { return sluit; }
  void RefreshAfterMatch(uint32_t id) override {
    // The queue's length is noted at this moment, because it shows whether the entry was removed
    // before or after the window was told. Without a tree it counts as 0.
    refreshes.push_back({id, boom != nullptr ? boom->tovanWachtrij.size() : 0});
  }
  void ToonHuidigePersoon() override { ++getoond; }
  void OnlineTabBezig() override { ++tabBezig; }
  void MonitorRegel(const std::string& tekst, bool metTijd) override {
    // The time itself would differ in each run, so a "T " marks the lines that ask for one.
    monitor.push_back((metTijd ? "T " : "") + tekst);
  }

  Stamboom* boom = nullptr;
  // The current person is not one of those the tests queue, so a refresh of the current person can
  // be told apart from a refresh of the person asked for.
  uint32_t huidig = Familie::kPieter;
  bool sluit = false;
  std::vector<Refresh> refreshes;
  int getoond = 0;
  int tabBezig = 0;
  std::vector<std::string> monitor;
};

// A token reply that expires the given number of minutes from now. The count goes through int16_t,
// so it must stay within 32767. The tests use 120 and 20, on either side of the half hour that a
// new token must still have.
std::unique_ptr<MyHeritageMatchComplete> TokenAntwoord(int minuten) {
  auto r = std::make_unique<MyHeritageMatchComplete>();
  r->match.kind = 1;
  r->token.token = "TOKEN-GEHEIM";
  const DatumTijd verval = DatumTijd::Add(DatumTijdNu(), 0, static_cast<int16_t>(minuten), 0, 0);
  r->token.SetExpiry(verval.datum, verval.tijd);
  return r;
}

// An error reply without a token, as a refused client gets; each one counts as a failed attempt.
std::unique_ptr<MyHeritageMatchComplete> FoutAntwoord() {
  auto r = std::make_unique<MyHeritageMatchComplete>();
  r->foutcode = 401;
  r->foutOmschrijving = "invalid client";
  return r;
}

// A good reply with the given number of matches, requested now and due again 24 hours later. The
// times are real ones, so tests compare counts and not dates.
std::unique_ptr<MyHeritageMatchComplete> MatchAntwoord(int32_t aantal) {
  auto r = std::make_unique<MyHeritageMatchComplete>();
  r->match.kind = 1;
  r->match.count = aantal;
  r->match.recordPending = aantal;
  const DatumTijd nu = DatumTijdNu();
  const DatumTijd verval = DatumTijd::Add(nu, 24, 0, 0, 0);
  r->match.requestDate = nu.datum.GetWaarde();
  r->match.requestTime = nu.tijd.GetWaarde();
  r->match.nextDate = verval.datum.GetWaarde();
  r->match.nextTime = verval.tijd.GetWaarde();
  return r;
}

// The workflow under test with its fake surroundings. A test queues persons with Rij, sends with
// Stap, and plays the reply by calling an end handler of werkstroom_ directly. Members are built
// in the order of declaration: omgeving saves the settings first, and werkstroom_ comes last
// because it is given the connection, the token and the window.
class Werkstroom : public testing::Test {
 protected:
  Werkstroom()
      : status_(OnlineMatchStatus),
        monitor_(MonitorModus),
        modus_(MatchModus),
        werkstroom_(verbinding_, token_, venster_) {
    // These settings allow matching, and each test turns off what it needs. Only unconfirmed
    // matches are asked for, with a minimum confidence of 10, which is what the expected URLs
    // show.
    VOORKEUR_REC& v = Configuratie.Voorkeur;
    v.SetOnlineInformatieTonen(true);
    v.SetMyHeritageAan(true);
    v.SetMyHeritageDirect(true);
    v.SetOnlinePrivacyfilterAan(false);
    v.SetMatchOnbevestigd(true);
    v.SetMatchBevestigd(false);
    v.SetMatchAfgewezen(false);
    v.MinimaleBetrouwbaarheid = 10;
    std::strcpy(v.TovanUrl, kTovan);
    EXPECT_TRUE(omgeving.Register().WriteString(kHelmrodKey, "MatchDienstAdres", kDienst));
    // Status, monitor mode and match mode are globals outside Omgeving, so the constructor saved
    // them and the destructor puts them back.
    OnlineMatchStatus = kOnlineMatchActief;
    MonitorModus = false;
    f.Boom().onlineMatching = true;
    venster_.boom = &f.Boom();
  }
  ~Werkstroom() override {
    OnlineMatchStatus = status_;
    MonitorModus = monitor_;
    MatchModus = modus_;
  }

  // The ASSERT ends only this function and not the calling test. Queueing is refused while
  // matching is paused or switched off, so the status and the settings must be right before the
  // call.
  void Rij(uint32_t id) { ASSERT_TRUE(f.Boom().AddTovanEntry(id, 6, kTovanLos, false)) << id; }
  // One step of the workflow: directly at the service, or through the broker Tovan. It starts at
  // most one exchange.
  void Stap(bool direct) {
    if (direct) {
      werkstroom_.VraagMatches();
    } else {
      werkstroom_.VraagMatchesViaTovan();
    }
  }
  // The ids from front to back; the front entry is the one that is sent.
  std::vector<uint32_t> Wachtrij() {
    std::vector<uint32_t> ids;
    for (const TovanEntry& e : f.Boom().tovanWachtrij) ids.push_back(e.persoonId);
    return ids;
  }
  // A token for two hours, well past the half hour that is needed, so a direct step can skip the
  // token request.
  void GeldigToken() {
    const DatumTijd verval = DatumTijd::Add(DatumTijdNu(), 2, 0, 0, 0);
    token_.token = "TOKEN-GEHEIM";
    token_.SetExpiry(verval.datum, verval.tijd);
  }
  // Gives 0 when the person has no stored match, which the tests use as proof that nothing was
  // stored.
  int32_t OpgeslagenAantal(uint32_t id) { return f.Boom().GetMatchVanPersoon(id, 1).count; }

  online_test::Omgeving omgeving;
  Familie f;
  uint8_t status_;
  bool monitor_;
  bool modus_;
  NepVerbinding verbinding_;
  NepVenster venster_;
  MyHeritageAccessToken token_;
  MatchWerkstroom werkstroom_;
};

TEST_F(Werkstroom, NothingIsSentWhileAStepHasNothingToDoOrMayNotSend) {
  struct Geval {
    const char* wat;
    bool leeg;
    bool zonderBoom;
    bool bezig;
    uint8_t status;
    bool threadLoopt;
  };
  // Each row has one single obstacle, so a start that slips through points at the check that
  // failed.
  const Geval gevallen[] = {
      {"empty queue", true, false, false, kOnlineMatchActief, false},
      {"no tree", false, true, false, kOnlineMatchActief, false},
      {"long operation", false, false, true, kOnlineMatchActief, false},
      {"offline", false, false, false, kOnlineMatchGepauzeerd, false},
      {"switched off", false, false, false, kOnlineMatchUit, false},
      {"exchange running", false, false, false, kOnlineMatchActief, true},
  };
  for (const bool direct : {true, false}) {
    for (const Geval& g : gevallen) {
      f.Boom().tovanWachtrij.clear();
      // Queued before the status is changed, because the queue takes nobody while matching is
      // paused.
      if (!g.leeg) Rij(Familie::kTom);
      venster_.boom = g.zonderBoom ? nullptr : &f.Boom();
      // Held through a pointer because only one row needs it. It has to be gone again before the
      // next round, or that round would be blocked as well; deleting a null pointer does nothing.
      const BewerkingBezigScope* scope = g.bezig ? new BewerkingBezigScope : nullptr;
      OnlineMatchStatus = g.status;
      verbinding_.idle = !g.threadLoopt;
      Stap(direct);
      delete scope;
      EXPECT_TRUE(verbinding_.starts.empty()) << g.wat << " direct " << direct;
      EXPECT_EQ(Wachtrij().size(), g.leeg ? 0u : 1u) << g.wat;
      if (!g.leeg) {
        // The entry is not marked busy either, so a later step can still take it as new.
        EXPECT_FALSE(f.Boom().tovanWachtrij.front().bezig) << g.wat;
      }
      // Put back for the next round, which has to queue a person again.
      OnlineMatchStatus = kOnlineMatchActief;
    }
  }
  EXPECT_TRUE(venster_.refreshes.empty());
}

TEST_F(Werkstroom, SwitchedOffTheQueueTakesNobody) {
  // Either of the two settings is enough to keep a person out of the queue: the first refusal has
  // only the service off, the second only the online information.
  Configuratie.Voorkeur.SetMyHeritageAan(false);
  EXPECT_FALSE(f.Boom().AddTovanEntry(Familie::kTom, 6, kTovanLos, false));
  Configuratie.Voorkeur.SetMyHeritageAan(true);
  Configuratie.Voorkeur.SetOnlineInformatieTonen(false);
  EXPECT_FALSE(f.Boom().AddTovanEntry(Familie::kTom, 6, kTovanLos, false));
}

TEST_F(Werkstroom, AMissingSettingSendsNothingAndSaysWhyOnce) {
  // One entry serves all the rows. It stays in the queue because no row gets as far as sending it.
  Rij(Familie::kTom);
  struct Geval {
    const char* wat;
    bool direct;
    const char* sleutel;
    const char* dienst;
    const char* tovan;
    const char* regel;
  };
  const Geval gevallen[] = {
      {"no key", true, "", kDienst, kTovan,
       "Tovan: er wordt niets verzonden: er is geen client key ingesteld"},
      {"no broker", false, online_test::kSleutel, kDienst, "",
       "Tovan: er wordt niets verzonden: er is geen adres van Tovan ingesteld"},
      {"no service", true, online_test::kSleutel, "", kTovan,
       "Tovan: er wordt niets verzonden: er is geen adres van de matchdienst ingesteld"},
  };
  for (const Geval& g : gevallen) {
    EXPECT_TRUE(omgeving.Register().WriteString(kHelmrodKey, "MatchClientSleutel", g.sleutel));
    EXPECT_TRUE(omgeving.Register().WriteString(kHelmrodKey, "MatchDienstAdres", g.dienst));
    std::strcpy(Configuratie.Voorkeur.TovanUrl, g.tovan);
    LogOpvang log("Tovan");
    Stap(g.direct);
    // The second step with the same missing setting must stay silent; the log may hold one line
    // after both.
    Stap(g.direct);
    EXPECT_TRUE(verbinding_.starts.empty()) << g.wat;
    // The whole list is compared, so a second line or another text fails. A following row misses
    // something else and is reported again.
    EXPECT_EQ(log.regels, std::vector<std::string>{g.regel}) << g.wat;
  }
  // The service address is not needed through the broker.
  EXPECT_TRUE(
      omgeving.Register().WriteString(kHelmrodKey, "MatchClientSleutel", online_test::kSleutel));
  std::strcpy(Configuratie.Voorkeur.TovanUrl, kTovan);
  // The last row left the service address empty and it is not filled in again, yet the step
  // through the broker starts.
  Stap(false);
  EXPECT_EQ(verbinding_.starts.size(), 1u);
}

// The front entries of persons deleted after queueing are dropped with a
// log line in both modes; the broker used to get them as queued.
TEST_F(Werkstroom, DeletedPersonsAreDroppedBeforeTheThirdIsSentInBothModes) {
  for (const bool direct : {true, false}) {
    f.Boom().tovanWachtrij.clear();
    // A new connection is idle and has no starts, so the second mode begins like the first.
    verbinding_ = NepVerbinding();
    TovanEntry weg;
    weg.persoonId = 12;  // the fixture's deleted slot
    // Pushed straight into the queue with nothing but the person number filled in, so the step has
    // to notice by itself that the person is gone.
    f.Boom().tovanWachtrij.push_back(weg);
    f.Boom().tovanWachtrij.push_back(weg);
    Rij(Familie::kTom);
    LogOpvang log("Tovan:");
    Stap(direct);
    EXPECT_EQ(log.regels, (std::vector<std::string>{"Tovan: persoon is inmiddels verwijderd",
                                                    "Tovan: persoon is inmiddels verwijderd"}));
    ASSERT_EQ(verbinding_.starts.size(), 1u) << direct;
    EXPECT_EQ(Wachtrij(), std::vector<uint32_t>{Familie::kTom});
    EXPECT_TRUE(f.Boom().tovanWachtrij.front().bezig);
    const auto& s = verbinding_.starts[0];
    // The same address in both modes: without a valid token the direct way also begins at Tovan,
    // with a token request. Only the end handler tells the two apart.
    EXPECT_EQ(s.url, kTovan);
    EXPECT_NE(s.body.find("<Reference>" + std::to_string(Familie::kTom) + "</Reference>"),
              std::string::npos);
    EXPECT_EQ(s.einde, direct ? MatchEinde::kToken : MatchEinde::kViaTovan);
  }
}

// Checks the URL alone, without a queue or a start. The states always come in the order pending,
// confirmed, rejected, and with none chosen the parameter stays but is empty.
TEST_F(Werkstroom, TheQueryOfTheDirectRequest) {
  GeldigToken();
  struct Geval {
    bool pending, confirmed, rejected;
    int vertrouwen;
    bool geldig;
    const char* query;
  };
  const Geval gevallen[] = {
      {true, false, false, 10, true,
       "?bearer_token=TOKEN-GEHEIM&match_status=pending&minimal_match_confidence=10&list_matches="
       "1"},
      {false, false, false, 60, true,
       "?bearer_token=TOKEN-GEHEIM&match_status=&minimal_match_confidence=60&list_matches=1"},
      {true, true, true, 0, true,
       "?bearer_token=TOKEN-GEHEIM&match_status=pending,confirmed,rejected"
       "&minimal_match_confidence=0&list_matches=1"},
      {false, true, false, 100, false,
       "?bearer_token=&match_status=confirmed&minimal_match_confidence=100&list_matches=1"},
  };
  for (const Geval& g : gevallen) {
    VOORKEUR_REC& v = Configuratie.Voorkeur;
    v.SetMatchOnbevestigd(g.pending);
    v.SetMatchBevestigd(g.confirmed);
    v.SetMatchAfgewezen(g.rejected);
    v.MinimaleBetrouwbaarheid = g.vertrouwen;
    // With this flag off the token is left out of the URL although its text is still filled in, as
    // the last row shows.
    token_.geldig = g.geldig;
    // Both slashes at the end of the address are dropped and one is put back.
    EXPECT_EQ(MatchWerkstroom::MatchUrl("https://dienst.test//", "d1g", token_),
              std::string("https://dienst.test/matchingrequest-d1g") + g.query);
  }
}

TEST_F(Werkstroom, AValidTokenStartsTheMatchAtOnceAndTheReplyIsStored) {
  GeldigToken();
  Rij(Familie::kTom);
  // Copied before the step, since the entry is gone once the reply has been handled.
  const std::string digest = f.Boom().tovanWachtrij.front().digest;
  Stap(true);
  ASSERT_EQ(verbinding_.starts.size(), 1u);
  const auto& s = verbinding_.starts[0];
  EXPECT_EQ(s.einde, MatchEinde::kMatch);
  EXPECT_EQ(s.url, "https://dienst.test/matchingrequest-" + digest +
                       "?bearer_token=TOKEN-GEHEIM&match_status=pending"
                       "&minimal_match_confidence=10&list_matches=1");
  EXPECT_EQ(s.body, f.Boom().tovanWachtrij.front().body);
  // A match start carries no digest in its data, while a token start does, because the match still
  // has to follow from it.
  EXPECT_TRUE(s.data.digest.empty());
  // The direct step shows the request under way at once.
  ASSERT_EQ(venster_.refreshes.size(), 1u);
  EXPECT_EQ(venster_.refreshes[0].id, Familie::kTom);

  // State 0 with 3 matches: the entry leaves the queue, the 3 is stored, the controller is freed
  // and the window is told a second time.
  werkstroom_.MatchRequestDone(0, MatchAntwoord(3));
  EXPECT_TRUE(Wachtrij().empty());
  EXPECT_EQ(OpgeslagenAantal(Familie::kTom), 3);
  EXPECT_TRUE(verbinding_.idle);
  ASSERT_EQ(venster_.refreshes.size(), 2u);
  EXPECT_EQ(venster_.refreshes[1].id, Familie::kTom);
}

TEST_F(Werkstroom, TheTokenReplyStartsTheMatchWithTheKeptBody) {
  Rij(Familie::kTom);
  const TovanEntry voor = f.Boom().tovanWachtrij.front();
  Stap(true);
  ASSERT_EQ(verbinding_.starts.size(), 1u);
  // The reference points into starts. The token reply adds a second start, which may move the
  // vector, so t is not used after that.
  const auto& t = verbinding_.starts[0];
  EXPECT_EQ(t.einde, MatchEinde::kToken);
  EXPECT_EQ(t.data.soort, 5);
  // The token request takes the digest and the body of the entry along, so that the match can be
  // started from them when the token arrives.
  EXPECT_EQ(t.data.digest, voor.digest);
  EXPECT_EQ(t.data.body, voor.body);
  EXPECT_NE(t.body.find("<MessageType>5</MessageType>"), std::string::npos);

  // Earlier failures are forgotten once a token with enough time left has come: 3 goes back to 0.
  token_.pogingen = 3;
  werkstroom_.TokenRequestDone(0, TokenAntwoord(120));
  EXPECT_EQ(token_.pogingen, 0);
  ASSERT_EQ(verbinding_.starts.size(), 2u);
  EXPECT_EQ(verbinding_.starts[1].einde, MatchEinde::kMatch);
  EXPECT_NE(verbinding_.starts[1].url.find("matchingrequest-" + voor.digest +
                                           "?bearer_token=TOKEN-GEHEIM&"),
            std::string::npos);
  // The body is the one kept from the queue, character for character, so it still belongs to the
  // digest in the URL.
  EXPECT_EQ(verbinding_.starts[1].body, voor.body);
}

TEST_F(Werkstroom, ATokenThatExpiresWithinHalfAnHourCountsAnAttempt) {
  Rij(Familie::kTom);
  Stap(true);
  // Twenty minutes is under the half hour, so the token is not used: no match is started and the
  // attempt counter goes from 0 to 1.
  werkstroom_.TokenRequestDone(0, TokenAntwoord(20));
  EXPECT_EQ(token_.pogingen, 1);
  EXPECT_EQ(verbinding_.starts.size(), 1u);
  EXPECT_TRUE(verbinding_.idle);
  ASSERT_EQ(Wachtrij(), std::vector<uint32_t>{Familie::kTom});
  // The entry stays at the front and stays busy. Being busy must not keep the next step from
  // taking it, or the queue would be stuck on this person.
  EXPECT_TRUE(f.Boom().tovanWachtrij.front().bezig);
  // The next step asks again for the same busy entry.
  Stap(true);
  ASSERT_EQ(verbinding_.starts.size(), 2u);
  EXPECT_EQ(verbinding_.starts[1].einde, MatchEinde::kToken);
}

// After six error replies the seventh step gives up with status 2; applying
// the settings (or the pause command) brings matching back, where the
// counter used to stay above 5 until the program restarted.
TEST_F(Werkstroom, SixErrorRepliesStopMatchingUntilTheSettingsAreApplied) {
  Rij(Familie::kTom);
  // Each round is a full exchange: the step starts a token request, and the error reply frees the
  // controller and adds one to the counter. The entry stays in the queue.
  for (int i = 0; i < 6; ++i) {
    Stap(true);
    ASSERT_EQ(verbinding_.starts.size(), static_cast<size_t>(i + 1));
    werkstroom_.TokenRequestDone(0, FoutAntwoord());
  }
  EXPECT_EQ(token_.pogingen, 6);
  // Opened after the loop, so what was logged during the six replies is not counted.
  LogOpvang log("[FOUT]");
  // The counter stands at 6, above the limit of 5, so nothing is sent and matching is paused. The
  // entry is kept for when it resumes.
  Stap(true);
  EXPECT_EQ(verbinding_.starts.size(), 6u);
  EXPECT_EQ(OnlineMatchStatus, kOnlineMatchGepauzeerd);
  EXPECT_EQ(log.regels, std::vector<std::string>{"[FOUT] Maximum aantal pogingen voor het "
                                                 "verkrijgen van een access token bereikt"});
  EXPECT_EQ(Wachtrij(), std::vector<uint32_t>{Familie::kTom});
  // One more step while paused: the number of starts stays 6.
  Stap(true);
  EXPECT_EQ(verbinding_.starts.size(), 6u);

  // Clears the attempt counter. The status is set separately on the next line; both are needed
  // before a step will send again.
  werkstroom_.Hervat();
  OnlineMatchStatus = kOnlineMatchActief;
  Stap(true);
  ASSERT_EQ(verbinding_.starts.size(), 7u);
  EXPECT_EQ(verbinding_.starts[6].einde, MatchEinde::kToken);
}

TEST_F(Werkstroom, TheStateOfAMatchReplyDecidesTheQueue) {
  struct Geval {
    bool direct;
    uint8_t state;
    std::vector<uint32_t> over;
    int32_t opgeslagen;
  };
  // State 0 stores the 2 matches and removes Tom. States 1 and 4 also remove Tom but store
  // nothing. State 2 stores nothing and empties the whole queue, Jan included.
  const Geval gevallen[] = {
      {true, 0, {Familie::kJan}, 2},
      {true, 1, {Familie::kJan}, 0},
      {true, 4, {Familie::kJan}, 0},
      {true, 2, {}, 0},
      {false, 0, {Familie::kJan}, 2},
      {false, 1, {Familie::kJan}, 0},
      {false, 2, {}, 0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::string(g.direct ? "direct " : "relayed ") + std::to_string(g.state));
    f.Boom().tovanWachtrij.clear();
    // The first round finds no match of Tom yet.
    static_cast<void>(f.Boom().DeleteMatch(f.Boom().GetMatchVanPersoon(Familie::kTom, 1), true));
    verbinding_ = NepVerbinding();
    venster_.refreshes.clear();
    OnlineMatchStatus = kOnlineMatchActief;
    GeldigToken();
    Rij(Familie::kTom);
    Rij(Familie::kJan);
    // Sends Tom, who is in front; Jan only waits, to show whether the reply takes one entry or
    // all.
    Stap(g.direct);
    ASSERT_EQ(verbinding_.starts.size(), 1u);
    // The direct step has already told the window once. Cleared here, so that the single refresh
    // expected below is the one of the reply.
    venster_.refreshes.clear();
    const std::string wat =
        (g.direct ? "direct state " : "relayed state ") + std::to_string(g.state);
    if (g.direct) {
      werkstroom_.MatchRequestDone(g.state, MatchAntwoord(2));
    } else {
      werkstroom_.RelayedMatchRequestDone(g.state, MatchAntwoord(2));
    }
    // The state of the reply becomes the global matching status, which is why each round sets it
    // back to active before queueing.
    EXPECT_EQ(OnlineMatchStatus, g.state) << wat;
    EXPECT_EQ(Wachtrij(), g.over) << wat;
    EXPECT_EQ(OpgeslagenAantal(Familie::kTom), g.opgeslagen) << wat;
    EXPECT_TRUE(verbinding_.idle) << wat;
    ASSERT_EQ(venster_.refreshes.size(), 1u) << wat;
    if (g.state == 2) {
      // No person was handled in this case, so the window gets its own current person and not Tom.
      EXPECT_EQ(venster_.refreshes[0].id, venster_.huidig) << wat;
    } else {
      EXPECT_EQ(venster_.refreshes[0].id, Familie::kTom) << wat;
      // Through the broker the window is told before the entry goes.
      EXPECT_EQ(venster_.refreshes[0].wachtrij, g.direct ? 1u : 2u) << wat;
    }
  }
  // A token reply with state 2 empties the queue and shows the person again.
  f.Boom().tovanWachtrij.clear();
  verbinding_ = NepVerbinding();
  OnlineMatchStatus = kOnlineMatchActief;
  // The token is cleared, so that the step asks for one and the reply goes to the token handler.
  token_ = MyHeritageAccessToken();
  Rij(Familie::kTom);
  Stap(true);
  // No result comes with this state, so the handler has to act on the state alone.
  werkstroom_.TokenRequestDone(2, nullptr);
  EXPECT_TRUE(Wachtrij().empty());
  // The counter runs over the whole test, so the 1 also shows that none of the match replies above
  // called it.
  EXPECT_EQ(venster_.getoond, 1);
  EXPECT_FALSE(f.Boom().AddTovanEntry(Familie::kJan, 6, kTovanLos, false)) << "offline";
}

// A reply can arrive when the program may no longer act on it. It then has to leave the status,
// the queue and the stored records alone.
TEST_F(Werkstroom, AReplyThatNobodyMayTakeIsDroppedAndTheControllerIsIdleAgain) {
  struct Geval {
    const char* wat;
    bool blok, sluit, zonderBoom, afgebroken;
  };
  const Geval gevallen[] = {
      {"long operation", true, false, false, false},
      {"program closing", false, true, false, false},
      {"tree closed", false, false, true, false},
      {"aborted", false, false, false, true},
  };
  for (const Geval& g : gevallen) {
    f.Boom().tovanWachtrij.clear();
    verbinding_ = NepVerbinding();
    OnlineMatchStatus = kOnlineMatchActief;
    GeldigToken();
    Rij(Familie::kTom);
    Stap(true);
    ASSERT_EQ(verbinding_.starts.size(), 1u);
    // The obstacle is set up only after the step, because the same obstacle beforehand would have
    // kept the request from starting.
    const BewerkingBezigScope* scope = g.blok ? new BewerkingBezigScope : nullptr;
    venster_.sluit = g.sluit;
    venster_.boom = g.zonderBoom ? nullptr : &f.Boom();
    verbinding_.afgebroken = g.afgebroken;
    // State 2 would pause matching and empty the queue if it were taken, so an unchanged status
    // and queue prove that the reply was dropped.
    werkstroom_.MatchRequestDone(2, MatchAntwoord(5));
    delete scope;
    venster_.sluit = false;
    venster_.boom = &f.Boom();
    EXPECT_EQ(OnlineMatchStatus, kOnlineMatchActief) << g.wat;
    EXPECT_EQ(Wachtrij(), std::vector<uint32_t>{Familie::kTom}) << g.wat;
    EXPECT_EQ(OpgeslagenAantal(Familie::kTom), 0) << g.wat;
    // An aborted exchange was let go of by the controller already.
    EXPECT_EQ(verbinding_.idle, !g.afgebroken) << g.wat;
  }
}

TEST_F(Werkstroom, AReplyForAPersonDeletedMeanwhileStoresNothing) {
  GeldigToken();
  Rij(Familie::kHenk);
  Stap(true);
  // Deleted while the request is under way, so the check made before sending cannot catch it and
  // the end handler has to look again.
  f.Boom().DeletePersoon(Familie::kHenk);
  LogOpvang log("Tovan:");
  werkstroom_.MatchRequestDone(0, MatchAntwoord(4));
  EXPECT_TRUE(log.Bevat("Tovan: persoon is inmiddels verwijderd"));
  // No retry is kept for someone who no longer exists, and the controller is free for the next
  // person.
  EXPECT_TRUE(Wachtrij().empty());
  EXPECT_EQ(OpgeslagenAantal(Familie::kHenk), 0);
  EXPECT_TRUE(verbinding_.idle);
}

TEST_F(Werkstroom, TheBrokerBadgeChangesOnlyAfterItsReply) {
  MatchModus = true;
  Configuratie.Voorkeur.SetMyHeritageDirect(false);
  Rij(Familie::kTom);
  Stap(false);
  ASSERT_EQ(verbinding_.starts.size(), 1u);
  EXPECT_FALSE(verbinding_.starts[0].direct);
  EXPECT_NE(verbinding_.starts[0].body.find("<MessageType>3</MessageType>"), std::string::npos);
  // Nothing is refreshed at the moment of sending, unlike the direct step; only the online tab is
  // told that an exchange is busy.
  EXPECT_TRUE(venster_.refreshes.empty());
  EXPECT_EQ(venster_.tabBezig, 1);
  werkstroom_.RelayedMatchRequestDone(0, MatchAntwoord(1));
  ASSERT_EQ(venster_.refreshes.size(), 1u);
  EXPECT_EQ(OpgeslagenAantal(Familie::kTom), 1);
}

TEST_F(Werkstroom, TheMonitorLinesOfADirectRequest) {
  MonitorModus = true;
  GeldigToken();
  Rij(Familie::kTom);  // queued alone (relationship 4), asked for the first time
  // A copy, since the reply removes the entry while the collection and the summary are still
  // compared.
  const TovanEntry voor = f.Boom().tovanWachtrij.front();
  Stap(true);
  // Four lines come from the step and three from the reply, so the vector grows from 4 to 7.
  ASSERT_EQ(venster_.monitor.size(), 4u);
  EXPECT_EQ(venster_.monitor[0], "T Request collection: " + std::to_string(voor.collectie));
  EXPECT_EQ(venster_.monitor[1], "T Start request matches for unknown: " +
                                     std::to_string(Familie::kTom) + " " + voor.samenvatting);
  // The planned time is different in each run, so only the beginning is compared: rfind with
  // position 0 gives 0 when the line starts with this text.
  EXPECT_EQ(venster_.monitor[2].rfind("T Expected next request: ", 0), 0u);
  EXPECT_EQ(venster_.monitor[3], "T Reason for requiring match: new data");
  werkstroom_.MatchRequestDone(0, MatchAntwoord(1));
  ASSERT_EQ(venster_.monitor.size(), 7u);
  EXPECT_EQ(venster_.monitor[4].rfind("T Planned next request: ", 0), 0u);
  EXPECT_EQ(venster_.monitor[5], "T Finished request for matches");
  // The closing blank line is written without a time, hence no "T ".
  EXPECT_EQ(venster_.monitor[6], " ");
  // The request URL does contain the token, so this guards against that URL ending up in a monitor
  // line.
  for (const std::string& r : venster_.monitor)
    EXPECT_EQ(r.find("TOKEN-GEHEIM"), std::string::npos);

  struct Woord {
    int code;
    const char* reden;
    const char* relatie;
  };
  // One number is tried in both functions, but the two lists have nothing to do with each other: 4
  // is "expired data" as a reason and "unknown" as a relationship. Numbers without a word give
  // "unknown".
  const Woord woorden[] = {{0, "unknown", "individual"},   {1, "unknown", "spouse"},
                           {2, "new data", "parent"},      {3, "changed data", "child"},
                           {4, "expired data", "unknown"}, {5, "changed settings", "unknown"},
                           {6, "forced", "sibling"},       {7, "unknown", "unknown"}};
  for (const Woord& w : woorden) {
    EXPECT_STREQ(MatchReasonText(w.code), w.reden) << w.code;
    EXPECT_STREQ(RelationshipTypeText(w.code), w.relatie) << w.code;
  }
}

// With online privacy on, the body is built again when it is sent: the
// entry kept the body of the moment it was queued.
TEST_F(Werkstroom, ThePrivacyFilterIsAskedWhenTheRequestIsSent) {
  VOORKEUR_REC& v = Configuratie.Voorkeur;
  v.PrivacyfilterAan = 1;
  v.PrivacyJaren[0] = 100;
  v.PrivacyJaren[1] = 75;
  v.PrivacyJaren[2] = 0;
  v.PrivacyUitsluiten = 1;
  // Born in 1850 and died in 1920, so the filter shows her, while her partner born in 2002 is
  // hidden.
  PERSOON_REC oud = f.Persoon(40, "Aaltje", "Zichtbaar", kVrouw, D(1850, 1, 1));
  oud.persoon.deathDate = D(1920, 1, 1);
  PERSOON::Set(oud.persoon.flagsB, persoon_vlag::kBOverleden, true);
  f.VoegToe(oud);
  f.VoegToe(f.Persoon(43, "Jonge", "Partnernaam", kMan, D(2002, 1, 1)));
  f.Koppel(40, 43, kPartner, 0);
  f.SchrijfIndexen();

  // Queued while online privacy was off: both bodies name the young man.
  Rij(43);
  Rij(40);
  // Makes sure that the queued body really names him; otherwise his absence from the sent body
  // would prove nothing.
  ASSERT_NE(f.Boom().tovanWachtrij.back().body.find("Partnernaam"), std::string::npos);
  // Turned on after queueing, so the kept bodies are out of date when the step begins.
  v.SetOnlinePrivacyfilterAan(true);
  GeldigToken();
  LogOpvang log("Tovan:");
  Stap(true);
  EXPECT_EQ(log.regels, std::vector<std::string>{"Tovan: persoon wordt door het online "
                                                 "privacyfilter verborgen en is niet verzonden"});
  ASSERT_EQ(verbinding_.starts.size(), 1u);
  // He is gone from the queue for good, and she remains as the entry under way.
  EXPECT_EQ(Wachtrij(), std::vector<uint32_t>{40});
  const std::string& body = verbinding_.starts[0].body;
  EXPECT_NE(body.find("Aaltje"), std::string::npos);
  EXPECT_EQ(body.find("Partnernaam"), std::string::npos);
  EXPECT_EQ(body.find("Jonge"), std::string::npos);
  // The digest in the URL is computed from the body that is sent. The digest kept with the entry
  // belongs to the older body with his name and would no longer match.
  EXPECT_NE(verbinding_.starts[0].url.find("matchingrequest-" + Md5Hex(body) + "?"),
            std::string::npos);
}

}  // namespace
