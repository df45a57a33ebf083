#include "platform/social/SocialSdk.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/settings/Settings.h"
#include "platform/social/GraphSocialSdk.h"

namespace rr {
namespace {

constexpr const char* kNotConfigured = "no social network is set up (no endpoint in the settings)";

// Stands in when the program set no client: never logged in, every request refused.
class UnconfiguredSocialSdk final : public SocialSdk {
 public:
  bool configured() const override { return false; }
  bool IsInitialized() const override { return false; }
  void Init(InitDone, HideHandler, std::string_view) override { note(); }
  void ActivateApp() override {}
  bool IsLoggedIn() const override { return false; }
  void LogInWithReadPermissions(std::vector<std::string>, std::function<void(const LoginResult&)> reply) override {
    note();
    if (reply) Later([reply = std::move(reply)] { reply(LoginResult::Error(kNotConfigured)); });
  }
  void API(std::string, GraphMethod, std::function<void(const GraphResult&)> reply, GraphForm) override {
    note();
    if (reply) Later([reply = std::move(reply)] { reply(GraphResult::Error(kNotConfigured)); });
  }
  void ShareLink(std::string, std::string, std::string, std::string,
                 std::function<void(const ShareResult&)> reply) override {
    note();
    if (reply) Later([reply = std::move(reply)] { reply(ShareResult::Error(kNotConfigured)); });
  }
  void FeedShare(FeedStory, std::function<void(const ShareResult&)> reply) override {
    note();
    if (reply) Later([reply = std::move(reply)] { reply(ShareResult::Error(kNotConfigured)); });
  }
  void AppRequest(std::string, std::string, std::function<void(const AppRequestResult&)> reply) override {
    note();
    if (reply) Later([reply = std::move(reply)] { reply(AppRequestResult::Error(kNotConfigured)); });
  }
  void LogAppEvent(std::string) override {}

 private:
  void note() {
    if (noted_) return;
    noted_ = true;
    Log::Info(std::string("social: ") + kNotConfigured);
  }
  bool noted_ = false;
};

SocialSdk*& current() {
  static SocialSdk* sdk = nullptr;
  return sdk;
}

struct ReplyQueue {
  std::vector<std::function<void()>> pending;
  std::vector<std::function<void()>> running;
  // Alive while the engine holds our frame-start system; Engine::Shutdown drops it, and the next
  // reply installs the system again in the new engine life.
  std::weak_ptr<int> installed;
};

ReplyQueue& queue() {
  static ReplyQueue q;
  return q;
}

void pump() {
  ReplyQueue& q = queue();
  q.running.swap(q.pending);
  for (auto& reply : q.running) reply();
  q.running.clear();
}

}  // namespace

SocialSdk& SocialSdk::Current() {
  if (current()) return *current();
  // The desktop's client for the endpoint of the settings, made when first needed (and again if the
  // endpoint changes); with no endpoint, the unconfigured stand-in.
  const std::string& endpoint = Settings::Current().socialEndpoint;
  static UnconfiguredSocialSdk unconfigured;
  if (endpoint.empty()) return unconfigured;
  static std::unique_ptr<GraphSocialSdk> desktop;
  static std::string desktopEndpoint;
  if (!desktop || desktopEndpoint != endpoint) {
    desktop = std::make_unique<GraphSocialSdk>(endpoint, GraphSocialSdk::DesktopPlayerName());
    desktopEndpoint = endpoint;
  }
  return *desktop;
}

void SocialSdk::SetCurrent(SocialSdk* sdk) { current() = sdk; }

bool SocialSdk::HasCurrent() { return current() != nullptr; }

void SocialSdk::Later(std::function<void()> reply) {
  ReplyQueue& q = queue();
  if (q.installed.expired()) {
    q.pending.clear();  // left over from an engine that was shut down
    auto token = std::make_shared<int>(0);
    q.installed = token;
    Engine::AddFrameStartSystem([token] { pump(); });
  }
  q.pending.push_back(std::move(reply));
}

size_t SocialSdk::pendingReplies() { return queue().installed.expired() ? 0 : queue().pending.size(); }

}  // namespace rr
