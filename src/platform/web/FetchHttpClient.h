#pragma once
// The page's client: the browser's fetch. The browser runs the transfers between frames and hands
// each finished one over (rr_http_reply); Poll gives the game the replies that came. The services
// must answer CORS, since the page calls them from its own origin.
#include <map>
#include <vector>

#include "platform/http/HttpClient.h"

namespace rr {

class FetchHttpClient final : public HttpClient {
 public:
  FetchHttpClient();
  ~FetchHttpClient() override;
  FetchHttpClient(const FetchHttpClient&) = delete;
  FetchHttpClient& operator=(const FetchHttpClient&) = delete;

  HttpRequestId Send(HttpRequest request, Callback onReply) override;
  void Cancel(HttpRequestId id) override;
  void Poll() override;
  size_t inFlight() const override { return callbacks_.size(); }

  // From the browser, when a transfer ends: the status (0 with `error` when no complete reply came).
  void Arrived(HttpRequestId id, HttpResponse&& response);

 private:
  struct Arrival {
    HttpRequestId id;
    HttpResponse response;
  };
  HttpRequestId lastId_ = 0;
  std::map<HttpRequestId, Callback> callbacks_;
  std::vector<Arrival> arrived_;
  std::vector<Arrival> delivering_;
};

}  // namespace rr
