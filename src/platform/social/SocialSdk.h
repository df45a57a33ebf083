#pragma once
// The social network as the game sees it: initialise, activate, log in with read permissions, graph
// requests, link and feed shares, app requests and app events. Replies arrive on the main thread at
// the start of a frame, never inside the call that asked for them.
//
// The process has one network client; game code reaches it through SocialSdk::Current(). The program
// may set one (tests set a scripted fake); with none set, the desktop client for the settings' social
// endpoint is used, and with no endpoint either, an unconfigured client stands in: it is never logged
// in and every request fails, so the game shows its offline notice.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/TextureRegistry.h"

namespace rr {

enum class GraphMethod { GET, POST };

// Form fields of a POST, in order.
using GraphForm = std::vector<std::pair<std::string, std::string>>;

struct GraphResult {
  std::string error;                // empty on success
  std::string rawResult;            // the reply body as text (empty for pictures)
  nlohmann::json resultDictionary;  // the body when it is a JSON object, else null
  std::optional<Texture> texture;   // the decoded picture, for picture paths

  static GraphResult Error(std::string why) {
    GraphResult r;
    r.error = std::move(why);
    return r;
  }
};

struct LoginResult {
  std::string error;  // empty on success
  bool cancelled = false;

  static LoginResult Error(std::string why) {
    LoginResult r;
    r.error = std::move(why);
    return r;
  }
};

struct ShareResult {
  std::string error;
  bool cancelled = false;
  std::string postId;  // empty when the network gave none

  static ShareResult Error(std::string why) {
    ShareResult r;
    r.error = std::move(why);
    return r;
  }
};

struct AppRequestResult {
  std::string error;
  bool cancelled = false;
  std::string requestId;

  static AppRequestResult Error(std::string why) {
    AppRequestResult r;
    r.error = std::move(why);
    return r;
  }
};

// What a feed story carries.
struct FeedStory {
  std::string toId;
  std::string link;
  std::string linkName;
  std::string linkCaption;
  std::string linkDescription;
  std::string picture;
  std::string mediaSource;
};

class SocialSdk {
 public:
  using InitDone = std::function<void()>;
  using HideHandler = std::function<void(bool isGameShown)>;

  virtual ~SocialSdk() = default;

  // False when no network is set up (no endpoint): the game then treats itself as offline.
  virtual bool configured() const = 0;

  virtual bool IsInitialized() const = 0;
  // `onInitComplete` runs once the client is ready (on a later frame); `locale` may be empty.
  virtual void Init(InitDone onInitComplete, HideHandler onHideUnity, std::string_view locale = {}) = 0;
  virtual void ActivateApp() = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual void LogInWithReadPermissions(std::vector<std::string> permissions,
                                        std::function<void(const LoginResult&)> reply) = 0;
  virtual void API(std::string path, GraphMethod method, std::function<void(const GraphResult&)> reply,
                   GraphForm form = {}) = 0;
  virtual void ShareLink(std::string contentUrl, std::string title, std::string description,
                         std::string photoUrl, std::function<void(const ShareResult&)> reply) = 0;
  virtual void FeedShare(FeedStory story, std::function<void(const ShareResult&)> reply) = 0;
  virtual void AppRequest(std::string message, std::string title,
                          std::function<void(const AppRequestResult&)> reply) = 0;
  virtual void LogAppEvent(std::string name) = 0;

  static SocialSdk& Current();
  static void SetCurrent(SocialSdk* sdk);
  // Whether the program (or a test) has set a client.
  static bool HasCurrent();

  // Runs `reply` at the start of the next frame (clients use it so that no reply runs inside the
  // call that asked for it). Replies still queued when the engine shuts down are dropped.
  static void Later(std::function<void()> reply);
  static size_t pendingReplies();
};

}  // namespace rr
