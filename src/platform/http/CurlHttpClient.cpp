/*
 * Sends web requests through libcurl's multi interface and hands each reply to its callback from
 * Poll. Send either starts a transfer or files a refusal, and both wait in maps keyed by request
 * id until Poll drives curl, collects what has finished and delivers it. A redirect goes round
 * again as a fresh transfer under the same id, so the caller sees one request and one reply.
 * Everything runs on calls from outside: without Poll, no transfer advances and no callback is
 * made.
 */
#include "platform/http/CurlHttpClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <vector>

#include "platform/engine/Log.h"

namespace rr {
namespace {

// libcurl's entry points, from the library opened on first use (and kept open).
struct Curl {
  CURLcode (*global_init)(long flags);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...);
  CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...);
  void (*easy_cleanup)(CURL* easy);
  const char* (*easy_strerror)(CURLcode code);
  CURLM* (*multi_init)();
  CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy);
  CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy);
  CURLMcode (*multi_perform)(CURLM* multi, int* running);
  CURLMsg* (*multi_info_read)(CURLM* multi, int* queued);
  CURLMcode (*multi_cleanup)(CURLM* multi);
};

// F is deduced from the member passed in, so the pointer gets exactly the type declared in Curl;
// dlsym itself checks only the name, not the signature.
template <typename F>
bool resolve(void* library, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(library, name));
  return out != nullptr;
}

Curl loadCurl(bool& ok) {
  Curl c{};
  // RTLD_NOW makes unresolved symbols fail here instead of at a later call. The handle is not
  // kept, as the library is never closed and the resolved pointers stay valid.
  void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    Log::Error(std::string("web requests unavailable: libcurl cannot be loaded (") + (why ? why : "unknown") + ")");
    ok = false;
    return c;
  }
  ok = resolve(library, "curl_global_init", c.global_init) && resolve(library, "curl_easy_init", c.easy_init) &&
       resolve(library, "curl_easy_setopt", c.easy_setopt) && resolve(library, "curl_easy_getinfo", c.easy_getinfo) &&
       resolve(library, "curl_easy_cleanup", c.easy_cleanup) &&
       resolve(library, "curl_easy_strerror", c.easy_strerror) && resolve(library, "curl_multi_init", c.multi_init) &&
       resolve(library, "curl_multi_add_handle", c.multi_add_handle) &&
       resolve(library, "curl_multi_remove_handle", c.multi_remove_handle) &&
       resolve(library, "curl_multi_perform", c.multi_perform) &&
       resolve(library, "curl_multi_info_read", c.multi_info_read) &&
       resolve(library, "curl_multi_cleanup", c.multi_cleanup);
  if (!ok) {
    Log::Error("web requests unavailable: this libcurl lacks the functions the game uses");
    return c;
  }
  c.global_init(CURL_GLOBAL_DEFAULT);
  return c;
}

// The loaded library, or nullptr when it cannot be had (then every request is refused as offline).
const Curl* curl() {
  // `ok` must be declared before `c`, whose initializer writes it. Both are set once, so a failed
  // load is remembered and not tried again.
  static bool ok = false;
  static const Curl c = loadCurl(ok);
  return ok ? &c : nullptr;
}

}  // namespace

// One request on its way. curl holds raw pointers to this object and to its errorText and
// postBody, so it lives on the heap and only the unique_ptr to it moves. Its easy handle must be
// off the multi handle before the object is destroyed, since the destructor frees it.
struct CurlHttpClient::Transfer {
  CURL* easy = nullptr;
  HttpRequestId id = 0;
  HttpRequest request;
  int redirects = 0;
  size_t cap = 0;
  bool overCap = false;
  std::string body;
  std::string postBody;  // must outlive the transfer
  char errorText[CURL_ERROR_SIZE] = {};
  Callback onReply;

  ~Transfer() {
    if (easy) curl()->easy_cleanup(easy);
  }
};

namespace {

// Called by curl for each piece of the body, after decompression, so the cap also bounds a small
// reply that unpacks into a large one. With a cap of 1000 and 900 bytes held, a piece of 200 is
// dropped whole and ends the transfer.
size_t writeBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<CurlHttpClient::Transfer*>(user);
  const size_t n = size * count;
  if (t->body.size() + n > t->cap) {
    t->overCap = true;
    return 0;  // stops the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

std::string describe(CURLcode code, const CurlHttpClient::Transfer& t) {
  // Checked first, because curl reports this case only as a write error.
  if (t.overCap) return "reply larger than " + std::to_string(t.cap) + " bytes";
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return "timed out";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return "offline (host not found)";
    case CURLE_COULDNT_CONNECT: return "offline (no connection)";
    default: break;
  }
  return t.errorText[0] ? std::string(t.errorText) : std::string(curl()->easy_strerror(code));
}

}  // namespace

CurlHttpClient::CurlHttpClient() = default;

CurlHttpClient::~CurlHttpClient() {
  auto* multi = static_cast<CURLM*>(multi_);
  if (!multi) return;  // no request ever went out
  // Handles leave the multi handle first, then are freed by the clear, and the multi handle goes
  // last. Callbacks still waiting are dropped uncalled.
  for (auto& [id, t] : transfers_) curl()->multi_remove_handle(multi, t->easy);
  transfers_.clear();
  curl()->multi_cleanup(multi);
}

// A refusal never calls onReply from in here: it is stored and comes at the next Poll, so the
// caller has the id before any reply.
HttpRequestId CurlHttpClient::Send(HttpRequest request, Callback onReply) {
  const HttpRequestId id = ++lastId_;
  auto refuse = [&](std::string why) {
    refused_.emplace(id, std::make_pair(std::move(why), std::move(onReply)));
    return id;
  };
  if (!IsWebAddress(request.url)) return refuse("not a web address");
  if (!started_) {
    // Set before the attempt, so a failure is logged once and later requests are refused straight
    // away.
    started_ = true;
    if (curl()) multi_ = curl()->multi_init();
    if (curl() && !multi_) Log::Error("web requests unavailable: the transfer engine did not start");
  }
  if (!multi_) return refuse("offline (web requests unavailable)");

  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->cap = BodyCap(request.kind);
  t->onReply = std::move(onReply);
  t->request = std::move(request);
  if (!start(t)) {
    // The refusal takes the callback from onReply, so it has to be moved back out of the transfer
    // first.
    onReply = std::move(t->onReply);
    return refuse("offline (the request could not start)");
  }
  return id;
}

// On success the transfer moves into transfers_ and `t` is left null. On failure `t` still owns
// everything, which lets the caller recover the callback.
bool CurlHttpClient::start(std::unique_ptr<Transfer>& t) {
  const Curl& api = *curl();
  t->easy = api.easy_init();
  if (!t->easy) return false;
  CURL* e = t->easy;
  const HttpRequest& request = t->request;
  api.easy_setopt(e, CURLOPT_URL, request.url.c_str());
  api.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed here, one at a time, so that each is checked (CurlHttpClient::followRedirect).
  api.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  api.easy_setopt(e, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  api.easy_setopt(e, CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
  api.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  // 2 demands that the certificate match the host name.
  api.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  api.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  api.easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // whatever curl can decode
  api.easy_setopt(e, CURLOPT_USERAGENT, "RailRush/1.0");
  api.easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  api.easy_setopt(e, CURLOPT_WRITEFUNCTION, &writeBody);
  api.easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  api.easy_setopt(e, CURLOPT_PRIVATE, t.get());
  // A declared length over the cap is refused before the body comes.
  api.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap));
  if (request.method == HttpRequest::Method::Post) {
    t->postBody = FormBody(request.form);
    api.easy_setopt(e, CURLOPT_POST, 1L);
    api.easy_setopt(e, CURLOPT_POSTFIELDS, t->postBody.c_str());
    api.easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postBody.size()));
  }
  if (api.multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) return false;
  const HttpRequestId id = t->id;
  transfers_[id] = std::move(t);
  return true;
}

// False means the reply stands as it is. True with `refused` empty means a new transfer has taken
// over the id and callback; true with text there means the request ends with that error.
bool CurlHttpClient::followRedirect(std::unique_ptr<Transfer>& t, long status, std::string& refused) {
  if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308) return false;
  char* location = nullptr;
  curl()->easy_getinfo(t->easy, CURLINFO_REDIRECT_URL, &location);
  if (!location || !*location) return false;  // nowhere to go: the reply stands as it is
  // `redirects` counts the hops already made, so kMaxRedirects hops are followed and the next one
  // is refused.
  if (t->redirects >= kMaxRedirects) {
    refused = "too many redirects";
    return true;
  }
  if (!MayRedirect(t->request, location, refused)) return true;
  auto next = std::make_unique<Transfer>();
  next->id = t->id;
  next->cap = t->cap;
  next->redirects = t->redirects + 1;
  next->onReply = std::move(t->onReply);
  next->request = std::move(t->request);
  // `location` belongs to the old easy handle, so it is copied while `t` is still alive.
  next->request.url = location;
  // Only 307 and 308 repeat a POST as it was; the others go on as a GET, without the form.
  if (status != 307 && status != 308) {
    next->request.method = HttpRequest::Method::Get;
    next->request.form.clear();
  }
  if (!start(next)) {
    // Poll reports the failure through `t`, so the callback must go back there.
    t->onReply = std::move(next->onReply);
    refused = "offline (the request could not start)";
  }
  return true;
}

void CurlHttpClient::Cancel(HttpRequestId id) {
  // During delivery the replies have already left both maps, so the id is noted for Poll's loop to
  // skip.
  if (delivering_) cancelledWhileDelivering_.push_back(id);
  refused_.erase(id);
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  curl()->multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
  transfers_.erase(it);
}

void CurlHttpClient::Poll() {
  if (transfers_.empty() && refused_.empty()) return;

  // Replies are handed over after the bookkeeping, since a callback may send or cancel requests.
  struct Reply {
    HttpRequestId id;
    Callback callback;
    HttpResponse response;
  };
  std::vector<Reply> replies;
  for (auto& [id, r] : refused_) replies.push_back({id, std::move(r.second), HttpResponse::Error(std::move(r.first))});
  refused_.clear();

  if (!transfers_.empty()) {
    const Curl& api = *curl();  // transfers exist only once it is loaded
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    api.multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = api.multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* raw = nullptr;
      api.easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
      // Read before the handle is removed, since removal invalidates `msg`.
      const CURLcode code = msg->data.result;
      api.multi_remove_handle(multi, msg->easy_handle);
      if (!raw) continue;
      auto it = transfers_.find(raw->id);
      if (it == transfers_.end()) continue;
      // Taken out of the map first, because a redirect stores its new transfer under the same id.
      std::unique_ptr<Transfer> t = std::move(it->second);
      transfers_.erase(it);
      HttpResponse reply;
      if (code == CURLE_OK) {
        long status = 0;
        api.easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        std::string refused;
        if (followRedirect(t, status, refused) && refused.empty()) continue;
        if (!refused.empty()) {
          replies.push_back({t->id, std::move(t->onReply), HttpResponse::Error(std::move(refused))});
          continue;
        }
        reply.status = static_cast<int>(status);
        reply.body = std::move(t->body);
        if (status == 0) reply.error = "no reply";
      } else if (code == CURLE_FILESIZE_EXCEEDED) {
        reply = HttpResponse::Error("reply larger than " + std::to_string(t->cap) + " bytes");
      } else {
        reply = HttpResponse::Error(describe(code, *t));
      }
      replies.push_back({t->id, std::move(t->onReply), std::move(reply)});
    }
  }
  delivering_ = true;
  cancelledWhileDelivering_.clear();
  for (Reply& r : replies) {
    bool cancelled = false;
    // If the callback of request 4 cancels request 5, whose reply is also in this batch, 5 is
    // found here and its callback is not run.
    for (HttpRequestId c : cancelledWhileDelivering_) cancelled |= c == r.id;
    if (!cancelled && r.callback) r.callback(std::move(r.response));
  }
  delivering_ = false;
}

}  // namespace rr
