#pragma once
// A scripted web for tests: replies by address, recorded requests, and replies held back on demand
// (a slow service). Replies are delivered at the first Poll after the request, like a fast network.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/http/HttpClient.h"

namespace rr {

class FakeHttpClient final : public HttpClient {
 public:
  // The reply for an exact address (replacing any earlier one).
  void Reply(const std::string& url, std::string body, int status = 200);
  void ReplyError(const std::string& url, std::string error);
  // Consulted for addresses without a scripted reply; returning nothing makes them offline.
  void SetHandler(std::function<std::optional<HttpResponse>(const HttpRequest&)> handler);
  // While held, replies wait (the service is slow) until Release delivers them at the next Poll.
  void Hold(bool hold) { hold_ = hold; }
  void Release() { hold_ = false; }

  const std::vector<HttpRequest>& requests() const { return requests_; }
  size_t RequestsTo(const std::string& url) const;
  void ClearRequests() { requests_.clear(); }
  // Requests cancelled before their reply was delivered.
  size_t cancelled() const { return cancelled_; }

  HttpRequestId Send(HttpRequest request, Callback onReply) override;
  void Cancel(HttpRequestId id) override;
  void Poll() override;
  size_t inFlight() const override { return pending_.size(); }

 private:
  struct Pending {
    HttpRequestId id;
    HttpResponse response;
    Callback callback;
  };
  HttpResponse answer(const HttpRequest& request) const;

  std::map<std::string, HttpResponse> replies_;
  std::function<std::optional<HttpResponse>(const HttpRequest&)> handler_;
  std::vector<HttpRequest> requests_;
  std::vector<Pending> pending_;
  std::vector<Pending>* delivering_ = nullptr;
  HttpRequestId lastId_ = 0;
  size_t cancelled_ = 0;
  bool hold_ = false;
};

}  // namespace rr
