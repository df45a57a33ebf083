/*
 * Answers requests from a script instead of the network. Send settles the reply at once, so
 * scripted replies and the handler must be in place before it, and queues it with its callback;
 * Poll delivers the queue unless it is held. Cancel empties a callback but leaves the entry
 * queued.
 */
#include "platform/http/FakeHttpClient.h"

#include <algorithm>

namespace rr {

void FakeHttpClient::Reply(const std::string& url, std::string body, int status) {
  replies_[url] = HttpResponse{status, std::move(body), {}};
}

void FakeHttpClient::ReplyError(const std::string& url, std::string error) {
  replies_[url] = HttpResponse::Error(std::move(error));
}

void FakeHttpClient::SetHandler(std::function<std::optional<HttpResponse>(const HttpRequest&)> handler) {
  handler_ = std::move(handler);
}

size_t FakeHttpClient::RequestsTo(const std::string& url) const {
  return static_cast<size_t>(
      std::count_if(requests_.begin(), requests_.end(), [&](const HttpRequest& r) { return r.url == url; }));
}

// An exact address wins over the handler, and an address neither of them answers is offline.
HttpResponse FakeHttpClient::answer(const HttpRequest& request) const {
  if (!IsWebAddress(request.url)) return HttpResponse::Error("not a web address");
  if (auto it = replies_.find(request.url); it != replies_.end()) {
    HttpResponse r = it->second;
    if (r.body.size() > BodyCap(request.kind))
      return HttpResponse::Error("reply larger than " + std::to_string(BodyCap(request.kind)) + " bytes");
    return r;
  }
  if (handler_)
    if (std::optional<HttpResponse> r = handler_(request)) return *r;
  return HttpResponse::Error("offline (host not found)");
}

HttpRequestId FakeHttpClient::Send(HttpRequest request, Callback onReply) {
  requests_.push_back(request);
  pending_.push_back({++lastId_, answer(request), std::move(onReply)});
  return lastId_;
}

void FakeHttpClient::Cancel(HttpRequestId id) {
  for (Pending& p : pending_)
    if (p.id == id && p.callback) {
      p.callback = nullptr;
      ++cancelled_;
    }
  // A cancel from a callback of the batch being delivered still counts.
  if (delivering_)
    for (Pending& p : *delivering_)
      if (p.id == id && p.callback) {
        p.callback = nullptr;
        ++cancelled_;
      }
}

void FakeHttpClient::Poll() {
  if (hold_ || pending_.empty()) return;
  std::vector<Pending> due;
  // Requests sent by a callback land in the emptied queue and wait for the next Poll, so the
  // loop's vector does not grow under it.
  due.swap(pending_);
  delivering_ = &due;
  for (Pending& p : due) {
    if (p.callback) {
      Callback callback = std::move(p.callback);
      // Marks the reply as delivered before the call, so a callback that cancels its own request
      // is not counted.
      p.callback = nullptr;
      callback(std::move(p.response));
    }
  }
  delivering_ = nullptr;
}

}  // namespace rr
