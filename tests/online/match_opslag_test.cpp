/*
 * Runs replies of the matching service through the storage step and checks what they leave behind
 * in the tree, the person, the token, the log and the monitor. A test makes a reply by hand or
 * from JSON, passes it to VerwerkMatchResultaat or VerwerkToegangstoken, and reads the tree or the
 * token back. The fixture sets the match preferences beforehand and catches the monitor lines in a
 * vector. Order matters within a test: a second reply for the same person is judged against the
 * record that the first one stored.
 */
#include "online/match_opslag.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/globals.h"
#include "fixtures/familie.h"
#include "fixtures/log_opvang.h"
#include "match_omgeving.h"
#include "model/personen.h"
#include "model/personen_tekst.h"
#include "model/publicatie_filter.h"
#include "model/stamboom.h"
#include "online/tovan_antwoord.h"
#include "records/persoon.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"

namespace {

using fixtures::Familie;

constexpr char kId[] = "0123456789abcdef0123456789abcdef";

// omgeving is the first member, so it saves the settings before the constructor body changes them,
// and it is destroyed last, which puts them back after the tree is gone.
class Opslag : public testing::Test {
 protected:
  // MonitorModus is not among the values that Omgeving puts back, so the old value is kept here
  // and restored in the destructor.
  Opslag() : monitorModus_(MonitorModus) {
    MonitorModus = true;
    // The callback holds this and writes to the monitor member, so the destructor has to take it
    // away before that member is destroyed.
    SetMatchMonitorRegel([this](const std::string& r) { monitor.push_back(r); });
    VOORKEUR_REC& v = Configuratie.Voorkeur;
    v.SetMatchType(1);
    v.SetMatchAfgewezen(true);
    v.SetMatchBevestigd(false);
    v.SetMatchOnbevestigd(true);
    v.MinimaleBetrouwbaarheid = 60;
  }
  ~Opslag() override {
    SetMatchMonitorRegel(nullptr);
    MonitorModus = monitorModus_;
  }

  // Builds a good reply with 3 matches and two value adds. The default score of 300 does not fit
  // in 8 bits, which the first test relies on. The variable v is pushed twice: the second copy has
  // matchKind 0 and field 3 and is the one that must not be stored.
  static MyHeritageMatchComplete Resultaat(const std::string& link, int32_t score = 300) {
    MyHeritageMatchComplete r;
    r.match.kind = 1;
    // Copies the 32 characters of kId without the closing zero. The links in the tests carry the
    // same text, and what stands before it becomes the stored prefix.
    std::memcpy(r.match.requestId.data(), kId, 32);
    r.match.count = 3;
    r.match.recordPending = 3;
    r.match.allValueAdd = score;
    r.match.requestDate = 100;
    r.link = link;
    MyHeritageValueAdd v;
    v.matchKind = 1;
    v.field = 12;
    r.valueAdds.push_back(v);
    v.matchKind = 0;
    v.field = 3;
    r.valueAdds.push_back(v);
    return r;
  }
  // Returns a copy, taken while the scope still lives. A test that changes the tree afterwards has
  // to call this again, as the failure test does after the 500 reply.
  PERSOON Persoon(uint32_t id) {
    const PrivacycontroleScope ruw(1);
    return f.Boom().Personen().GetPersoon(id).persoon;
  }

  online_test::Omgeving omgeving;
  Familie f;
  std::vector<std::string> monitor;

 private:
  bool monitorModus_;
};

TEST_F(Opslag, AResultIsStoredOnceAndOnlyAnExpiredOneIsStoredAgain) {
  Configuratie.Voorkeur.MinimaleBetrouwbaarheid = 130;
  MyHeritageMatchComplete r = Resultaat(std::string("https://m.test/r/") + kId + "/x");
  VerwerkMatchResultaat(f.Boom(), &r, Familie::kTom, 2);
  const MyHeritageMatch eerst = f.Boom().GetMatch(Familie::kTom, 1);
  ASSERT_EQ(eerst.personId, Familie::kTom);
  EXPECT_EQ(eerst.MatchType(), 1u);
  // The fixture turns rejected and unconfirmed on and leaves confirmed off, so two of the three
  // status bits are set.
  EXPECT_EQ(eerst.MatchStatus(), 0b101u);
  EXPECT_EQ(eerst.MinConfidence(), 2u);  // 130 keeps its seven low bits
  // The prefix stops where the request id begins; the id and the "/x" behind it are left out.
  EXPECT_EQ(PoolTekstOfLeeg(&f.Boom(), kPoolMatchUrl, eerst.urlPrefix, false), "https://m.test/r/");
  // Value adds of all matches are never stored.
  const std::vector<MyHeritageValueAdd> adds = f.Boom().GetValueAdds(eerst, 0);
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_EQ(adds[0].field, 12);
  EXPECT_EQ(adds[0].personId, Familie::kTom);
  const PERSOON p = Persoon(Familie::kTom);
  EXPECT_EQ(p.valueAddScore, 44);  // 300 in 8 bits
  EXPECT_EQ(p.matchCount, 3);
  EXPECT_TRUE(p.Has(p.flagsD, persoon_vlag::kDOnlineGezocht));
  // The monitor shows the full score, while the person keeps 300 - 256 = 44.
  EXPECT_EQ(monitor, (std::vector<std::string>{"Matches found: 3", "    Value add: 300"}));

  // The same reply again, differing only in a value add of all matches.
  monitor.clear();
  // This reply also differs in its date, 200 against 100, and in the tail of its link. Neither
  // counts as a change, so the stored record keeps date 100.
  MyHeritageMatchComplete zelfde = Resultaat(std::string("https://m.test/r/") + kId);
  zelfde.match.requestDate = 200;
  zelfde.valueAdds[1].field = 5;
  VerwerkMatchResultaat(f.Boom(), &zelfde, Familie::kTom, 2);
  EXPECT_EQ(monitor, std::vector<std::string>{"No new matches found"});
  EXPECT_EQ(f.Boom().GetMatch(Familie::kTom, 1).requestDate, 100u);

  // Reason 4 (expired) stores it again.
  monitor.clear();
  MyHeritageMatchComplete verlopen = Resultaat(std::string("https://m.test/r/") + kId);
  verlopen.match.requestDate = 300;
  VerwerkMatchResultaat(f.Boom(), &verlopen, Familie::kTom, 4);
  EXPECT_EQ(f.Boom().GetMatch(Familie::kTom, 1).requestDate, 300u);
  EXPECT_EQ(monitor.front(), "Matches found: 3");
}

TEST_F(Opslag, OnlyAnHttpsLinkPrefixIsKept) {
  // The field logregel is true where another scheme than https stands before the id. A link
  // without the id, or with nothing before it, has no prefix to judge and gives no log line.
  struct Geval {
    std::string link;
    std::string prefix;
    bool logregel;
  };
  const Geval gevallen[] = {
      {std::string("https://m.test/") + kId, "https://m.test/", false},
      {std::string("http://m.test/") + kId, "", true},
      {std::string("javascript:") + kId, "", true},
      {"https://m.test/zonder-id", "", false},
      {kId, "", false},
  };
  for (const Geval& g : gevallen) {
    LogOpvang log("Tovan");
    MyHeritageMatchComplete r = Resultaat(g.link);
    // Reason 4 makes each round replace the record of the round before, so the prefix read back
    // belongs to this link.
    VerwerkMatchResultaat(f.Boom(), &r, Familie::kLisa, 4);
    const MyHeritageMatch m = f.Boom().GetMatch(Familie::kLisa, 1);
    // Index 0 means that no prefix was stored, so the pool is not asked for it.
    EXPECT_EQ(m.urlPrefix == 0 ? "" : PoolTekstOfLeeg(&f.Boom(), kPoolMatchUrl, m.urlPrefix, false),
              g.prefix)
        << g.link;
    EXPECT_EQ(log.Bevat("Tovan: koppeling zonder https genegeerd"), g.logregel) << g.link;
  }
}

TEST_F(Opslag, FailuresMarkThePersonAndKeepTheStoredRecords) {
  MyHeritageMatchComplete goed = Resultaat("");
  VerwerkMatchResultaat(f.Boom(), &goed, Familie::kTom, 2);
  ASSERT_EQ(f.Boom().GetMatch(Familie::kTom, 1).count, 3);

  LogOpvang log("Tovan");
  MyHeritageMatchComplete fout;
  // With a 404 the person is marked as failed and the person's count drops from 3 to 0, but the
  // stored match record keeps its 3.
  fout.foutcode = 404;
  VerwerkMatchResultaat(f.Boom(), &fout, Familie::kTom, 2);
  EXPECT_TRUE(log.Bevat("Tovan [FOUT]: 404 - ")) << (log.regels.empty() ? "" : log.regels.back());
  PERSOON p = Persoon(Familie::kTom);
  EXPECT_TRUE(p.Has(p.flagsD, persoon_vlag::kDOnlineMislukt));
  EXPECT_EQ(p.matchCount, 0);
  EXPECT_EQ(f.Boom().GetMatch(Familie::kTom, 1).count, 3);

  VerwerkMatchResultaat(f.Boom(), nullptr, Familie::kTom, 2);
  EXPECT_TRUE(log.Bevat("Tovan [FOUT]: geen resultaat"));
  EXPECT_EQ(f.Boom().GetMatch(Familie::kTom, 1).count, 3);

  MyHeritageMatchComplete server;
  server.foutcode = 500;
  // A 500 reply that carries a match record of kind 1 is treated differently: it replaces the
  // failed mark with the status 500 mark, and the stored count goes from 3 to 0.
  server.match.kind = 1;
  VerwerkMatchResultaat(f.Boom(), &server, Familie::kTom, 2);
  p = Persoon(Familie::kTom);
  EXPECT_TRUE(p.Has(p.flagsD, persoon_vlag::kDOnlineStatus500));
  EXPECT_FALSE(p.Has(p.flagsD, persoon_vlag::kDOnlineMislukt));
  EXPECT_EQ(f.Boom().GetMatch(Familie::kTom, 1).count, 0);

  VerwerkMatchResultaat(f.Boom(), &goed, 12, 2);  // the deleted slot
  EXPECT_TRUE(log.Bevat("Tovan: persoon is inmiddels verwijderd"));
}

TEST_F(Opslag, ValueAddDifferences) {
  MyHeritageValueAdd a;
  a.personId = 5;
  a.kind = 1;
  a.matchKind = 1;
  a.field = 12;
  MyHeritageValueAdd foto = a;
  foto.field = 9;
  MyHeritageValueAdd alle = a;
  alle.matchKind = 0;
  MyHeritageValueAdd laatsteWoord = a;
  laatsteWoord.flags = 7;  // not compared
  // Value adds with matchKind 0 take no part in the comparison, so {a, alle} equals {a}.
  EXPECT_FALSE(ValueAddsVerschillen({a, alle}, {a}, false));
  EXPECT_FALSE(ValueAddsVerschillen({a}, {laatsteWoord}, false));
  EXPECT_TRUE(ValueAddsVerschillen({a, foto}, {a}, false));
  // The last argument decides about the extra photo, field 9: the same two lists differ with false
  // and are equal with true.
  EXPECT_FALSE(ValueAddsVerschillen({a, foto}, {a}, true));  // a marked photo
  EXPECT_TRUE(ValueAddsVerschillen({a}, {}, false));
}

TEST_F(Opslag, ATokenIsTakenOverOnlyFromAGoodReply) {
  MyHeritageAccessToken token;
  token.token = "oud";
  LogOpvang log("Tovan");
  const MyHeritageMatchComplete fout =
      ReadTokenReply(R"({"error" : 401, "error_description" : "invalid_client"})");
  VerwerkToegangstoken(&fout, token);
  EXPECT_TRUE(log.Bevat("Tovan [FOUT]: 401 - invalid_client"));
  VerwerkToegangstoken(nullptr, token);
  EXPECT_TRUE(log.Bevat("Tovan [FOUT]: geen resultaat"));
  const MyHeritageMatchComplete onleesbaar = ReadTokenReply("{\"bearer_token\" : ");
  // The null reply above already logged this same line, so the list is emptied to prove that
  // unreadable JSON logs it as well.
  log.regels.clear();
  VerwerkToegangstoken(&onleesbaar, token);
  EXPECT_TRUE(log.Bevat("Tovan [FOUT]: geen resultaat"));
  EXPECT_EQ(token.token, "oud");
  // Starts above zero so that the reset by a good reply can be seen.
  token.pogingen = 3;
  const MyHeritageMatchComplete goed =
      ReadTokenReply(R"({"bearer_token" : "nieuw", "life_time" : 60})");
  VerwerkToegangstoken(&goed, token);
  EXPECT_EQ(token.token, "nieuw");
  EXPECT_EQ(token.pogingen, 0);
  EXPECT_TRUE(token.IsValid());
}

TEST_F(Opslag, TheRedactorKeepsSecretsOutOfLogAndMonitorLines) {
  SetMatchGeheimen("tok123", online_test::kSleutel);
  const std::string regels[] = {
      "Tovan: POST body {\"client_key\" : \"" + std::string(online_test::kSleutel) + "\"}",
      "Authorization: Bearer tok123",
      "{\"bearer_token\" : \"ander\\\"token\", \"life_time\" : 60}",
      "<JSON>{\"bearer_token\":\"x&amp;y\"}</JSON>",
      "bearer_token=abc&life_time=5",
  };
  for (const std::string& r : regels) {
    const std::string uit = RedigeerMatchRegel(r);
    // Only tok123 and the client key were registered. The other values have to be recognised by
    // the bearer_token name before them: in JSON with an escaped quote, in JSON inside XML and in
    // a query string.
    for (const char* geheim : {"tok123", online_test::kSleutel, "ander", "x&amp;y", "abc"})
      EXPECT_EQ(uit.find(geheim), std::string::npos) << uit;
  }
  // Only the value is replaced; the key, the spacing and life_time come through unchanged.
  EXPECT_EQ(RedigeerMatchRegel("{\"bearer_token\" : \"z\", \"life_time\" : 60}"),
            "{\"bearer_token\" : \"***\", \"life_time\" : 60}");

  // Through the storage's own lines: the description of an error reply
  // that echoes the token.
  LogOpvang log("Tovan");
  MyHeritageAccessToken token;
  MyHeritageMatchComplete fout;
  fout.foutcode = 401;
  fout.foutOmschrijving = "bad token tok123";
  VerwerkToegangstoken(&fout, token);
  EXPECT_TRUE(log.Bevat("Tovan [FOUT]: 401 - bad token ***"));
  // The fixture does not put the registered secrets back, so the test does it here. The checks
  // above are all EXPECT, so a failing run still reaches this line.
  SetMatchGeheimen("", "");
}

}  // namespace
