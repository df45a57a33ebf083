#pragma once
// A scripted social network for tests: replies are set per graph path beforehand, every call is
// recorded, and replies arrive at the start of the next frame (or when released, while held).
#include <map>
#include <string>
#include <vector>

#include "platform/social/SocialSdk.h"

namespace rr {

class FakeSocialSdk final : public SocialSdk {
 public:
  struct GraphCall {
    std::string path;
    GraphMethod method;
    GraphForm form;
  };

  // The script.
  bool isConfigured = true;
  bool initialized = false;
  bool loggedIn = false;
  std::string loginError;                       // non-empty: the next log-ins fail with it
  std::map<std::string, GraphResult> replies;   // by exact path; others fail with "no such path"
  ShareResult shareReply;
  AppRequestResult appRequestReply;
  // While held, replies wait for Release() instead of the next frame.
  bool hold = false;

  // A reply of JSON text for `path`.
  void ReplyJson(const std::string& path, const std::string& body);
  // A picture of one colour for `path`.
  void ReplyPicture(const std::string& path, int width, int height, uint8_t r, uint8_t g, uint8_t b);
  void ReplyError(const std::string& path, const std::string& error);
  // Hands every held reply over now, in the order they were asked for.
  void Release();

  // What the game did.
  int initCalls = 0;
  int activations = 0;
  std::vector<std::vector<std::string>> logins;  // the permissions of each log-in
  std::vector<GraphCall> graphCalls;
  std::vector<std::string> shares;               // "link <url>" or "feed <link>"
  std::vector<FeedStory> feeds;
  std::vector<std::pair<std::string, std::string>> appRequests;  // message, title
  std::vector<std::string> events;
  std::vector<std::string> initLocales;
  int calls(const std::string& path) const;

  bool configured() const override { return isConfigured; }
  bool IsInitialized() const override { return initialized; }
  void Init(InitDone onInitComplete, HideHandler onHideUnity, std::string_view locale = {}) override;
  void ActivateApp() override { ++activations; }
  bool IsLoggedIn() const override { return loggedIn; }
  void LogInWithReadPermissions(std::vector<std::string> permissions,
                                std::function<void(const LoginResult&)> reply) override;
  void API(std::string path, GraphMethod method, std::function<void(const GraphResult&)> reply,
           GraphForm form = {}) override;
  void ShareLink(std::string contentUrl, std::string title, std::string description, std::string photoUrl,
                 std::function<void(const ShareResult&)> reply) override;
  void FeedShare(FeedStory story, std::function<void(const ShareResult&)> reply) override;
  void AppRequest(std::string message, std::string title,
                  std::function<void(const AppRequestResult&)> reply) override;
  void LogAppEvent(std::string name) override { events.push_back(std::move(name)); }

 private:
  void send(std::function<void()> reply);
  std::vector<std::function<void()>> held_;
};

}  // namespace rr
