#pragma once
// The social network on the social panel: log-in, the player's name and avatar, the best score
// posted, the leaderboard of the app's scores, the one-time log-in reward of 300 coins, and the
// shares. Every network flow first runs the connectivity test; offline, the notice plays and
// nothing else happens. The public operations are the panel's buttons.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "social/Util.h"

namespace rr {
struct GraphResult;
struct LoginResult;
}

namespace game {

class fb : public rr::Component {
 public:
  static fb* checkloging;  // the instance, set at creation

  static constexpr int kLoginReward = 300;
  static constexpr const char* kReadPermissions = "email,public_profile";
  static constexpr const char* kAvatarPath = "/me/picture?type=square&height=128&width=128";
  static constexpr const char* kScoresPath = "/app/scores?fields=score,user.Limit(30)";
  static constexpr size_t kScoreRows = 30;  // the rows kScoresPath asks for: no more are shown
  static constexpr size_t kAvatarFetches = 4;  // leaderboard pictures asked for at once

  // --- Content ---
  rr::Ref<rr::ui::Image> imglog;       // the log-in prompt; hidden once logged in
  rr::Ref<rr::ui::Text> whattex;       // status text next to the prompt
  rr::Ref<rr::GameObject> cldt;        // the leaderboard area
  rr::Ref<rr::GameObject> PanelOnline; // shown when the connectivity test succeeds
  rr::Ref<rr::GameObject> PanelActip;  // the social panel
  rr::Ref<rr::Animator> amin;          // the offline notice
  rr::Ref<rr::GameObject> showbtnss;   // buttons moved off screen when this is disabled
  rr::Ref<rr::ui::Text> name;          // the player's name
  rr::Ref<rr::ui::Image> picture;      // the player's avatar
  rr::Ref<rr::ui::Image> pictureshow;  // the avatar of the leaderboard tip
  rr::Ref<rr::ui::Image> imgshowmain;  // the avatar on the main screen
  // One leaderboard row: children "stt", "name", "coin" (texts), "Avatar" (image), and an image on
  // the row itself. Rows are made inside `scolepanenlis`.
  rr::Prefab scolepanen;
  rr::Ref<rr::GameObject> scolepanenlis;
  std::string feedPicture;  // picture of the feed story (deployment setting)
  std::string feedLink;     // link of both shares (deployment setting)

  // --- State ---
  std::vector<ScoreEntry> socorelist;             // the last scores reply, in reply order
  std::vector<rr::Ref<rr::ui::Image>> lisimageavatar;  // each row's avatar, in row order
  std::vector<rr::Ref<rr::GameObject>> lisTip;    // the list's children after the last rebuild
  int countlis = 0;                               // rank of the player's own row, 0 if none
  bool isadspanel = true;  // cleared by the log-in reward flow for the life of this component

  ~fb() override;
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  // --- The panel's buttons ---
  void longin();
  void checkLogin();
  void Setscore(int value);
  void Getcoinallfrend();
  void GetavataShowTopTip(int location);
  void GetCoinInADS_Logto_Facebook(std::string value);
  void GetAvatarInpLAY();
  bool WhatIsLoggerIn() const;
  void share();
  void Share();
  void moichoi();
  void iven() {}
  void isloging() {}

  // The reply of the scores request (the leaderboard rebuild).
  void OnScores(const rr::GraphResult& reply);

 private:
  enum class AvatarTarget { Profile, MainScreen };

  rr::Routine LonginFlow();
  rr::Routine DelayedLoginCheck();
  rr::Routine LoginReward(std::string value);
  rr::Routine LetPanelUpdateButton();

  void initSdk();
  void onInitComplete();
  void logIn();
  void onLoginReply(const rr::LoginResult& reply);
  void requestName();
  void requestAvatar(AvatarTarget target);
  void onAvatar(const rr::GraphResult& reply, AvatarTarget target);
  // A picture from the network into `image`, cut to 128 by 128 as the layout expects.
  int addPicture(const rr::GraphResult& reply);
  static void show(rr::ui::Image& image, int texture);
  // Drops the downloaded pictures that no image shows any more.
  void releaseUnusedPictures();
  bool offlineWithoutNetwork();
  // Asks for the next leaderboard pictures, keeping at most kAvatarFetches on the way.
  void fetchAvatars();

  struct AvatarFetch {
    std::string id;
    rr::Ref<rr::ui::Image> image;
  };
  std::vector<int> pictures_;  // texture ids this component made
  std::vector<AvatarFetch> avatarQueue_;  // the rows' pictures not asked for yet, in row order
  size_t avatarNext_ = 0;                 // the next one of avatarQueue_ to ask for
  size_t avatarsFetching_ = 0;
};

}  // namespace game
