/*
 * Holds the process's current HTTP client and the address rules that clients share. Requests go to
 * the client passed to SetCurrent, or to a built-in offline client while that pointer is null. The
 * frame-start system looks the client up again on each run, so a later SetCurrent needs no new
 * Install. MayRedirect judges a redirect by comparing two results of Origin, which brings
 * different spellings of an address to one form.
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
    // The entry stays in the list without its callback, so inFlight still counts it until the next
    // Poll drops it.
    for (auto& p : pending_)
      if (p.first == id) p.second = nullptr;
  }
  void Poll() override {
    if (pending_.empty()) return;
    std::vector<std::pair<HttpRequestId, Callback>> due;
    // A callback may call Send again. Swapping the list out first keeps that push from
    // invalidating this loop, and the new request is answered by the next Poll.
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
  r.sameOriginOnly = true;
  return r;
}

HttpClient& HttpClient::Current() {
  static OfflineClient offline;
  return g_current ? *g_current : offline;
}

// The pointer is stored without ownership, so the client must outlive its time as the current one.
// Null brings the offline client back.
void HttpClient::SetCurrent(HttpClient* client) { g_current = client; }

void HttpClient::Install() {
  Engine::AddFrameStartSystem([] { Current().Poll(); });
}

std::string HttpClient::UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // A plain char may be negative, which isalnum does not accept and which would index kHex below
    // its start. As unsigned, the byte 0xE9 becomes %E9.
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string HttpClient::FormBody(const std::vector<std::pair<std::string, std::string>>& form) {
  std::string body;
  for (const auto& [name, value] : form) {
    if (!body.empty()) body.push_back('&');
    body += UrlEncode(name);
    body.push_back('=');
    body += UrlEncode(value);
  }
  return body;
}

bool HttpClient::IsWebAddress(std::string_view url) {
  auto startsWith = [&](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

std::string HttpClient::Origin(std::string_view url) {
  if (!IsWebAddress(url)) return {};
  const size_t colon = url.find("://");
  std::string scheme(url.substr(0, colon));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string_view authority = url.substr(colon + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  // The port follows the last colon, unless that colon is inside an IPv6 address's brackets.
  std::string_view host = authority, port;
  const size_t portColon = authority.rfind(':');
  // "[::1]:8080" splits into host and port 8080, while "[::1]" has its bracket after the last
  // colon and stays whole.
  if (portColon != std::string_view::npos && authority.find(']', portColon) == std::string_view::npos) {
    host = authority.substr(0, portColon);
    port = authority.substr(portColon + 1);
  }
  if (host.empty()) return {};
  std::string origin = scheme + "://";
  for (const char c : host) origin.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  origin += ":" + (port.empty() ? std::string(scheme == "https" ? "443" : "80") : std::string(port));
  return origin;
}

bool HttpClient::MayRedirect(const HttpRequest& from, std::string_view to, std::string& why) {
  const std::string target = Origin(to);
  if (target.empty()) {
    why = "redirected to what is not a web address";
    return false;
  }
  const std::string origin = Origin(from.url);
  // The colon in "http:" matters: without it an https target would match as well.
  if (origin.rfind("https:", 0) == 0 && target.rfind("http:", 0) == 0) {
    why = "redirected from https to plain http; not followed";
    return false;
  }
  // Origins include scheme and port, so even a move from http to https on the same host is refused
  // here.
  if (from.sameOriginOnly && target != origin) {
    why = "redirected to another site (" + target + "); not followed with this request";
    return false;
  }
  return true;
}

}  // namespace rr
