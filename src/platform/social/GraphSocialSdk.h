#pragma once
// The desktop's social network: a client for a Graph-style web service at an address set in the
// settings (tools/social serves one for play and tests). Log-in posts this device's secret (kept in
// the save) and the desktop player's name to "/login" and keeps the access token it gets, which
// expires in time: a 401 reply drops it, so that the next social action logs in again. Every graph
// request is then a POST to the path with the token and the real method as form fields, so that the
// token never appears in an address (nor in the log).
#include <memory>
#include <string>

#include "platform/social/SocialSdk.h"

namespace rr {

class GraphSocialSdk final : public SocialSdk {
 public:
  // `endpoint`: the service's base address (http:// or https://); empty: not configured.
  // `playerName`: who logs in from this computer.
  GraphSocialSdk(std::string endpoint, std::string playerName);
  ~GraphSocialSdk() override;

  bool configured() const override { return configured_; }
  bool IsInitialized() const override { return initialized_; }
  void Init(InitDone onInitComplete, HideHandler onHideUnity, std::string_view locale = {}) override;
  void ActivateApp() override;
  bool IsLoggedIn() const override { return !token_.empty(); }
  void LogInWithReadPermissions(std::vector<std::string> permissions,
                                std::function<void(const LoginResult&)> reply) override;
  void API(std::string path, GraphMethod method, std::function<void(const GraphResult&)> reply,
           GraphForm form = {}) override;
  void ShareLink(std::string contentUrl, std::string title, std::string description, std::string photoUrl,
                 std::function<void(const ShareResult&)> reply) override;
  void FeedShare(FeedStory story, std::function<void(const ShareResult&)> reply) override;
  void AppRequest(std::string message, std::string title,
                  std::function<void(const AppRequestResult&)> reply) override;
  void LogAppEvent(std::string name) override;

  // The desktop player's name: $USER, else "Player".
  static std::string DesktopPlayerName();

 private:
  struct Reply;
  // POSTs `path` with the token and the method; `done` gets the reply unless this client is gone.
  void send(const std::string& path, GraphMethod method, GraphForm form, bool picture,
            std::function<void(Reply&&)> done);

  std::string endpoint_;
  std::string playerName_;
  std::string token_;  // never logged
  bool configured_ = false;
  bool initialized_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace rr
