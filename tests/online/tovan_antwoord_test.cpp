/*
 * Tests the messages to the matching broker and the reading of its replies. BouwTovanBericht
 * output is compared with golden files; replies go in bare, through ReadTokenReply and
 * ReadMatchReply, or wrapped by Envelop, through ReadBrokerMessage, where the message type decides
 * between a token and a match. The later tests cover the token's validity margin, the limits on
 * numbers, ids and nesting, and damaged or very large input.
 */
#include "online/tovan_antwoord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/tijd.h"
#include "match_omgeving.h"
#include "online/json_lezer.h"
#include "online/match_verzoek.h"
#include "settings/configuratie.h"

namespace {

const std::string kGuid = "13121110-1514-1716-1819-1A1B1C1D1E1F";

// The attribute on Message and the line break between the elements make the reader cope with more
// than the barest envelope. The json goes in as it is, so a caller who needs entities must write
// them.
std::string Envelop(int type, const std::string& json) {
  return "<?xml version=\"1.0\"?><Message a=\"1\"><MessageType>" + std::to_string(type) +
         "</MessageType>\n\r<JSON>" + json + "</JSON></Message>";
}

TEST(TovanBericht, GoldenEnvelopes) {
  online_test::Omgeving omgeving;
  // TovanSettingsXml takes no arguments, so the settings are fixed here before it is called for
  // the golden messages.
  VOORKEUR_REC& v = Configuratie.Voorkeur;
  v.SetMatchOffline(false);
  v.MatchFoutcode = 200;
  v.MinimaleBetrouwbaarheid = 10;
  v.SetMatchType(1);
  // A token request (type 5) carries no JSON element, so the body passed along must not turn up in
  // the message.
  const std::string token = BouwTovanBericht(5, kGuid, 12, TovanSettingsXml(), "ongebruikt");
  online_test::VergelijkGolden("token_verzoek.xml", token);
  EXPECT_NE(token.find("</MessageType>\n\r<ServiceProvider>"), std::string::npos);
  EXPECT_EQ(token.find("<JSON>"), std::string::npos);

  // A note with & < > " \ and a TAB: entities inside <JSON>, and the
  // broker's reader gives the same bytes back.
  const std::string body = "{\"note\" : \"a & b < c > d \\\" \\\\ \\u0009 </JSON> \xC3\xA9\"}";
  const std::string match = BouwTovanBericht(3, kGuid, 12, TovanSettingsXml(), body);
  online_test::VergelijkGolden("match_verzoek.xml", match);
  // The 6 skips the "<JSON>" tag itself. The body holds a literal "</JSON>", which has to be
  // escaped or it would end the element early; any "<" left in the cut-out part shows a missed
  // escape.
  const size_t a = match.find("<JSON>") + 6;
  const std::string binnen = match.substr(a, match.find("</JSON>") - a);
  EXPECT_EQ(binnen.find('<'), std::string::npos);
  // The other direction: the entities are decoded before the link is handed over, so
  // &lt;x&gt;&amp; comes back as <x>&.
  const auto r = ReadBrokerMessage(Envelop(4, "{\"request_id\" : \"x\", \"link\" : \"" +
                                                  std::string("https://a/&lt;x&gt;&amp;") + "\"}"),
                                   nullptr);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->link, "https://a/<x>&");
}

TEST(TovanToken, ValidUntilThirtyMinutesBeforeItsEnd) {
  struct Geval {
    int minuten;
    bool geldig;
  };
  // The margin is exclusive: 31 minutes left is valid, exactly 30 is not. The spare minute in the
  // first row also absorbs the time that passes between the two readings of the clock.
  for (const Geval g : {Geval{31, true}, Geval{30, false}, Geval{0, false}, Geval{-5, false}}) {
    MyHeritageAccessToken t;
    const DatumTijd verval =
        DatumTijd::Add(DatumTijdNu(), 0, static_cast<int16_t>(g.minuten), 0, 0);
    // SetExpiry returns the same verdict that it leaves in geldig.
    EXPECT_EQ(t.SetExpiry(verval.datum, verval.tijd), g.geldig) << g.minuten;
    EXPECT_EQ(t.geldig, g.geldig);
  }
  MyHeritageAccessToken leeg;
  EXPECT_FALSE(leeg.IsValid());
}

TEST(TovanToken, TheLifetimeIsA32BitNumberClampedToThirtyDays) {
  struct Geval {
    const char* json;
    bool geldig;
  };
  const Geval gevallen[] = {
      {"{\"bearer_token\" : \"T\", \"life_time\" : 30}", false},
      {"{\"bearer_token\" : \"T\", \"life_time\" : 31}", true},
      // Past 32,767 minutes the 16-bit reading put the expiry in the past.
      {"{\"bearer_token\" : \"T\", \"life_time\" : 40000}", true},
      {"{\"bearer_token\" : \"T\", \"life_time\" : 2147483647}", true},
      {"{\"bearer_token\" : \"T\", \"life_time\" : -100}", false},
      {"{\"bearer_token\" : \"T\"}", false},
  };
  for (const Geval& g : gevallen) {
    // A lifetime that is missing, negative or too short does not spoil the reply: it stays valid
    // and keeps its token text, and only the token is marked unusable.
    const MyHeritageMatchComplete r = ReadTokenReply(g.json);
    EXPECT_TRUE(r.Geldig()) << g.json;
    EXPECT_EQ(r.token.token, "T");
    EXPECT_EQ(r.token.pogingen, 0);
    EXPECT_EQ(r.token.geldig, g.geldig) << g.json;
  }
  // The clamp: never more than thirty days ahead.
  const MyHeritageMatchComplete lang =
      ReadTokenReply("{\"bearer_token\":\"T\",\"life_time\":2147483647}");
  // 721 hours is thirty days (720 hours) plus one, so the clock may move on a little between the
  // reply and this line without upsetting the comparison.
  const DatumTijd grens = DatumTijd::Add(DatumTijdNu(), 721, 0, 0, 0);
  EXPECT_LT(
      CompareDatumTijd(lang.token.vervalDatum, lang.token.vervalTijd, grens.datum, grens.tijd), 0);

  // An error reply gives the code and its description, and leaves the token text empty.
  const MyHeritageMatchComplete fout =
      ReadTokenReply("{\"error\" : 401, \"error_description\" : \"invalid_client\"}");
  EXPECT_FALSE(fout.Geldig());
  EXPECT_EQ(fout.foutcode, 401);
  EXPECT_EQ(fout.foutOmschrijving, "invalid_client");
  EXPECT_TRUE(fout.token.token.empty());
}

TEST(TovanAntwoord, MatchReplies) {
  const std::string vol = R"({"request_id" : "0123456789abcdef0123456789abcdef",
    "link" : "https:\/\/www.example.test\/r\/0123456789abcdef0123456789abcdef",
    "match_confidence" : 130, "count" : 7,
    "record_matches" : {"pending" : 1, "confirmed" : 2, "rejected" : 3},
    "smart_matches" : {"pending" : 4, "confirmed" : 5, "rejected" : 6},
    "all" : {"pending" : 7, "confirmed" : 8, "rejected" : 9},
    "aggregate_value_add" : {
      "record_matches" : {"score" : 12, "factors" : [{"name" : "Father", "modifier" : "adds"},
                                                    {"name" : "story", "modifier" : "Adds"}]},
      "all" : {"score" : 300, "factors" : [{"name" : "spouse"}]}},
    "external_matches" : {"individual_id" : "abc-12-345"}})";
  MyHeritageRateLimiting rate;
  const auto r = ReadMatchReply(vol, &rate);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->Geldig());
  // Escaped slashes are unescaped and every slash is kept (the plain text
  // search deleted them all).
  EXPECT_EQ(r->link, "https://www.example.test/r/0123456789abcdef0123456789abcdef");
  EXPECT_STREQ(r->match.requestId.data(), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(r->match.confidence, 130);
  EXPECT_EQ(r->match.count, 7);
  // 1 + 2 + 3 = 6 and 4 + 5 + 6 = 15, and the total of 21 is their sum. The "all" group adds up to
  // 24 on purpose, so a total taken from there would show.
  EXPECT_EQ(r->match.GetRecordMatchCount(), 6u);
  EXPECT_EQ(r->match.GetSmartMatchCount(), 15u);
  EXPECT_EQ(r->match.GetMatchCount(), 21u);
  EXPECT_EQ(r->match.allPending + r->match.allConfirmed + r->match.allRejected, 24);
  EXPECT_EQ(r->match.recordValueAdd, 12);
  EXPECT_EQ(r->match.allValueAdd, 300);
  // Only the digits after the last dash of "abc-12-345" count.
  EXPECT_EQ(r->match.personId, 345u);
  // Two factors from record_matches, then the one from all.
  ASSERT_EQ(r->valueAdds.size(), 3u);
  EXPECT_EQ(r->valueAdds[0].field, 1);  // "Father"
  EXPECT_EQ(r->valueAdds[0].modifier, 0);
  EXPECT_EQ(r->valueAdds[1].field, 8);
  // Case matters for the modifier, where "adds" gives 0 and "Adds" gives 1, but not for the field
  // name.
  EXPECT_EQ(r->valueAdds[1].modifier, 1);  // "Adds"
  EXPECT_EQ(r->valueAdds[2].matchKind, 0);
  // The factor for "spouse" has no modifier, which is kept apart from the codes 0 and 1.
  EXPECT_EQ(r->valueAdds[2].modifier, MyHeritageValueAdd::kNietGegeven);

  struct Geval {
    const char* naam;
    std::string json;
    bool leesbaar;
    int32_t fout;
  };
  // leesbaar tells whether a result comes back at all. An error reply is readable and carries its
  // code; an unreadable one gives no result, so its fout column is not compared.
  const Geval gevallen[] = {
      {"error 404", R"({"error" : 404})", true, 404},
      {"server error", R"({"error" : 500, "error_description" : "x"})", true, 500},
      // The plain search found "error" inside "error_description" and
      // inside a value; here only a key of the reply's own object counts.
      {"only error_description", R"({"error_description" : "nope"})", true, 0},
      {"a value posing as a key", R"({"note" : "\"error\" : 401"})", true, 0},
      {"a nested error key", R"({"all" : {"error" : 401}})", true, 0},
      // The plain search failed on a TAB before the digits; JSON allows it.
      {"TAB before the digits", "{\"error\" :\t401}", true, 401},
      // A quoted number is no number.
      {"quoted error", R"({"error" : "401"})", true, 0},
      {"kind key without an object", R"({"record_matches" : 5})", false, 0},
      {"request id of 32", R"({"request_id" : "0123456789abcdef0123456789abcdef"})", true, 0},
      // The stored field holds 32 characters: longer ids are refused, never cut.
      {"request id of 33", R"({"request_id" : "0123456789abcdef0123456789abcdef0"})", false, 0},
      {"request id of 35", R"({"request_id" : ")" + std::string(35, 'a') + "\"}", false, 0},
      {"request id of 36", R"({"request_id" : ")" + std::string(36, 'a') + "\"}", false, 0},
      {"empty", "", false, 0},
      {"no object", "[]", false, 0},
  };
  for (const Geval& g : gevallen) {
    const auto a = ReadMatchReply(g.json, nullptr);
    EXPECT_EQ(a.has_value(), g.leesbaar) << g.naam;
    if (a) {
      EXPECT_EQ(a->foutcode, g.fout) << g.naam;
    }
  }
  // A text lookup on a number or null gives nothing (the plain search took
  // the next quoted text, usually the name of the next key).
  const auto getal = ReadMatchReply(R"({"link" : 5, "request_id" : null, "x" : "y"})", nullptr);
  ASSERT_TRUE(getal);
  EXPECT_EQ(getal->link, "");
  EXPECT_EQ(getal->match.requestId[0], '\0');

  // For both codes the retry_after of the body ends up in the caller's rate limits, which is why a
  // real object is passed here instead of null.
  for (const int code : {429, 503}) {
    MyHeritageRateLimiting wacht;
    ReadMatchReply("{\"error\" : " + std::to_string(code) + ", \"retry_after\" : 10}", &wacht);
    EXPECT_EQ(wacht.wacht, 10) << code;
  }
}

TEST(TovanAntwoord, FieldCodesAndExternalIds) {
  // Names match whatever their case, but only as a whole: "fathers" is unknown and gives 0.
  EXPECT_EQ(FieldCode("Father"), 1);
  EXPECT_EQ(FieldCode("CHILD"), 17);
  EXPECT_EQ(FieldCode("additionalphoto"), 10);
  EXPECT_EQ(FieldCode("fathers"), 0);
  struct Geval {
    const char* id;
    uint32_t persoon;
  };
  // An id without a dash is read whole. No digits after the dash gives 0, and so does 9999999999,
  // which is past the 32-bit maximum of 4294967295 and is not wrapped. The reply stays readable in
  // each case.
  for (const Geval g :
       {Geval{"abc-12-345", 345}, Geval{"678", 678}, Geval{"abc-", 0}, Geval{"9999999999", 0}}) {
    const auto r = ReadMatchReply(
        std::string("{\"external_matches\" : {\"individual_id\" : \"") + g.id + "\"}}", nullptr);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->match.personId, g.persoon) << g.id;
  }
}

TEST(TovanAntwoord, BrokerMessages) {
  const auto token =
      ReadBrokerMessage(Envelop(5, R"({"bearer_token" : "T", "life_time" : 90})"), nullptr);
  ASSERT_TRUE(token);
  EXPECT_TRUE(token->token.geldig);
  const auto match = ReadBrokerMessage(Envelop(4, R"({"count" : 2})"), nullptr);
  ASSERT_TRUE(match);
  EXPECT_EQ(match->match.count, 2);
  // The expiry of a stored match lies thirty days after the request.
  EXPECT_NE(match->match.requestDate, 0u);
  EXPECT_NE(match->match.nextDate, match->match.requestDate);
  // Type 3 is the request's own type, so it is refused as a reply even with good JSON inside.
  EXPECT_FALSE(ReadBrokerMessage(Envelop(3, R"({"count" : 2})"), nullptr));
  EXPECT_FALSE(ReadBrokerMessage("<Message><MessageType>x</MessageType></Message>", nullptr));
}

TEST(TovanAntwoord, AHostileCorpusIsReadWithoutACrashOrAHang) {
  // The brackets are balanced, so depth is the only ground for refusing this text.
  const std::string diep = std::string(10000, '[') + std::string(10000, ']');
  const std::string diepObject = [] {
    std::string s;
    for (int i = 0; i < 10000; ++i) s += "{\"a\":";
    return s + "1" + std::string(10000, '}');
  }();
  // The counts lie just past the signed 32-bit range on either side, at 2^32 and far beyond. The
  // other texts break off inside a string or an escape, or are large, malformed or oddly encoded.
  const std::string corpus[] = {
      std::string(10 * 1024 * 1024, ' ') + "{}",
      "{\"link\" : \"" + std::string(10 * 1024 * 1024, 'a') + "\"}",
      diep,
      diepObject,
      "{\"link\" : \"https://a",
      "{\"link\" : \"a\\",
      "{\"link\" : \"a\\u12",
      "{\"count\" : 4294967296}",
      "{\"count\" : 2147483648}",
      "{\"count\" : -2147483649}",
      "{\"count\" : 99999999999999999999999999999}",
      "{\"count\" : 1e999}",
      "{\"link\" : \"http://a/b\", \"request_id\" : \"b\"}",
      "{\"a\" : \"\\ud800\"}",
      "{\"a\" : tru}",
      "{\"a\" : 1,}",
      std::string("{\"a\" : \"\0\"}", 10),
  };
  // The results are dropped, as returning at all is the test here. Each text takes four routes:
  // bare as a match and as a token, and both again inside an envelope.
  for (const std::string& c : corpus) {
    ReadMatchReply(c, nullptr);
    ReadTokenReply(c);
    ReadBrokerMessage(Envelop(4, c), nullptr);
    ReadBrokerMessage(Envelop(5, c), nullptr);
  }
  EXPECT_FALSE(ReadMatchReply(diep, nullptr));
  EXPECT_FALSE(ReadMatchReply(diepObject, nullptr));
  // 4294967296 is 2^32, which would read as 0 if it were cut to 32 bits.
  EXPECT_FALSE(ReadMatchReply("{\"count\" : 4294967296}", nullptr));
  // Index 1 is the link of ten million-odd characters, so the order of the corpus matters here.
  EXPECT_FALSE(ReadMatchReply(corpus[1], nullptr));
  // The closing Message tag is absent, so the envelope is refused although its JSON is complete.
  EXPECT_FALSE(ReadBrokerMessage("<Message><MessageType>4</MessageType><JSON>{}</JSON>", nullptr));
  EXPECT_FALSE(ReadBrokerMessage(Envelop(4, ""), nullptr));
  EXPECT_FALSE(ReadBrokerMessage(std::string(10 * 1024 * 1024, '<'), nullptr));
  // Nesting within the bound is read.
  EXPECT_TRUE(LeesJson(std::string(20, '[') + std::string(20, ']')));
}

}  // namespace
