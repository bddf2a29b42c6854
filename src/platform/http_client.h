// The program's HTTP client: every fetch of plug-ins, version files and
// packages and every exchange with an online service goes through it. Every
// transfer is bounded in time and size; redirects go only to http or https
// and never from https to http; https addresses are checked against the
// system's certificates and the host name. The interface is small so that
// tests and callers can put a fake in its place.
//
// Tests (and only tests) may name an extra certificate file to trust in the
// environment variable HELMROD_TEST_CA_FILE; the program never sets it.
//
// A client object is used by one thread at a time; only Cancel may come
// from another.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct HttpLimits {
  int64_t connect_timeout_ms = 15000;
  int64_t total_timeout_ms = 120000;
  int64_t max_bytes = 64 * 1024 * 1024;  // body of one reply
  int max_redirects = 5;
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpResponse {
  long status = 0;
  HttpHeaders headers;  // of the last reply, names as sent
  std::string body;
};

// Called during a transfer with the bytes received so far and the size the
// server announced (0 when unknown); false stops the transfer.
using HttpProgress = std::function<bool(int64_t received, int64_t total)>;

class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // The body of a 2xx reply, at most max_bytes of limits. False with a
  // reason (English, for the log) for any other status or failure.
  virtual bool GetText(const std::string& url, std::string& body, std::string& reason) = 0;
  // Writes the body of a 2xx reply to path (created or truncated). On
  // failure the file is removed and the reason given.
  [[nodiscard]] virtual bool GetFile(const std::string& url, const std::string& path,
                                     const HttpProgress& progress, std::string& reason) = 0;
  // Sends body with the headers; the reply of any status is returned. False
  // only when no reply came (or it broke a bound).
  virtual bool Post(const std::string& url, const std::string& body, const HttpHeaders& headers,
                    HttpResponse& response, std::string& reason) = 0;
  // Post that progress can stop (false from it ends the transfer with the
  // reason "stopped"). A client that cannot be stopped just posts.
  virtual bool PostWithProgress(const std::string& url, const std::string& body,
                                const HttpHeaders& headers, const HttpProgress& progress,
                                HttpResponse& response, std::string& reason) {
    (void)progress;
    return Post(url, body, headers, response, reason);
  }
  // Any thread: ends the transfer under way at once with the reason
  // "stopped", and every later one of this client before it starts. A
  // client that cannot be stopped ignores it.
  virtual void Cancel() {}
};

// The libcurl client with the given bounds.
std::unique_ptr<HttpClient> MakeHttpClient(const HttpLimits& limits = HttpLimits());

// The scheme of an address in lower case ("http", "https", "ftp", ...), or
// empty when it has none: a name before ':' that is not a host with a port.
std::string UrlScheme(const std::string& url);

}  // namespace platform
