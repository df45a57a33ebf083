#pragma once
// The real client: libcurl's multi interface, moved on once per frame without waiting. DNS, connects
// and transfers run while the game plays; Poll only collects what is done. libcurl itself is loaded
// when the first request goes out: with the TLS, Kerberos and directory libraries it brings, loading
// it at start would cost the first frame some 10 ms.
#include <map>
#include <memory>
#include <vector>

#include "platform/http/HttpClient.h"

namespace rr {

class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  HttpRequestId Send(HttpRequest request, Callback onReply) override;
  void Cancel(HttpRequestId id) override;
  void Poll() override;
  size_t inFlight() const override { return transfers_.size() + refused_.size(); }

  struct Transfer;

 private:
  // Starts a transfer of `t->request`; false when curl refuses it (`t` is then dropped).
  bool start(std::unique_ptr<Transfer>& t);
  // A redirect reply that may be followed is sent again to its new address: true then.
  bool followRedirect(std::unique_ptr<Transfer>& t, long status, std::string& refused);

  void* multi_ = nullptr;  // CURLM*, made with the first request
  bool started_ = false;    // the first request tried to make it
  HttpRequestId lastId_ = 0;
  std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
  // Requests refused before any transfer (a bad address): replied at the next Poll.
  std::map<HttpRequestId, std::pair<std::string, Callback>> refused_;
  bool delivering_ = false;
  std::vector<HttpRequestId> cancelledWhileDelivering_;
};

}  // namespace rr
