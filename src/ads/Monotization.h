#pragma once
// How the rest of the game asks for adverts: a message by name to the scene object "AdsController".
#include <string_view>

namespace game {

class Monotization {
 public:
  static void LoadAds();
  static void ShowAds();
  static void ShowBannerAd();
  static void HideBannerAd();

  // The object that receives the requests.
  static constexpr std::string_view kReceiver = "AdsController";

 private:
  static void send(std::string_view message);
};

}  // namespace game
