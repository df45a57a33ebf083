/*
 * Holds what the clients share: the choice of the current client, the frame-start polling, and the
 * helpers for addresses and form bodies. Current falls back to a built-in offline client when none
 * is set, so callers always get one they can send to. Install must have run for replies to be
 * delivered, since they come from Poll.
 */
#include "platform/http/HttpClient.h"

#include <cctype>

#include "platform/engine/Engine.h"

namespace rr {

namespace {

// Stands in when the program set no client: every request is offline, replied at the next frame.
class OfflineClient final : public HttpClient {
 public:
  HttpRequestId Send(HttpRequest, Callback onReply) override {
    pending_.push_back({++lastId_, std::move(onReply)});
    return lastId_;
  }
  void Cancel(HttpRequestId id) override {
    for (auto& p : pending_)
      if (p.first == id) p.second = nullptr;
  }
  void Poll() override {
    if (pending_.empty()) return;
    std::vector<std::pair<HttpRequestId, Callback>> due;
    // A callback may send again; its request goes to the emptied list and is answered at the next
    // Poll.
    due.swap(pending_);
    for (auto& p : due)
      if (p.second) p.second(HttpResponse::Error("offline"));
  }
  size_t inFlight() const override { return pending_.size(); }

 private:
  HttpRequestId lastId_ = 0;
  std::vector<std::pair<HttpRequestId, Callback>> pending_;
};

HttpClient* g_current = nullptr;

}  // namespace

HttpRequest HttpRequest::Get(std::string url, Kind kind) {
  HttpRequest r;
  r.url = std::move(url);
  r.kind = kind;
  return r;
}

HttpRequest HttpRequest::Post(std::string url, std::vector<std::pair<std::string, std::string>> form) {
  HttpRequest r;
  r.method = Method::Post;
  r.url = std::move(url);
  r.form = std::move(form);
  return r;
}

HttpClient& HttpClient::Current() {
  static OfflineClient offline;
  return g_current ? *g_current : offline;
}

// The client is not owned: it must outlive its use here, and nullptr brings back the offline one.
void HttpClient::SetCurrent(HttpClient* client) { g_current = client; }

void HttpClient::Install() {
  // Looks the client up each frame, so a later SetCurrent takes effect without a new Install.
  Engine::AddFrameStartSystem([] { Current().Poll(); });
}

std::string HttpClient::UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // A plain char may be negative, which isalnum does not accept and which would spoil the table
    // index below.
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(ch);
    } else {
      out.push_back('%');
      // The high half comes first: byte 0xE9 gives 14 and 9, so "%E9".
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string HttpClient::FormBody(const std::vector<std::pair<std::string, std::string>>& form) {
  std::string body;
  for (const auto& [name, value] : form) {
    // The body is non-empty after the first pair, as '=' is added even for empty names. The pairs
    // (a, "x y") and (b, "") give "a=x%20y&b=".
    if (!body.empty()) body.push_back('&');
    body += UrlEncode(name);
    body.push_back('=');
    body += UrlEncode(value);
  }
  return body;
}

bool HttpClient::IsWebAddress(std::string_view url) {
  auto startsWith = [&](std::string_view prefix) {
    // Also refuses a bare prefix, and keeps the index below in range.
    if (url.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

}  // namespace rr
