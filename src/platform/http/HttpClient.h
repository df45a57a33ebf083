#pragma once
// Requests to web services. A request is sent at once and its reply is handed to the game on the
// main thread at the start of a frame; nothing here ever blocks a frame. Every request ends in
// exactly one reply unless it is cancelled: a service that cannot be reached, a timeout or a body
// over its cap is an error reply, never a hang.
//
// The process has one client, set by the program (tests set a FakeHttpClient); game code reaches it
// through HttpClient::Current(). With none set, every request gets the error reply "offline".
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rr {

struct HttpRequest {
  enum class Method { Get, Post };
  // What the body is: the cap on its size follows.
  enum class Kind { Text, Image };

  Method method = Method::Get;
  Kind kind = Kind::Text;
  std::string url;
  // POST only: sent as application/x-www-form-urlencoded.
  std::vector<std::pair<std::string, std::string>> form;
  // The request carries what only its service may read (a form with an access token, a log-in): it
  // follows no redirect to another origin. Every POST does. No request follows https to http.
  bool sameOriginOnly = false;

  static HttpRequest Get(std::string url, Kind kind = Kind::Text);
  static HttpRequest Post(std::string url, std::vector<std::pair<std::string, std::string>> form);
};

struct HttpResponse {
  int status = 0;       // the HTTP status; 0 when no reply came
  std::string body;     // as received (empty on an error reply)
  std::string error;    // why no complete reply came; empty when one did

  // A complete reply came (whatever its status).
  bool received() const { return error.empty() && status != 0; }
  // A complete reply with a 2xx status.
  bool ok() const { return received() && status >= 200 && status < 300; }

  static HttpResponse Error(std::string why) { return HttpResponse{0, {}, std::move(why)}; }
};

using HttpRequestId = uint64_t;

class HttpClient {
 public:
  using Callback = std::function<void(HttpResponse&&)>;

  // Limits every client keeps.
  static constexpr long kConnectTimeoutSeconds = 5;
  static constexpr long kTotalTimeoutSeconds = 15;
  static constexpr size_t kTextBodyCap = 2u << 20;   // 2 MiB
  static constexpr size_t kImageBodyCap = 4u << 20;  // 4 MiB
  static size_t BodyCap(HttpRequest::Kind kind) {
    return kind == HttpRequest::Kind::Image ? kImageBodyCap : kTextBodyCap;
  }

  virtual ~HttpClient() = default;

  // Sends the request; `onReply` runs later, on the main thread, at the start of a frame (never
  // inside Send). Addresses other than http:// and https:// get an error reply.
  virtual HttpRequestId Send(HttpRequest request, Callback onReply) = 0;
  // The reply of a cancelled request is never delivered. Unknown or finished ids are ignored.
  virtual void Cancel(HttpRequestId id) = 0;
  // Moves transfers on and delivers the replies that are complete. Called once per frame.
  virtual void Poll() = 0;
  virtual size_t inFlight() const = 0;

  HttpRequestId Get(std::string url, Callback onReply, HttpRequest::Kind kind = HttpRequest::Kind::Text) {
    return Send(HttpRequest::Get(std::move(url), kind), std::move(onReply));
  }
  HttpRequestId Post(std::string url, std::vector<std::pair<std::string, std::string>> form, Callback onReply) {
    return Send(HttpRequest::Post(std::move(url), std::move(form)), std::move(onReply));
  }

  static HttpClient& Current();
  static void SetCurrent(HttpClient* client);
  // Registers the frame-start system that polls the current client. Call after each
  // Engine::Shutdown (which forgets the systems).
  static void Install();

  // Helpers shared by the clients and the game.
  // Percent-encodes everything but unreserved characters (RFC 3986).
  static std::string UrlEncode(std::string_view text);
  static std::string FormBody(const std::vector<std::pair<std::string, std::string>>& form);
  // http:// or https:// (any letter case) followed by something.
  static bool IsWebAddress(std::string_view url);
  // "scheme://host:port" of a web address, in lower case, with the scheme's port when none is
  // written; empty for anything else.
  static std::string Origin(std::string_view url);
  // Whether a reply's redirect from `from` to `to` may be followed; false with `why` when it would
  // leave the web, drop from https to http, or take a same-origin request elsewhere.
  static bool MayRedirect(const HttpRequest& from, std::string_view to, std::string& why);
  static constexpr int kMaxRedirects = 5;
};

}  // namespace rr
