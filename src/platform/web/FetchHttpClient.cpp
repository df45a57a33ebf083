/*
 * Carries HTTP requests over the browser's fetch and hands their replies to callbacks from Poll.
 * Send files the callback under a new id and starts a JavaScript transfer; when that ends,
 * rr_http_reply passes the result to Arrived, which queues it until the next Poll. The callbacks_
 * map decides what is still wanted: Cancel removes an entry, and a reply whose id has no entry is
 * dropped.
 */
#include "platform/web/FetchHttpClient.h"

#include <emscripten.h>

#include <string>

namespace rr {
namespace {

FetchHttpClient* live = nullptr;

// Starts fetch(); the reply (or its failure) comes back through rr_http_reply. A body over `cap`
// stops the transfer as soon as it shows (the length announced, or the bytes read so far).
EM_JS(void, rr_fetch_start, (double id, int post, const char* url, const char* body, double cap, int timeoutMs), {
  const requests = Module.rrFetches || (Module.rrFetches = new Map());
  const control = new AbortController();
  requests.set(id, control);
  let why = "offline (no connection)";
  const timer = setTimeout(() => { why = "timed out"; control.abort(); }, timeoutMs);
  const finish = (status, bytes, error) => {
    clearTimeout(timer);
    if (!requests.delete(id)) return;  // cancelled
    const data = _malloc(Math.max(1, bytes.length));
    HEAPU8.set(bytes, data);
    const text = allocateUTF8(error);
    _rr_http_reply(id, status, data, bytes.length, text);
    _free(data);
    _free(text);
  };
  const init = { method: post ? "POST" : "GET", signal: control.signal, redirect: "follow" };
  if (post) {
    init.body = UTF8ToString(body);
    init.headers = { "Content-Type": "application/x-www-form-urlencoded" };
  }
  const tooLarge = "reply larger than " + cap + " bytes";
  fetch(UTF8ToString(url), init).then(async (reply) => {
    if (Number(reply.headers.get("Content-Length") || 0) > cap) throw tooLarge;
    const parts = [];
    let size = 0;
    if (reply.body) {
      const reader = reply.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        size += value.length;
        // The size is checked before the chunk is kept: with a cap of 1000, chunks of 600 and 400
        // pass, and one more byte ends the transfer with status 0.
        if (size > cap) { reader.cancel(); throw tooLarge; }
        parts.push(value);
      }
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const p of parts) { bytes.set(p, at); at += p.length; }
    finish(reply.status, bytes, "");
  }).catch((e) => finish(0, new Uint8Array(0), e === tooLarge ? tooLarge : why));
});

// The entry goes before the abort: the aborted fetch still reaches finish, which finds no entry
// and reports nothing. A timeout aborts with the entry in place, and so is reported.
EM_JS(void, rr_fetch_cancel, (double id), {
  const requests = Module.rrFetches;
  const control = requests && requests.get(id);
  if (!control) return;
  requests.delete(id);
  control.abort();
});

}  // namespace

FetchHttpClient::FetchHttpClient() { live = this; }

FetchHttpClient::~FetchHttpClient() {
  for (const auto& [id, callback] : callbacks_) rr_fetch_cancel(static_cast<double>(id));
  if (live == this) live = nullptr;
}

HttpRequestId FetchHttpClient::Send(HttpRequest request, Callback onReply) {
  const HttpRequestId id = ++lastId_;
  callbacks_.emplace(id, std::move(onReply));
  if (!IsWebAddress(request.url)) {
    // Queued rather than called back here, so the caller has the id before its callback runs, as
    // with a real transfer.
    arrived_.push_back({id, HttpResponse::Error("not a web address")});
    return id;
  }
  const bool post = request.method == HttpRequest::Method::Post;
  const std::string body = post ? FormBody(request.form) : std::string();
  // The page copies both strings before this call returns, so the local body and request need not
  // outlive Send.
  rr_fetch_start(static_cast<double>(id), post, request.url.c_str(), body.c_str(),
                 static_cast<double>(BodyCap(request.kind)), static_cast<int>(kTotalTimeoutSeconds * 1000));
  return id;
}

void FetchHttpClient::Cancel(HttpRequestId id) {
  if (callbacks_.erase(id)) rr_fetch_cancel(static_cast<double>(id));
}

void FetchHttpClient::Arrived(HttpRequestId id, HttpResponse&& response) {
  if (callbacks_.count(id)) arrived_.push_back({id, std::move(response)});
}

// A reply's callback may send or cancel requests: the ones that came are taken first.
void FetchHttpClient::Poll() {
  delivering_.swap(arrived_);
  arrived_.clear();
  for (Arrival& a : delivering_) {
    auto it = callbacks_.find(a.id);
    if (it == callbacks_.end()) continue;  // cancelled meanwhile
    Callback callback = std::move(it->second);
    // Out of the map before the call: the callback may change callbacks_ through Send or Cancel,
    // and inFlight no longer counts this request.
    callbacks_.erase(it);
    if (callback) callback(std::move(a.response));
  }
  delivering_.clear();
}

}  // namespace rr

extern "C" EMSCRIPTEN_KEEPALIVE void rr_http_reply(double id, int status, const char* body, int length,
                                                    const char* error) {
  if (!rr::live) return;
  // The page frees both buffers as soon as this function returns, so the bytes are copied; the
  // explicit length keeps zero bytes in the body.
  rr::HttpResponse response{status, std::string(body, static_cast<size_t>(length)), error};
  if (status == 0 && response.error.empty()) response.error = "no reply";
  rr::live->Arrived(static_cast<rr::HttpRequestId>(id), std::move(response));
}
