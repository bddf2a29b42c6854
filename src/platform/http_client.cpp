/*
 * Fetches and posts over http and https with libcurl, each call blocking until the reply is
 * complete or has failed. GetText, GetFile and PostWithProgress differ in the sink that takes the
 * body; Run does the rest, with a fresh handle and Transfer per hop, and follows redirects itself
 * so that its own rules hold. Perform drives a hop while the callbacks store headers and body and
 * set flags in the Transfer, which Run turns into the reason for a failure. Cancel may come from
 * another thread and works through cancelled_ and multi_.
 */
#include "platform/http_client.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>

#include "platform/file_io.h"

namespace platform {

namespace {

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// Also takes off the CR LF that ends a header line. The casts keep bytes from 0x80 up, negative
// where char is signed, from counting as blanks.
std::string Trim(const std::string& s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

using Clock = std::chrono::steady_clock;

// What one transfer (all its redirects) shares with the callbacks.
struct Transfer {
  CURL* curl = nullptr;
  const HttpLimits* limits = nullptr;
  std::function<bool(const char*, size_t)> sink;  // false: could not store
  const HttpProgress* progress = nullptr;
  HttpHeaders headers;
  int64_t received = 0;
  bool too_large = false;
  bool sink_failed = false;
  bool stopped = false;

  bool IsRedirect() const {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status >= 300 && status < 400;
  }
};

size_t OnBody(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t len = size * n;
  if (t->IsRedirect()) return len;  // the text of a redirect is not kept
  t->received += static_cast<int64_t>(len);
  // Checked before the sink sees the bytes, so no more than max_bytes is ever stored. With a limit
  // of 10, blocks of 6 and 4 pass at exactly 10; one byte more is refused. Returning 0 for a
  // non-empty block makes libcurl end the transfer with a write error, and the flag tells Run why.
  if (t->received > t->limits->max_bytes) {
    t->too_large = true;
    return 0;
  }
  if (t->sink && !t->sink(data, len)) {
    t->sink_failed = true;
    return 0;
  }
  return len;
}

size_t OnHeader(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::string line(data, size * n);
  if (line.rfind("HTTP/", 0) == 0) {
    t->headers.clear();  // a new reply (after a redirect or a 100)
  } else if (const size_t colon = line.find(':'); colon != std::string::npos) {
    t->headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  }
  return size * n;
}

int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  // progress is null for GetText and points to an empty function for Post; calling an empty
  // std::function would throw, hence both tests. A non-zero return makes libcurl abort.
  if (t->progress && *t->progress && !(*t->progress)(dlnow, dltotal)) {
    t->stopped = true;
    return 1;
  }
  return 0;
}

class CurlHttpClient : public HttpClient {
 public:
  explicit CurlHttpClient(const HttpLimits& limits) : limits_(limits) { InitCurlOnce(); }

  bool GetText(const std::string& url, std::string& body, std::string& reason) override {
    // body gets text only after a 2xx status, so after a failure it is empty and never holds part
    // of a reply or an error page.
    body.clear();
    HttpResponse r;
    std::string text;
    const auto sink = [&text](const char* d, size_t n) {
      text.append(d, n);
      return true;
    };
    if (!Run(url, nullptr, {}, sink, nullptr, r, reason)) return false;
    if (r.status < 200 || r.status > 299) {
      reason = "HTTP status " + std::to_string(r.status);
      return false;
    }
    body = std::move(text);
    return true;
  }

  bool GetFile(const std::string& url, const std::string& path, const HttpProgress& progress,
               std::string& reason) override {
    RawFile file;
    // Create empties an existing file before the request starts; a failure further on also removes
    // it, so the old contents do not come back.
    if (!file.Open(path, FileMode::Create)) {
      reason = "cannot create " + path;
      return false;
    }
    const auto sink = [&file](const char* d, size_t n) { return file.Append(d, n); };
    HttpResponse r;
    bool ok = Run(url, nullptr, {}, sink, &progress, r, reason);
    if (ok && (r.status < 200 || r.status > 299)) {
      reason = "HTTP status " + std::to_string(r.status);
      ok = false;
    }
    if (ok && !file.Flush()) {
      reason = "cannot write " + path;
      ok = false;
    }
    file.Close();
    if (!ok) RemoveFile(path);
    return ok;
  }

  bool Post(const std::string& url, const std::string& body, const HttpHeaders& headers,
            HttpResponse& response, std::string& reason) override {
    return PostWithProgress(url, body, headers, HttpProgress(), response, reason);
  }

  bool PostWithProgress(const std::string& url, const std::string& body, const HttpHeaders& headers,
                        const HttpProgress& progress, HttpResponse& response,
                        std::string& reason) override {
    response = HttpResponse();
    std::string text;
    const auto sink = [&text](const char* d, size_t n) {
      text.append(d, n);
      return true;
    };
    // Any final status counts as success here, 404 or 500 included: false means that no whole
    // reply came, and the caller looks at response.status.
    if (!Run(url, &body, headers, sink, &progress, response, reason)) return false;
    response.body = std::move(text);
    return true;
  }

  void Cancel() override {
    // The flag is set before multi_ is looked at. Either Perform has published its handle and is
    // woken, or it publishes later and meets the flag at the top of its loop; the other order
    // could leave it waiting in the poll. Nothing clears the flag, so later requests of this
    // client end as "stopped" too.
    cancelled_ = true;
    std::lock_guard lock(multi_mutex_);
    if (multi_ != nullptr) curl_multi_wakeup(multi_);
  }

 private:
  // Runs one prepared handle to its end. The transfer waits in
  // curl_multi_poll, which Cancel can wake from another thread: the
  // progress callback alone comes only about once a second while the
  // server is silent. A multi error is given in fout.
  CURLcode Perform(Transfer& t, std::string& fout) {
    std::unique_ptr<CURLM, CURLMcode (*)(CURLM*)> multi(curl_multi_init(), &curl_multi_cleanup);
    if (!multi) {
      fout = "libcurl could not start";
      return CURLE_FAILED_INIT;
    }
    CURLM* m = multi.get();
    if (const CURLMcode mc = curl_multi_add_handle(m, t.curl); mc != CURLM_OK) {
      fout = curl_multi_strerror(mc);
      return CURLE_FAILED_INIT;
    }
    {
      std::lock_guard lock(multi_mutex_);
      multi_ = m;
    }
    // Stands for "no result yet": it also makes Run see a failure when the loop ends on a multi
    // error, with the cause in fout.
    CURLcode res = CURLE_FAILED_INIT;
    for (;;) {
      if (cancelled_) {
        t.stopped = true;
        res = CURLE_ABORTED_BY_CALLBACK;
        break;
      }
      int running = 0;
      CURLMcode mc = curl_multi_perform(m, &running);
      if (mc == CURLM_OK && running == 0) {
        int left = 0;
        while (const CURLMsg* msg = curl_multi_info_read(m, &left))
          if (msg->msg == CURLMSG_DONE && msg->easy_handle == t.curl) res = msg->data.result;
        if (res == CURLE_FAILED_INIT) fout = "the transfer ended without a result";
        break;
      }
      // Also shortened by libcurl to its own next time-out.
      if (mc == CURLM_OK) mc = curl_multi_poll(m, nullptr, 0, 1000, nullptr);
      if (mc != CURLM_OK) {
        fout = curl_multi_strerror(mc);
        break;
      }
    }
    {
      // Cancel never wakes a multi handle that is going.
      std::lock_guard lock(multi_mutex_);
      multi_ = nullptr;
    }
    // The easy handle belongs to Run, which still reads its status and redirect address, so it is
    // only detached here, before multi is cleaned up.
    curl_multi_remove_handle(m, t.curl);
    return res;
  }

  // One request with its redirects. post is null for a GET.
  bool Run(std::string url, const std::string* post, const HttpHeaders& extra,
           const std::function<bool(const char*, size_t)>& sink, const HttpProgress* progress,
           HttpResponse& response, std::string& reason) {
    // One deadline for all hops: with 30000 ms in total and 12000 used by the first, the second
    // gets 18000 through CURLOPT_TIMEOUT_MS.
    const auto deadline = Clock::now() + std::chrono::milliseconds(limits_.total_timeout_ms);
    for (int hop = 0;; ++hop) {
      const std::string scheme = UrlScheme(url);
      if (scheme != "http" && scheme != "https") {
        reason = "only http and https addresses are fetched: " + url;
        return false;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      // Needed for zero as well, since libcurl takes a time-out of 0 as no time-out at all.
      if (left <= 0) {
        reason = "time-out";
        return false;
      }
      std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), &curl_easy_cleanup);
      if (!curl) {
        reason = "libcurl could not start";
        return false;
      }
      Transfer t;
      t.curl = curl.get();
      t.limits = &limits_;
      t.sink = sink;
      t.progress = progress;
      char error[CURL_ERROR_SIZE] = {0};
      CURL* c = curl.get();
      curl_easy_setopt(c, CURLOPT_URL, url.c_str());
      curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);  // followed here, with our rules
      curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connect_timeout_ms));
      curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
      // Stops a reply whose announced size is too large before its body comes; OnBody guards
      // against those that announce none.
      curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.max_bytes));
      curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
      curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
      if (const char* ca = std::getenv("HELMROD_TEST_CA_FILE"); ca != nullptr && *ca != '\0')
        curl_easy_setopt(c, CURLOPT_CAINFO, ca);
      curl_easy_setopt(c, CURLOPT_USERAGENT, "Helmrod");
      curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
      curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
      curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
      curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &OnHeader);
      curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
      curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
      curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
      curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
      curl_slist* list = nullptr;
      for (const auto& [name, value] : extra)
        list = curl_slist_append(list, (name + ": " + value).c_str());
      // libcurl keeps a pointer to the list, not a copy, so the owner must live until Perform is
      // done.
      std::unique_ptr<curl_slist, void (*)(curl_slist*)> list_owner(list, &curl_slist_free_all);
      if (list) curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
      if (post) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // Not copied either: the caller's body must stay unchanged during the transfer. The
        // explicit size lets it contain zero bytes.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, post->data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(post->size()));
      }

      std::string fout;
      const CURLcode res = Perform(t, fout);
      if (res != CURLE_OK) {
        // The flags go first, because libcurl itself reports only a write error or an abort for
        // what the callbacks stopped.
        if (t.too_large || res == CURLE_FILESIZE_EXCEEDED)
          reason = "reply larger than " + std::to_string(limits_.max_bytes) + " bytes";
        else if (t.stopped)
          reason = "stopped";
        else if (t.sink_failed)
          reason = "the reply could not be stored";
        else if (!fout.empty())
          reason = fout;
        else
          reason =
              std::string(curl_easy_strerror(res)) + (error[0] ? std::string(": ") + error : "");
        return false;
      }
      long status = 0;
      curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
      char* next = nullptr;
      curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &next);
      // A 3xx without a Location gives no next and is returned as the final reply, its body
      // dropped by OnBody.
      if (status >= 300 && status < 400 && next != nullptr) {
        const std::string target = next;
        const std::string to = UrlScheme(target);
        if (to != "http" && to != "https") {
          reason = "redirect to a refused address: " + target;
          return false;
        }
        if (scheme == "https" && to == "http") {
          reason = "redirect from https to http refused: " + target;
          return false;
        }
        // hop counts the redirects already followed: with a maximum of 5, hops 0 to 4 may go on
        // and a sixth redirect is refused; 0 refuses the first.
        if (hop >= limits_.max_redirects) {
          reason = "too many redirects";
          return false;
        }
        // 301, 302 and 303 turn a POST into a GET, as browsers do.
        if (post && status != 307 && status != 308) post = nullptr;
        url = target;
        continue;
      }
      response.status = status;
      response.headers = std::move(t.headers);
      return true;
    }
  }

  HttpLimits limits_;
  std::atomic<bool> cancelled_{false};
  std::mutex multi_mutex_;
  CURLM* multi_ = nullptr;  // of the transfer under way, for Cancel's wake-up
};

}  // namespace

std::unique_ptr<HttpClient> MakeHttpClient(const HttpLimits& limits) {
  return std::make_unique<CurlHttpClient>(limits);
}

std::string UrlScheme(const std::string& url) {
  const size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return "";
  for (size_t i = 0; i < colon; ++i) {
    const char c = url[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!letter && !(i > 0 && other)) return "";
  }
  // "host:8080/x" is a host with a port, not a scheme.
  size_t i = colon + 1;
  while (i < url.size() && url[i] >= '0' && url[i] <= '9') ++i;
  if (i > colon + 1 && (i == url.size() || url[i] == '/')) return "";
  return Lower(url.substr(0, colon));
}

}  // namespace platform
