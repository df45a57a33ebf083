/*
 * Records what the game asks of the social network and answers from the scripted members. Calls
 * that expect a reply store their arguments at once, then pass a closure to send(), which queues
 * it through Later() or keeps it in held_ while hold is set. Graph answers are looked up when the
 * call is made; log-in, share and app-request answers are read on delivery, so a test may still
 * change those in between. Closures that capture this need the fake to outlive its queued replies.
 */
#include "platform/social/FakeSocialSdk.h"

#include <algorithm>

namespace rr {

// Malformed text does not throw here; like an array or a bare number it leaves resultDictionary
// null, while rawResult keeps the text. No error is set, so the game sees a success.
void FakeSocialSdk::ReplyJson(const std::string& path, const std::string& body) {
  GraphResult r;
  r.rawResult = body;
  nlohmann::json parsed = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  r.resultDictionary = parsed.is_object() ? parsed : nlohmann::json();
  replies[path] = std::move(r);
}

void FakeSocialSdk::ReplyPicture(const std::string& path, int width, int height, uint8_t r, uint8_t g,
                                 uint8_t b) {
  Texture t;
  t.width = width;
  t.height = height;
  t.channels = 4;
  // The cast makes the product size_t rather than int; a 2x3 picture takes 24 bytes.
  t.pixels.resize(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < t.pixels.size(); i += 4) {
    t.pixels[i] = r;
    t.pixels[i + 1] = g;
    t.pixels[i + 2] = b;
    t.pixels[i + 3] = 255;
  }
  GraphResult result;
  result.texture = std::move(t);
  replies[path] = std::move(result);
}

void FakeSocialSdk::ReplyError(const std::string& path, const std::string& error) {
  GraphResult r;
  r.error = error;
  replies[path] = std::move(r);
}

void FakeSocialSdk::Release() {
  std::vector<std::function<void()>> now;
  // Swapping first lets a reply ask for something new: while hold is set, that lands in held_ for
  // the next Release() and leaves this loop undisturbed.
  now.swap(held_);
  for (auto& reply : now) reply();
}

int FakeSocialSdk::calls(const std::string& path) const {
  return static_cast<int>(std::count_if(graphCalls.begin(), graphCalls.end(),
                                        [&](const GraphCall& c) { return c.path == path; }));
}

void FakeSocialSdk::send(std::function<void()> reply) {
  // Clearing hold later does not deliver what is already in held_; Release() must still be called.
  if (hold) held_.push_back(std::move(reply));
  else Later(std::move(reply));
}

void FakeSocialSdk::Init(InitDone onInitComplete, HideHandler, std::string_view locale) {
  ++initCalls;
  initLocales.emplace_back(locale);
  send([this, done = std::move(onInitComplete)] {
    initialized = true;
    if (done) done();
  });
}

void FakeSocialSdk::LogInWithReadPermissions(std::vector<std::string> permissions,
                                             std::function<void(const LoginResult&)> reply) {
  logins.push_back(std::move(permissions));
  send([this, reply = std::move(reply)] {
    LoginResult r;
    if (!loginError.empty()) r.error = loginError;
    else loggedIn = true;
    if (reply) reply(r);
  });
}

void FakeSocialSdk::API(std::string path, GraphMethod method, std::function<void(const GraphResult&)> reply,
                        GraphForm form) {
  graphCalls.push_back({path, method, form});
  GraphResult r;
  if (auto it = replies.find(path); it != replies.end()) r = it->second;
  else r.error = "no such path: " + path;
  send([reply = std::move(reply), r = std::move(r)] {
    if (reply) reply(r);
  });
}

void FakeSocialSdk::ShareLink(std::string contentUrl, std::string, std::string, std::string,
                              std::function<void(const ShareResult&)> reply) {
  shares.push_back("link " + contentUrl);
  send([this, reply = std::move(reply)] {
    if (reply) reply(shareReply);
  });
}

void FakeSocialSdk::FeedShare(FeedStory story, std::function<void(const ShareResult&)> reply) {
  // The link is read before the story is moved away below.
  shares.push_back("feed " + story.link);
  feeds.push_back(std::move(story));
  send([this, reply = std::move(reply)] {
    if (reply) reply(shareReply);
  });
}

void FakeSocialSdk::AppRequest(std::string message, std::string title,
                               std::function<void(const AppRequestResult&)> reply) {
  appRequests.emplace_back(std::move(message), std::move(title));
  send([this, reply = std::move(reply)] {
    if (reply) reply(appRequestReply);
  });
}

}  // namespace rr
