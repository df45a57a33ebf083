#pragma once
// An interstitial network as the game drives it.
namespace game {

class IAds {
 public:
  virtual ~IAds() = default;
  virtual void ini() = 0;
  virtual void LoadAds() = 0;
  virtual void ShowAds() = 0;
  virtual bool IsAviableIntersitial() = 0;
};

}  // namespace game
