// The online matching of the main window end to end against the local test
// server playing the broker and the matching service over https: what
// leaves the computer under which settings, what comes back on the badge,
// the online page and the monitor, and that no secret is shown or logged.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <chrono>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/globals.h"
#include "describe/online_match_status.h"
#include "describe/person_complete.h"
#include "fixtures/familie_venster.h"
#include "fixtures/lettergrootte.h"
#include "fixtures/log_opvang.h"
#include "fixtures/test_server.h"
#include "model/publicatie_filter.h"
#include "online/forms/frm_my_heritage_monitor.h"
#include "online/match_opslag.h"
#include "online/match_verzoek.h"
#include "online/md5.h"
#include "online/online_resultaat.h"
#include "platform/cp1252.h"
#include "platform/dispatcher.h"
#include "records/persoon.h"
#include "ui/form_translator.h"

namespace {

using fixtures::Familie;
using fixtures::ScriptedReply;
using Klok = std::chrono::steady_clock;

// Token and key are long and unlike any other text here, so a plain search through a log line is
// enough to find a leak.
constexpr char kToken[] = "TOKENe2e0123456789QRSTUVW";
constexpr char kSleutel[] = "SLEUTELe2e0123456789abcdef";

// The JSON is put into the XML as it is, without escaping, so callers must pass text without < or
// &.
std::string Envelop(int type, const std::string& json) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><Message><MessageType>" + std::to_string(type) +
         "</MessageType><JSON>" + json + "</JSON></Message>";
}

// Headers and delay keep their defaults; a test that needs them sets them on the result.
ScriptedReply Antwoord(int status, const std::string& body) {
  ScriptedReply r;
  r.status = status;
  r.body = body;
  return r;
}

// The count of 3 is the sum of 2 pending and 1 confirmed. The badge, the online page and the
// stored records are all compared with it.
const char kMatches[] = R"({"request_id" : "0123456789abcdef0123456789abcdef",
  "link" : "https:\/\/matches.example.test\/r\/0123456789abcdef0123456789abcdef",
  "match_confidence" : 40, "count" : 3,
  "record_matches" : {"pending" : 2, "confirmed" : 1, "rejected" : 0},
  "smart_matches" : {"pending" : 0, "confirmed" : 0, "rejected" : 0},
  "all" : {"pending" : 2, "confirmed" : 1, "rejected" : 0}})";

// Each test changes the settings first and then calls Open, or PasToe when the window is already
// open, because changed settings count only once they are applied. Werk then drives the exchanges
// to their end, and the requests recorded by the server show what was really sent.
class OnlineMatchingTest : public fixtures::FamilieVensterTest {
 protected:
  void SetUp() override {
    server_.reset(fixtures::TestServer::Start(fout_));
    ASSERT_NE(server_, nullptr) << fout_;
    // Kept before the globals are overwritten, so that TearDown can put them back for the next
    // test.
    vorig_ = {MatchModus, MonitorModus, OnlineMatchStatus};
    MatchModus = true;
    MonitorModus = true;
    FrmMyHeritageMonitor = new TFrmMyHeritageMonitor();
    // The life time outlasts the half hour in which a token is renewed, so one token request
    // serves all matches of a test.
    server_->ReplyByType("/tovan", 5,
                         Antwoord(200, Envelop(5, std::string("{\"bearer_token\" : \"") + kToken +
                                                      "\", \"life_time\" : 120}")));
    server_->Reply("/matchingrequest-*", Antwoord(200, kMatches));

    VOORKEUR_REC& v = Configuratie.Voorkeur;
    v.SetOnlineInformatieTonen(true);
    v.SetMyHeritageAan(true);
    v.SetMyHeritageDirect(true);
    v.SetMatchOnbevestigd(true);
    v.MinimaleBetrouwbaarheid = 40;
    const std::string tovan = server_->HttpsUrl("/tovan");
    // Copies at most one byte less than the field holds and fills the rest of that range with
    // zeros; the last byte is not written.
    std::strncpy(v.TovanUrl, tovan.c_str(), sizeof v.TovanUrl - 1);
    // Online privacy on with a filter that hides the young and living.
    v.SetOnlinePrivacyfilterAan(true);
    v.PrivacyfilterAan = 1;
    v.PrivacyJaren[0] = 100;
    v.PrivacyJaren[1] = 75;
    v.PrivacyJaren[2] = 0;
    v.PrivacyUitsluiten = 1;
    // The client key and the service address are read from the registry instead of from
    // Configuratie, so a test that changes them writes here and applies the settings again.
    EXPECT_TRUE(register_.WriteString(kHelmrodKey, "MatchClientSleutel", kSleutel));
    EXPECT_TRUE(register_.WriteString(kHelmrodKey, "MatchDienstAdres", server_->HttpsUrl("")));
  }
  void TearDown() override {
    // The base class goes first, while the monitor and the changed globals still exist; the
    // monitor is deleted after that.
    fixtures::FamilieVensterTest::TearDown();
    delete FrmMyHeritageMonitor;
    FrmMyHeritageMonitor = nullptr;
    // The registered secrets are global and would otherwise still be masked in the log of a later
    // test.
    SetMatchGeheimen("", "");
    MatchModus = vorig_.match;
    MonitorModus = vorig_.monitor;
    OnlineMatchStatus = vorig_.status;
  }

  void Open() {
    OpenVenster(Familie::kPieter);
    MyHeritageRateLimiting geenWacht;
    geenWacht.venster = 0;
    // The limits are handed over before the settings are applied, so they are in place before the
    // first request can start.
    W().TovanThread.ZetRateLimits(geenWacht);
    PasToe();
  }
  // The settings applied as the preferences' close does.
  void PasToe() {
    W().ApplyOnlineInstellingen();
    // The tree's flag follows the status that the line above has just settled. Only switched off
    // clears it; a paused or waiting status leaves it set.
    familie_.Boom().onlineMatching = OnlineMatchStatus != kOnlineMatchUit;
  }

  // Idle turns until the open tree's queue is empty and no exchange runs,
  // also none an abort let go of.
  bool Werk() {
    // The limit makes a stuck exchange a failed assertion instead of a test that hangs; a steady
    // clock is not moved by a change of the system time.
    const auto tot = Klok::now() + std::chrono::seconds(30);
    while (Klok::now() < tot) {
      // Each turn needs all three calls: the idle handler takes the next step, the pump runs what
      // was handed to the main thread, and Qt handles its own events.
      W().AppIdle();
      platform::WaitAndPumpMainThread(std::chrono::milliseconds(10));
      QApplication::processEvents();
      // Either condition alone is too early: the last exchange may still run with an empty queue,
      // and the thread is idle between two entries.
      if (W().OpenStamboom->tovanWachtrij.empty() && W().TovanThread.IsIdle()) return true;
    }
    return false;
  }

  // Visits each person of the fixture and presses the match button as well, so both ways of asking
  // for a match are tried. Number 12 is the deleted slot and cannot be shown.
  void LoopDoorIedereen() {
    for (uint32_t id = Familie::kJan; id <= Familie::kTruus; ++id) {
      if (id == 12) continue;
      W().GotoPersoon(id, true);
      W().ButTovanMatch->click();
      W().AppIdle();
    }
  }

  std::vector<fixtures::RecordedRequest> Verzoeken() { return server_->Requests(); }

  // The ids the filter hides on the fixture, as they would appear in a body.
  std::vector<uint32_t> Verborgen() {
    std::vector<uint32_t> ids;
    for (uint32_t id = Familie::kJan; id <= Familie::kTruus; ++id) {
      if (id == 12) continue;
      PERSOON_REC p;
      {
        // The record is fetched with the privacy check off, so that the filter judges the real
        // data and not a record it has already hidden. The inner block ends this scope before the
        // next one turns the check on.
        const PrivacycontroleScope ruw(1);
        p = familie_.Boom().Personen().GetPersoon(id);
      }
      const PrivacycontroleScope aan(0);
      if (!familie_.Boom().EvaluatePrivacyfilter(p, false)) ids.push_back(id);
    }
    return ids;
  }

  // Built by the same function as the real request and under the present settings, so it changes
  // when they do. It can be empty, for a person of whom nothing may be sent.
  std::string Body(uint32_t id) {
    const PersonComplete pc(&familie_.Boom(), id, true);
    return platform::Cp1252ToUtf8(BouwMatchVerzoek(familie_.Boom(), pc));
  }

  void Beeld(QWidget& w, const QString& naam) {
    // The first grab is thrown away: it makes the widget settle its layout, so that the saved
    // picture shows the final state. The picture is not compared with anything; only saving it can
    // fail.
    w.grab();
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(Map() + "/" + naam));
  }

  std::string fout_;
  std::unique_ptr<fixtures::TestServer> server_;
  struct {
    bool match, monitor;
    uint8_t status;
  } vorig_{};
};

TEST_F(OnlineMatchingTest, NothingLeavesTheComputerUnlessMatchingIsSwitchedOnAndComplete) {
  // Set before Open, which applies the settings.
  Configuratie.Voorkeur.SetMyHeritageAan(false);
  Open();
  LogOpvang log("Tovan");
  EXPECT_EQ(OnlineMatchStatus, kOnlineMatchUit);
  LoopDoorIedereen();
  ASSERT_TRUE(Werk());
  EXPECT_TRUE(Verzoeken().empty());
  EXPECT_FALSE(W().ButOnlineResult->isVisible());
  const int tab = W().PageMain->indexOf(W().TabOnlineInformatie);
  EXPECT_FALSE(W().PageMain->isTabVisible(tab));

  // Switched on, but without a client key.
  EXPECT_TRUE(register_.WriteString(kHelmrodKey, "MatchClientSleutel", ""));
  Configuratie.Voorkeur.SetMyHeritageAan(true);
  // The empty key and the switch take effect only here.
  PasToe();
  LoopDoorIedereen();
  ASSERT_TRUE(Werk());
  EXPECT_TRUE(Verzoeken().empty());
  EXPECT_TRUE(log.Bevat("Tovan: er wordt niets verzonden: er is geen client key ingesteld"));
  // The page follows the service's switch alone, so it is visible although the missing key keeps
  // everything from being sent.
  EXPECT_TRUE(W().PageMain->isTabVisible(tab));
}

TEST_F(OnlineMatchingTest, ThePersonShownAndItsFamilyAreMatchedAndTheBadgeTurnsGreen) {
  Open();
  LogOpvang log;
  ASSERT_EQ(OnlineMatchStatus, kOnlineMatchActief);
  // The move to a person queues it with its close family.
  W().GotoPersoon(Familie::kPieter, true);
  std::set<std::string> verwacht;
  std::vector<uint32_t> wachtend;
  // The ids are copied now, because the queue is empty once Werk has returned.
  for (const TovanEntry& e : familie_.Boom().tovanWachtrij) wachtend.push_back(e.persoonId);
  ASSERT_FALSE(wachtend.empty());
  for (const uint32_t id : wachtend) {
    const std::string body = Body(id);
    // An empty body leads to no request, so its digest must not be expected.
    if (!body.empty()) verwacht.insert(Md5Hex(body));
  }
  // The badge shows "?" once the step sent the person's first exchange.
  W().AppIdle();
  EXPECT_TRUE(W().ButOnlineResult->isVisible());
  EXPECT_TRUE(W().TimerTovan->isActive());
  // This is the colour while the answer is awaited; the other green comes when there are matches.
  EXPECT_EQ(W().ButOnlineResult->palette().color(QPalette::Window), QColor::fromRgb(kGeldGroen));
  // The timer's handler is called directly, so the test need not wait for the blinking.
  W().TimerTovanTimer();
  const QString een = W().LblMatchCount->text();
  W().TimerTovanTimer();
  // The two texts are "?" and empty, in either order. Joined with a bar they count 2 characters;
  // twice "?" would give 3 and twice empty 1.
  EXPECT_EQ(QStringList({een, W().LblMatchCount->text()}).join("|").size(), 2) << "? and empty";
  ASSERT_TRUE(Werk());

  const std::vector<fixtures::RecordedRequest> verzoeken = Verzoeken();
  // At least the token request and one match.
  ASSERT_GE(verzoeken.size(), 2u);
  EXPECT_EQ(verzoeken[0].path, "/tovan");
  EXPECT_NE(verzoeken[0].body.find("<MessageType>5</MessageType>"), std::string::npos);
  std::set<std::string> gezien;
  const std::vector<uint32_t> verborgen = Verborgen();
  // Without hidden persons the search through the bodies below would pass without checking
  // anything.
  ASSERT_FALSE(verborgen.empty());
  const std::string guid = GuidTekst(familie_.Boom().Header().treeGuid);
  for (size_t i = 1; i < verzoeken.size(); ++i) {
    const auto& v = verzoeken[i];
    ASSERT_EQ(v.path.rfind("/matchingrequest-", 0), 0u) << v.path;
    // Status, confidence and token come from SetUp, so this also shows that the applied settings
    // reach the address.
    EXPECT_NE(v.path.find("?bearer_token=" + std::string(kToken) +
                          "&match_status=pending&minimal_match_confidence=40&list_matches=1"),
              std::string::npos)
        << v.path;
    // "/matchingrequest-" is 17 characters long, and the 32 digits of the digest follow it.
    const std::string digest = v.path.substr(17, 32);
    // The body is the one the builder makes now, and its digest names it.
    EXPECT_EQ(Md5Hex(v.body), digest);
    gezien.insert(digest);
    // The id is searched with its closing quote, so that hidden person 1 is not found in the id of
    // person 12.
    for (const uint32_t weg : verborgen)
      EXPECT_EQ(v.body.find("\"" + guid + "-" + std::to_string(weg) + "\""), std::string::npos)
          << weg << " in " << v.body;
  }
  // Equal sets mean that no expected person was left out and nobody else was sent. A request sent
  // twice would not show here.
  EXPECT_EQ(gezien, verwacht);

  // Pieter's badge: three matches, green, underlined; his result tree.
  W().GotoPersoon(Familie::kPieter, false);
  ASSERT_TRUE(Werk());
  EXPECT_TRUE(W().ButOnlineResult->isVisible());
  EXPECT_EQ(W().LblMatchCount->text(), QStringLiteral("3"));
  EXPECT_EQ(W().ButOnlineResult->palette().color(QPalette::Window), QColor::fromRgb(kMatchGroen));
  EXPECT_TRUE(W().LblMatchCount->font().underline());
  EXPECT_EQ(W().LblMatchesWaarde->text(), QStringLiteral("3"));
  ASSERT_EQ(W().ListResult->topLevelItemCount(), 1);
  EXPECT_EQ(W().ListResult->topLevelItem(0)->text(0),
            QStringLiteral("Matches (minimal confidence: 40)"));
  // The blinking stops once the answer is in.
  EXPECT_FALSE(W().TimerTovan->isActive());

  // Pictures at normal and at one and a half times the letter size. The person is shown again
  // inside the loop, so the page is filled with that size in force.
  for (const auto& [schaal, achter] : {std::pair{1.0, "100"}, std::pair{1.5, "150"}}) {
    const Lettergrootte letters(schaal);
    W().GotoPersoon(Familie::kPieter, false);
    W().PageMain->setCurrentWidget(W().TabOnlineInformatie);
    Beeld(W(), QStringLiteral("online_tab_%1.png").arg(QString::fromLatin1(achter)));
    Beeld(*W().ButOnlineResult->parentWidget(),
          QStringLiteral("online_badge_%1.png").arg(QString::fromLatin1(achter)));
  }

  // Nothing secret in any line of the log or of the monitor.
  for (const std::string& r : log.regels) {
    EXPECT_EQ(r.find(kToken), std::string::npos) << r;
    EXPECT_EQ(r.find(kSleutel), std::string::npos) << r;
  }
  const std::string monitor = QStringToCp1252(FrmMyHeritageMonitor->MemoLog->toPlainText());
  // Shows that the monitor did log something; on an empty log the two searches below would always
  // succeed.
  EXPECT_NE(monitor.find("Start request matches for "), std::string::npos);
  EXPECT_EQ(monitor.find(kToken), std::string::npos);
  EXPECT_EQ(monitor.find(kSleutel), std::string::npos);
}

TEST_F(OnlineMatchingTest, TheMonitorShowsWaitAndOfflineAndAnExpiringTokenIsRenewed) {
  Open();
  W().MitMyHeritageMonitorClick();
  ASSERT_TRUE(FrmMyHeritageMonitor->isVisible());
  EXPECT_EQ(FrmMyHeritageMonitor->GetStamboom(), &familie_.Boom());

  ScriptedReply wacht = Antwoord(429, "{\"error\" : 429}");
  // This header is where the one second in "Wait 1 sec" comes from.
  wacht.headers["Retry-After"] = "1";
  server_->Reply("/matchingrequest-*", wacht);
  familie_.Boom().AddTovanEntry(Familie::kJan, 6, 4, false);
  ASSERT_TRUE(Werk());
  W().RefreshMyHeritageMonitor();
  EXPECT_EQ(OnlineMatchStatus, kOnlineMatchWacht);
  EXPECT_EQ(FrmMyHeritageMonitor->LblStatus->text(), QStringLiteral("Wait 1 sec"));

  server_->Reply("/matchingrequest-*", Antwoord(503, "{\"error\" : 503}"));
  // Queued while the status is still waiting, which does not keep the next request from going out;
  // its 503 then pauses matching.
  familie_.Boom().AddTovanEntry(Familie::kMaria, 6, 4, false);
  ASSERT_TRUE(Werk());
  W().RefreshMyHeritageMonitor();
  EXPECT_EQ(OnlineMatchStatus, kOnlineMatchGepauzeerd);
  EXPECT_EQ(FrmMyHeritageMonitor->LblStatus->text(), QStringLiteral("Offline"));
  // While matching is paused the window is shown as 0 instead of its last value.
  EXPECT_EQ(FrmMyHeritageMonitor->LblWindowsSeconds->text(), QStringLiteral("0"));
  for (const auto& [schaal, achter] : {std::pair{1.0, "100"}, std::pair{1.5, "150"}}) {
    const Lettergrootte letters(schaal);
    QApplication::processEvents();  // the new font reaches the labels
    // Hiding and showing makes the window lay itself out again with the new letter size before the
    // picture is taken.
    FrmMyHeritageMonitor->hide();
    FrmMyHeritageMonitor->show();
    Beeld(*FrmMyHeritageMonitor, QStringLiteral("online_monitor_%1.png").arg(achter));
  }

  // Applying the settings brings matching back; a token that runs out
  // within half an hour is asked for again before the next match.
  server_->Reply("/matchingrequest-*", Antwoord(200, kMatches));
  PasToe();
  ASSERT_EQ(OnlineMatchStatus, kOnlineMatchActief);
  // Twenty minutes ahead the token has not run out yet, but it is inside the half hour in which it
  // must be renewed.
  const DatumTijd bijna = DatumTijd::Add(DatumTijdNu(), 0, 20, 0, 0);
  W().Toegangstoken.SetExpiry(bijna.datum, bijna.tijd);
  // Cleared so that the count below starts with the renewal.
  server_->ClearRequests();
  familie_.Boom().AddTovanEntry(Familie::kKees, 6, 4, false);
  ASSERT_TRUE(Werk());
  const auto verzoeken = Verzoeken();
  // Exactly two: the renewal and then the match. One would mean the old token was used, three that
  // something was sent again.
  ASSERT_EQ(verzoeken.size(), 2u);
  EXPECT_EQ(verzoeken[0].path, "/tovan");
  EXPECT_EQ(verzoeken[1].path.rfind("/matchingrequest-", 0), 0u);
  EXPECT_TRUE(W().Toegangstoken.IsValid());
  EXPECT_EQ(familie_.Boom().GetMatchVanPersoon(Familie::kKees, 1).count, 3);
  const std::string monitor = QStringToCp1252(FrmMyHeritageMonitor->MemoLog->toPlainText());
  EXPECT_EQ(monitor.find(kToken), std::string::npos);
  EXPECT_EQ(monitor.find(kSleutel), std::string::npos);
}

TEST_F(OnlineMatchingTest, AReplyAfterTheTreeClosedStoresNothingInTheNextTree) {
  Open();
  // A token first, so that the held exchange is the match itself.
  familie_.Boom().AddTovanEntry(Familie::kJan, 6, 4, false);
  ASSERT_TRUE(Werk());
  // The server holds the reply far longer than any wait below: only the
  // abort can end this exchange.
  ScriptedReply vast = Antwoord(200, kMatches);
  vast.delay = 120;
  // The slow reply has to be in place before Anna is queued, or her request could still get the
  // quick one.
  server_->Reply("/matchingrequest-*", vast);
  server_->ClearRequests();
  familie_.Boom().AddTovanEntry(Familie::kAnna, 6, 4, false);
  const auto tot = Klok::now() + std::chrono::seconds(30);
  // Turns until the request has reached the server. Werk cannot be used here, since it waits for
  // the end of the exchange and that is being held.
  while (Verzoeken().empty() && Klok::now() < tot) {
    W().AppIdle();
    platform::WaitAndPumpMainThread(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(Verzoeken().size(), 1u);

  // The close lets go of the exchange; another tree opens, whose own
  // matches the server answers at once.
  W().TovanThread.Abort();
  // The first tree's queue is emptied as well, so none of its entries are left when that tree is
  // put back at the end.
  familie_.Boom().tovanWachtrij.clear();
  server_->Reply("/matchingrequest-*", Antwoord(200, kMatches));
  Familie tweede;
  // The person shown belongs to the first tree, so it is deleted before the tree is exchanged, and
  // the pointer is cleared so that GotoPersoon does not meet a deleted object.
  delete W().HuidigePersoon;
  W().HuidigePersoon = nullptr;
  W().OpenStamboom = &tweede.Boom();
  W().TovanThread.NieuweBoom();
  W().GotoPersoon(Familie::kPieter, true);
  ASSERT_FALSE(tweede.Boom().tovanWachtrij.empty());
  // The next tree's matching runs to its end while the first reply is held.
  EXPECT_TRUE(Werk());
  EXPECT_TRUE(W().TovanThread.IsIdle());
  EXPECT_EQ(tweede.Boom().GetMatchVanPersoon(Familie::kPieter, 1).count, 3);
  // Both trees come from the same fixture, so Anna exists in each under the same id. A late reply
  // stored by id alone would show up here as 3.
  EXPECT_EQ(tweede.Boom().GetMatchVanPersoon(Familie::kAnna, 1).count, 0);
  EXPECT_EQ(familie_.Boom().GetMatchVanPersoon(Familie::kAnna, 1).count, 0);
  // The second tree is a local and ends with this test, so the window must let go of its person
  // and point to the first tree again before TearDown.
  delete W().HuidigePersoon;
  W().HuidigePersoon = nullptr;
  W().OpenStamboom = &familie_.Boom();
}

}  // namespace

namespace {

TEST(MyHeritageMonitor, TheStatusBoxesAndTheLog) {
  TFrmMyHeritageMonitor m;
  struct Geval {
    uint8_t status;
    const char* mh;
    const char* tovan;
    const char* venster;
  };
  // Each row gives a server state with the expected texts for the matching service, the broker and
  // the window in seconds. State 1 takes its 30 from the wait set below, and only states 0 and 1
  // show the window of 60.
  const Geval gevallen[] = {
      {0, "Online", "Online", "60"},    {1, "Wait 30 sec", "Online", "60"},
      {2, "Offline", "Online", "0"},    {3, "Switched off", "Online", "0"},
      {4, "Offline", "Bad token", "0"},
  };
  MyHeritageMonitorStatus s;
  s.limieten.venster = 60;
  s.limieten.limiet = 30;
  s.limieten.resterend = 12;
  s.limieten.wacht = 30;
  s.wachtrij = 7;
  for (const Geval& g : gevallen) {
    s.serverStatus = g.status;
    // Only state 3, switched off, goes with a closed queue; the other states keep it open.
    s.wachtrijOpen = g.status != 3;
    m.ShowStatus(s);
    EXPECT_EQ(m.LblStatus->text(), QString::fromLatin1(g.mh)) << int(g.status);
    EXPECT_EQ(m.LblStatusTovan->text(), QString::fromLatin1(g.tovan)) << int(g.status);
    EXPECT_EQ(m.LblWindowsSeconds->text(), QString::fromLatin1(g.venster)) << int(g.status);
    // What is left follows the window: with "60" the box shows the 12 set above, with "0" it shows
    // 0.
    EXPECT_EQ(m.LblLeftWindow->text(), g.venster[0] == '0' ? "0" : "12") << int(g.status);
    EXPECT_EQ(m.LblStatusRequestQueue->text(), g.status != 3 ? "Opened" : "Closed");
    EXPECT_EQ(m.LblQueued->text(), QStringLiteral("7"));
  }
  // An unknown state leaves the label as it was.
  s.serverStatus = 9;
  // The last row, state 4, left "Offline" on the label, and that must still be there.
  m.ShowStatus(s);
  EXPECT_EQ(m.LblStatus->text(), QStringLiteral("Offline"));

  // An empty text adds no line, even when a stamp is asked for.
  m.AddLog("", true);
  EXPECT_TRUE(m.MemoLog->toPlainText().isEmpty());
  // A single space is not empty and, without the stamp, arrives exactly as given.
  m.AddLog(" ", false);
  EXPECT_EQ(m.MemoLog->toPlainText(), QStringLiteral(" "));
  // Whatever a caller hands in, the secrets stay off the screen.
  SetMatchGeheimen("GEHEIMTOKEN", "GEHEIMESLEUTEL");
  // Two kinds of masking in one line: abc goes because it is the value of bearer_token, up to the
  // next &, and the other two because they were registered as secrets. The harmless x=1 has to
  // stay.
  m.AddLog("url?bearer_token=abc&x=1 GEHEIMTOKEN GEHEIMESLEUTEL", true);
  // Cleared before the checks, so that a failure cannot leave these secrets registered for other
  // tests.
  SetMatchGeheimen("", "");
  const QString log = m.MemoLog->toPlainText();
  EXPECT_FALSE(log.contains("abc")) << log.toStdString();
  EXPECT_FALSE(log.contains("GEHEIM")) << log.toStdString();
  EXPECT_TRUE(log.contains(" -> url?bearer_token=***&x=1")) << log.toStdString();
}

}  // namespace
