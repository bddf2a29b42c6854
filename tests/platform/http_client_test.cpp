/*
 * Runs the HTTP client against a local test server that serves files or scripted replies and
 * records the requests it handles. One server is shared by the whole suite and emptied before each
 * test, so tests can compare exact request counts and order. A typical test scripts a reply,
 * fetches it through a client with small limits, then checks the result, the reason text and what
 * the server saw. Failed fetches are also checked for what they leave behind: no partial text and
 * no file.
 */
#include "platform/http_client.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/temp_dir.h"
#include "fixtures/test_server.h"
#include "platform/file_io.h"

namespace {

namespace fs = std::filesystem;
using fixtures::ScriptedReply;
using platform::HttpLimits;

class HttpClientTest : public ::testing::Test {
 protected:
  // Start may give null; that is not checked here but in SetUp, which then prints startFout_ as
  // the explanation.
  static void SetUpTestSuite() { server_ = fixtures::TestServer::Start(startFout_); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
    // server_ without checking it again.
    ASSERT_NE(server_, nullptr) << startFout_;
    server_->ClearReplies();
    server_->ClearRequests();
    ::setenv("HELMROD_TEST_CA_FILE", server_->CaFile().c_str(), 1);
  }

  // The limits are tight so that small replies cross them: a body of 5000 bytes exceeds max_bytes
  // and one of 900 fits, while a redirect loop ends after three hops.
  static HttpLimits Small() {
    HttpLimits l;
    l.connect_timeout_ms = 3000;
    l.total_timeout_ms = 1500;
    l.max_bytes = 1000;
    l.max_redirects = 3;
    return l;
  }

  // Static because the suite-level set-up runs without a fixture object and each test gets a new
  // one.
  static fixtures::TestServer* server_;
  static std::string startFout_;
  fixtures::TempDir tmp_;
};

fixtures::TestServer* HttpClientTest::server_ = nullptr;
std::string HttpClientTest::startFout_;

TEST_F(HttpClientTest, FetchesTextOverHttpAndHttps) {
  server_->PutFile("versie.txt", "currentversion=2.0\r\n");
  const auto client = platform::MakeHttpClient(Small());
  for (const std::string& url :
       {server_->HttpUrl("/versie.txt"), server_->HttpsUrl("/versie.txt")}) {
    std::string body, reason;
    ASSERT_TRUE(client->GetText(url, body, reason)) << url << ": " << reason;
    // The line ending must arrive as CR LF: the text is not converted on the way.
    EXPECT_EQ(body, "currentversion=2.0\r\n");
  }
  const auto requests = server_->Requests();
  // The count also shows that each fetch took a single request; the order below follows the loop,
  // http first.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].scheme, "http");
  EXPECT_EQ(requests[1].scheme, "https");
  for (const auto& r : requests) {
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.path, "/versie.txt");
  }
}

// Each fault of a server, and whether the text still arrives.
TEST_F(HttpClientTest, ServerFaultsTable) {
  struct Case {
    const char* path;
    ScriptedReply reply;
    bool ok;
    std::string body;
    std::string reason_part;
  };
  ScriptedReply nietGevonden;
  nietGevonden.status = 404;
  nietGevonden.body = "weg";
  ScriptedReply html;
  html.body = "<html><body>Fout</body></html>";
  ScriptedReply bom;
  // The byte order mark is part of the expected body, so removing it is left to whoever reads the
  // text.
  bom.body = "\xEF\xBB\xBFversion=1";
  // Left at its defaults: an empty body is a success, not a failure.
  ScriptedReply leeg;
  ScriptedReply kort;
  kort.body = std::string(200, 'a');
  // The reply breaks off before its body is complete. The expected text is empty, so the part that
  // did arrive must not be handed out.
  kort.cut = 50;
  ScriptedReply groot;
  groot.size = 5000;
  groot.fill = "x";
  ScriptedReply traag;
  traag.body = "version=1";
  traag.delay = 3;
  const std::vector<Case> cases = {
      {"/404", nietGevonden, false, "", "404"},
      {"/html", html, true, "<html><body>Fout</body></html>", ""},
      {"/bom", bom, true, "\xEF\xBB\xBFversion=1", ""},
      {"/leeg", leeg, true, "", ""},
      {"/kort", kort, false, "", ""},
      {"/groot", groot, false, "", "larger than 1000"},
      {"/traag", traag, false, "", ""},
  };
  for (const Case& c : cases) server_->Reply(c.path, c.reply);
  const auto client = platform::MakeHttpClient(Small());
  for (const Case& c : cases) {
    for (const std::string& url : {server_->HttpUrl(c.path), server_->HttpsUrl(c.path)}) {
      // Starts with old text, so a failed fetch passes only when it clears the body; leaving it
      // untouched would give "oud" where "" is expected.
      std::string body = "oud", reason;
      EXPECT_EQ(client->GetText(url, body, reason), c.ok) << url << " " << reason;
      EXPECT_EQ(body, c.body) << url;
      // Searching for an empty string finds it at position 0, so rows without a reason_part accept
      // whatever reason is given.
      EXPECT_NE(reason.find(c.reason_part), std::string::npos) << url << " " << reason;
    }
  }
}

TEST_F(HttpClientTest, BodyAtTheBoundArrives) {
  // The bound is the largest body allowed, not the first one refused.
  ScriptedReply precies;
  precies.size = 1000;
  precies.fill = "y";
  server_->Reply("/precies", precies);
  const auto client = platform::MakeHttpClient(Small());
  std::string body, reason;
  EXPECT_TRUE(client->GetText(server_->HttpUrl("/precies"), body, reason)) << reason;
  EXPECT_EQ(body.size(), 1000u);
}

TEST_F(HttpClientTest, RedirectRules) {
  server_->PutFile("doel.txt", "doel");
  ScriptedReply naarHttps;
  naarHttps.redirect = server_->HttpsUrl("/doel.txt");
  ScriptedReply naarHttp;
  naarHttp.redirect = server_->HttpUrl("/doel.txt");
  ScriptedReply naarFtp;
  naarFtp.redirect = "ftp://127.0.0.1/doel.txt";
  ScriptedReply rond;
  // A relative target that points at itself, so following it can end only at the redirect limit.
  rond.redirect = "/rond";
  server_->Reply("/naar-https", naarHttps);
  server_->Reply("/naar-http", naarHttp);
  server_->Reply("/naar-ftp", naarFtp);
  server_->Reply("/rond", rond);
  const auto client = platform::MakeHttpClient(Small());
  std::string body, reason;
  EXPECT_TRUE(client->GetText(server_->HttpUrl("/naar-https"), body, reason)) << reason;
  EXPECT_EQ(body, "doel");
  // The same reply fetched over https, so the redirect stays within https. Going up from http and
  // staying on https are both allowed; going down is refused below.
  EXPECT_TRUE(client->GetText(server_->HttpsUrl("/naar-https"), body, reason)) << reason;

  // Drops the requests of the two successful fetches, so the count below covers the three refusals
  // alone.
  server_->ClearRequests();
  EXPECT_FALSE(client->GetText(server_->HttpsUrl("/naar-http"), body, reason));
  EXPECT_NE(reason.find("https to http"), std::string::npos) << reason;
  EXPECT_FALSE(client->GetText(server_->HttpUrl("/naar-ftp"), body, reason));
  EXPECT_FALSE(client->GetText(server_->HttpUrl("/rond"), body, reason));
  EXPECT_EQ(reason, "too many redirects");
  // The refused targets were never asked for: one request each, and four
  // for the loop (the first and three redirects).
  const auto requests = server_->Requests();
  ASSERT_EQ(requests.size(), 6u);
  EXPECT_EQ(requests[0].path, "/naar-http");
  EXPECT_EQ(requests[1].path, "/naar-ftp");
  for (size_t i = 2; i < 6; ++i) EXPECT_EQ(requests[i].path, "/rond");
}

TEST_F(HttpClientTest, CertificatesAreChecked) {
  server_->PutFile("a.txt", "a");
  const auto client = platform::MakeHttpClient(Small());
  std::string body, reason;
  // A certificate for another name is refused, although it is trusted.
  EXPECT_FALSE(client->GetText(server_->OtherNameUrl("/a.txt"), body, reason));
  EXPECT_FALSE(reason.empty());
  // Without the test's certificate file the server's certificate is unknown.
  ::unsetenv("HELMROD_TEST_CA_FILE");
  EXPECT_FALSE(client->GetText(server_->HttpsUrl("/a.txt"), body, reason));
  EXPECT_FALSE(reason.empty());
  ::setenv("HELMROD_TEST_CA_FILE", server_->CaFile().c_str(), 1);
  // The same client failed while the variable was unset and succeeds now, so the certificate file
  // is looked up per fetch and not fixed when the client is made.
  EXPECT_TRUE(client->GetText(server_->HttpsUrl("/a.txt"), body, reason)) << reason;
  // Refused handshakes never reach the request handler.
  const auto requests = server_->Requests();
  // Three fetches were tried, but just the last one counts.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].scheme, "https");
}

TEST_F(HttpClientTest, FileDownloadWithProgressAndStop) {
  ScriptedReply pakket;
  // Below the bound of 1000, so the size limit plays no part in this download.
  pakket.size = 900;
  pakket.fill = "z";
  server_->Reply("/pakket.zip", pakket);
  const auto client = platform::MakeHttpClient(Small());
  const std::string doel = tmp_.File("pakket.zip");
  std::string reason;
  int64_t laatste = 0;
  ASSERT_TRUE(client->GetFile(
      server_->HttpsUrl("/pakket.zip"), doel,
      [&](int64_t ontvangen, int64_t) {
        // Returning true lets the download go on; the stop callback further down returns false.
        // The last value reported must equal the full size, 900.
        laatste = ontvangen;
        return true;
      },
      reason))
      << reason;
  EXPECT_EQ(fs::file_size(doel), 900u);
  EXPECT_EQ(laatste, 900);

  // A stop, a 404, a cut body and a body past the bound leave no file.
  ScriptedReply kort;
  kort.body = std::string(300, 'k');
  kort.cut = 10;
  server_->Reply("/kort.zip", kort);
  ScriptedReply groot;
  groot.size = 4000;
  groot.fill = "g";
  server_->Reply("/groot.zip", groot);
  const auto stop = [](int64_t, int64_t) { return false; };
  EXPECT_FALSE(client->GetFile(server_->HttpUrl("/pakket.zip"), doel, stop, reason));
  EXPECT_EQ(reason, "stopped");
  // The first download left a complete file at this path. The stopped one must remove it too, so a
  // failed download does not leave the older copy in place.
  EXPECT_FALSE(fs::exists(doel));
  // No reply is scripted for /nergens.zip, which makes it the 404 case. The empty callback shows
  // that progress reporting is optional.
  for (const char* pad : {"/nergens.zip", "/kort.zip", "/groot.zip"}) {
    EXPECT_FALSE(client->GetFile(server_->HttpUrl(pad), doel, {}, reason)) << pad;
    EXPECT_FALSE(fs::exists(doel)) << pad;
  }
  // A file that cannot be written is a failure, not a short file.
  platform::InjectFault(platform::FaultOp::Write, "pakket.zip");
  EXPECT_FALSE(client->GetFile(server_->HttpUrl("/pakket.zip"), doel, {}, reason));
  // Runs even when the expectation above fails, since EXPECT does not end the test; the injected
  // fault would otherwise stay active.
  platform::ClearFaults();
  EXPECT_FALSE(fs::exists(doel));
}

// Post succeeds once a response arrives, whatever its status: 429 comes back as data along with
// its body and headers, whereas GetText fails on a 404.
TEST_F(HttpClientTest, PostSendsBodyAndHeadersAndReadsAnyStatus) {
  ScriptedReply antwoord;
  antwoord.status = 429;
  antwoord.body = "{\"fout\":1}";
  antwoord.headers = {{"X-RateLimit-Remaining", "0"}};
  server_->Reply("/match", antwoord);
  const auto client = platform::MakeHttpClient(Small());
  platform::HttpResponse r;
  std::string reason;
  ASSERT_TRUE(client->Post(server_->HttpsUrl("/match"), "{\"a\" : 1}",
                           {{"Content-Type", "application/json"}, {"Authorization", "Bearer t"}}, r,
                           reason))
      << reason;
  EXPECT_EQ(r.status, 429);
  EXPECT_EQ(r.body, "{\"fout\":1}");
  bool gezien = false;
  // Looks through all the headers, because the server may send others beside the scripted one.
  for (const auto& [naam, waarde] : r.headers)
    gezien = gezien || (naam == "X-RateLimit-Remaining" && waarde == "0");
  EXPECT_TRUE(gezien);
  const auto requests = server_->Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  // The unusual spaces in the JSON show that the body is sent byte for byte, not parsed and
  // written again.
  EXPECT_EQ(requests[0].body, "{\"a\" : 1}");
  // Including the line end in the search makes sure that the value stops after "t".
  EXPECT_NE(requests[0].headers.find("Authorization: Bearer t\r\n"), std::string::npos);
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetched) {
  const auto client = platform::MakeHttpClient(Small());
  std::string body, reason;
  for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "127.0.0.1/x"}) {
    EXPECT_FALSE(client->GetText(url, body, reason)) << url;
  }
  // The refusal comes before any request: the server has seen nothing, not even for the address
  // without a scheme.
  EXPECT_TRUE(server_->Requests().empty());
}

// The scheme comes back in lower case, and empty when there is none. A colon alone does not make
// one: "localhost:8080/x" and "h:80" are a host with a port, while "file:/etc/x" has a scheme even
// without the double slash. A name that starts with a digit, or an empty one, does not count.
TEST(UrlScheme, Table) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"https://h/x", "https"},
      {"HTTP://h/x", "http"},
      {"h/x", ""},
      {"ftp://h/x", "ftp"},
      {"localhost:8080/x", ""},
      {"h:80", ""},
      {"file:/etc/x", "file"},
      {"javascript:x", "javascript"},
      {":x", ""},
      {"1ab://x", ""},
      {"", ""},
  };
  for (const auto& [url, scheme] : cases) EXPECT_EQ(platform::UrlScheme(url), scheme) << url;
}

}  // namespace
