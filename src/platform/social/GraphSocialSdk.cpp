/*
 * Carries the game's social calls to a Graph-style web service over HTTP. Log-in trades the device
 * secret for an access token kept in token_; the other requests go through send(), which adds that
 * token, drops it when the service answers 401, and boils each response down to a Reply. Callbacks
 * hold a weak pointer to alive_ and do nothing once this object is gone. Without a usable endpoint
 * nothing is sent, and calls that take a result callback get an error through Later.
 */
#include "platform/social/GraphSocialSdk.h"

#include <cstdlib>

#include "platform/engine/JsonReader.h"
#include "platform/engine/Log.h"
#include "platform/http/HttpClient.h"
#include "platform/social/DeviceSecret.h"
#include "platform/store/KeyValueStore.h"
#include "platform/social/PictureDecoder.h"

namespace rr {

// An empty `error` alone means success. `json` is null when the body was no JSON object and for a
// picture that arrived; after a failure it may still hold the service's error object.
struct GraphSocialSdk::Reply {
  std::string error;  // empty: a 2xx reply came
  std::string body;
  nlohmann::json json;  // the body when it is a JSON object
};

namespace {

// The service's own words for a failed request, else the status or the transport's reason.
std::string describeFailure(const HttpResponse& r, const nlohmann::json& json) {
  if (!r.received()) return r.error.empty() ? "no reply" : r.error;
  if (json.is_object()) {
    // Two shapes are understood: {"error": {"message": "Bad token"}} and {"error": "Bad token"}
    // both give "Bad token". Anything else falls through to the status, such as "HTTP 500".
    const auto e = json.find("error");
    if (e != json.end()) {
      if (e->is_object()) {
        const auto m = e->find("message");
        if (m != e->end() && m->is_string()) return m->get<std::string>();
      } else if (e->is_string()) {
        return e->get<std::string>();
      }
    }
  }
  return "HTTP " + std::to_string(r.status);
}

// A reply body as JSON, within the reader's limits; anything else reads as no data.
nlohmann::json readBody(std::string_view body) {
  std::string why;
  nlohmann::json json = JsonReader::Parse(body, why);
  // The parser's failure mark becomes plain null, which the is_object() tests of the callers turn
  // away.
  return json.is_discarded() ? nlohmann::json() : json;
}

// Ids may come as a string or a whole number: {"id": 42} gives "42". A missing member or another
// type gives an empty string.
std::string text(const nlohmann::json& json, const char* member) {
  if (!json.is_object()) return {};
  const auto m = json.find(member);
  if (m == json.end()) return {};
  if (m->is_string()) return m->get<std::string>();
  if (m->is_number_integer()) return std::to_string(m->get<int64_t>());
  return {};
}

}  // namespace

// Trailing slashes are cut because every path added later starts with one. An empty endpoint is a
// normal choice and stays silent; only a malformed one is warned about.
GraphSocialSdk::GraphSocialSdk(std::string endpoint, std::string playerName)
    : endpoint_(std::move(endpoint)), playerName_(std::move(playerName)) {
  while (!endpoint_.empty() && endpoint_.back() == '/') endpoint_.pop_back();
  configured_ = !endpoint_.empty() && HttpClient::IsWebAddress(endpoint_);
  if (!endpoint_.empty() && !configured_)
    Log::Warning("social: the endpoint setting is not a web address; the social network stays offline");
  if (playerName_.empty()) playerName_ = "Player";
}

GraphSocialSdk::~GraphSocialSdk() = default;

// USER may be unset or empty, depending on how the program was started.
std::string GraphSocialSdk::DesktopPlayerName() {
  const char* user = std::getenv("USER");
  return user && *user ? std::string(user) : std::string("Player");
}

// Every request travels as a POST, with the wanted method in the form field "method". Callers
// check configured_ first and pass a path starting with "/", since it is joined straight to the
// endpoint.
void GraphSocialSdk::send(const std::string& path, GraphMethod method, GraphForm form, bool picture,
                          std::function<void(Reply&&)> done) {
  GraphForm fields;
  // Two extra places, for the method and the token.
  fields.reserve(form.size() + 2);
  fields.emplace_back("method", method == GraphMethod::GET ? "get" : "post");
  if (!token_.empty()) fields.emplace_back("access_token", token_);
  for (auto& f : form) fields.push_back(std::move(f));
  HttpRequest request = HttpRequest::Post(endpoint_ + path, std::move(fields));
  if (picture) request.kind = HttpRequest::Kind::Image;
  std::weak_ptr<int> alive = alive_;
  // `sent` keeps the token as it was at sending time, to compare with the current one when the
  // reply comes. A request sent without a token therefore cannot log the player out.
  HttpClient::Current().Send(std::move(request), [this, alive, picture, sent = token_,
                                                  done = std::move(done)](HttpResponse&& r) {
    // Must stay first: `this` is a plain pointer, and the members used below may no longer exist.
    if (alive.expired()) return;
    // The service no longer knows the token (it expired or was revoked): the player is logged out,
    // and the next social action logs in again with the device secret. A reply to a token that a
    // newer log-in has replaced already leaves the new one alone.
    if (r.status == 401 && !sent.empty() && sent == token_) {
      token_.clear();
      Log::Info("social: the access token is no longer valid; logged out until the next log-in");
    }
    Reply reply;
    // A picture that arrived is image bytes and is not parsed, but a failed picture request may
    // carry a JSON error worth reading.
    if (!picture || !r.ok()) reply.json = readBody(r.body);
    if (!reply.json.is_object()) reply.json = nlohmann::json();
    if (!r.ok()) reply.error = describeFailure(r, reply.json);
    // Moved only after readBody has looked into it.
    reply.body = std::move(r.body);
    done(std::move(reply));
  });
}

// Makes no request; the hide handler and the locale are not used. Without an endpoint,
// initialized_ is not set and onInitComplete is not called.
void GraphSocialSdk::Init(InitDone onInitComplete, HideHandler, std::string_view) {
  if (!configured_) {
    Log::Info("social: no social network is set up (no endpoint in the settings)");
    return;
  }
  initialized_ = true;
  if (onInitComplete) Later(std::move(onInitComplete));
}

void GraphSocialSdk::ActivateApp() {
  if (configured_) LogAppEvent("fb_mobile_activate_app");
}

// Posts directly and not through send(), so no old token is attached and a 401 here does not clear
// one. The first log-in may also create and save the device secret.
void GraphSocialSdk::LogInWithReadPermissions(std::vector<std::string> permissions,
                                              std::function<void(const LoginResult&)> reply) {
  if (!configured_) {
    if (reply) Later([reply = std::move(reply)] { reply(LoginResult::Error("no social network is set up")); });
    return;
  }
  std::string scope;
  // Joined with commas: "a" and "b" give "a,b".
  for (const std::string& p : permissions) scope += (scope.empty() ? "" : ",") + p;
  std::weak_ptr<int> alive = alive_;
  // The device secret proves the account; the name is only what the board shows.
  HttpRequest request = HttpRequest::Post(endpoint_ + "/login", {{"device_secret", DeviceSecret::Ensure(KeyValueStore::Current())},
                                                                 {"name", playerName_},
                                                                 {"scope", scope}});
  HttpClient::Current().Send(std::move(request), [this, alive, reply = std::move(reply)](HttpResponse&& r) {
    if (alive.expired()) return;
    const nlohmann::json json = readBody(r.body);
    LoginResult result;
    const std::string token = text(json, "access_token");
    if (!r.ok()) result.error = describeFailure(r, json);
    else if (token.empty()) result.error = "the log-in reply carries no access token";
    // A 2xx reply without a token counts as a failure too. A failed log-in leaves the earlier
    // token in place; on success the new one is stored before `reply` runs, so `reply` can already
    // make calls with it.
    if (result.error.empty()) {
      token_ = token;
      Log::Info("social: logged in as " + playerName_);
    }
    if (reply) reply(result);
  });
}

void GraphSocialSdk::API(std::string path, GraphMethod method, std::function<void(const GraphResult&)> reply,
                         GraphForm form) {
  if (!configured_ || path.empty() || path.front() != '/') {
    const std::string why = configured_ ? "a graph path starts with /" : "no social network is set up";
    if (reply) Later([reply = std::move(reply), why] { reply(GraphResult::Error(why)); });
    return;
  }
  // The path alone decides whether the body is treated as an image, wherever "/picture" stands in
  // it.
  const bool picture = path.find("/picture") != std::string::npos;
  send(path, method, std::move(form), picture, [this, picture, reply = std::move(reply)](Reply&& r) {
    GraphResult result;
    result.error = std::move(r.error);
    // A failed picture request skips decoding and reports its error through the common end below.
    if (result.error.empty() && picture) {
      // Decoded away from the frame; the reply follows once it is done.
      std::weak_ptr<int> alive = alive_;
      // Decoding outlasts this callback, so the object may vanish in between and is tested a
      // second time.
      PictureDecoder::DecodeLater(std::move(r.body), [alive, reply](std::optional<Texture>&& t, const std::string& why) {
        if (alive.expired()) return;
        GraphResult decoded;
        decoded.texture = std::move(t);
        if (!decoded.texture) decoded.error = why;
        if (reply) reply(decoded);
      });
      return;
    }
    // Filled in on failure as well, so the caller can look at the service's own error details
    // beside `error`.
    if (!picture) {
      result.rawResult = std::move(r.body);
      result.resultDictionary = std::move(r.json);
    }
    if (reply) reply(result);
  });
}

// A link share is a feed post with just these four fields set; the rest of the story keeps its
// defaults.
void GraphSocialSdk::ShareLink(std::string contentUrl, std::string title, std::string description,
                               std::string photoUrl, std::function<void(const ShareResult&)> reply) {
  FeedStory story;
  story.link = std::move(contentUrl);
  story.linkName = std::move(title);
  story.linkDescription = std::move(description);
  story.picture = std::move(photoUrl);
  FeedShare(std::move(story), std::move(reply));
}

void GraphSocialSdk::FeedShare(FeedStory story, std::function<void(const ShareResult&)> reply) {
  if (!configured_) {
    if (reply) Later([reply = std::move(reply)] { reply(ShareResult::Error("no social network is set up")); });
    return;
  }
  // All seven fields are sent, including those left empty.
  GraphForm form{{"to", story.toId},          {"link", story.link},           {"name", story.linkName},
                 {"caption", story.linkCaption}, {"description", story.linkDescription},
                 {"picture", story.picture},     {"source", story.mediaSource}};
  send("/me/feed", GraphMethod::POST, std::move(form), false, [reply = std::move(reply)](Reply&& r) {
    ShareResult result;
    result.error = std::move(r.error);
    // A 2xx reply without an id still counts as shared, with postId empty.
    if (result.error.empty()) result.postId = text(r.json, "id");
    if (reply) reply(result);
  });
}

void GraphSocialSdk::AppRequest(std::string message, std::string title,
                                std::function<void(const AppRequestResult&)> reply) {
  if (!configured_) {
    if (reply) Later([reply = std::move(reply)] { reply(AppRequestResult::Error("no social network is set up")); });
    return;
  }
  send("/me/apprequests", GraphMethod::POST, {{"message", std::move(message)}, {"title", std::move(title)}}, false,
       [reply = std::move(reply)](Reply&& r) {
         AppRequestResult result;
         result.error = std::move(r.error);
         // As with a share, a missing id does not turn a 2xx reply into an error.
         if (result.error.empty()) result.requestId = text(r.json, "request");
         if (reply) reply(result);
       });
}

// The caller learns nothing of the outcome; a failure only reaches the log. A 401 to an event
// still clears the token, as send() handles it.
void GraphSocialSdk::LogAppEvent(std::string name) {
  if (!configured_) return;
  send("/app/events", GraphMethod::POST, {{"event", std::move(name)}}, false, [](Reply&& r) {
    if (!r.error.empty()) Log::Warning("social: app event not sent: " + r.error);
  });
}

}  // namespace rr
