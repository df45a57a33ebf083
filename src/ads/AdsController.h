#pragma once
// The receiver of every advert request (messages "LoadAd", "ShowAd", "ShowBannerAd",
// "HideBannerAd"), on the scene object named "AdsController". A show with nothing ready either tries
// once more 5 s later or, when the last load failed, puts up the cross-promotion panel instead.
#include <string>

#include "ads/Reporting.h"
#include "platform/engine/Component.h"
#include "platform/engine/Prefab.h"

namespace game {

class AdsController : public rr::Component {
 public:
  static ::game::Reporting* Reporting;

  // Template of the cross-promotion panel shown when no interstitial can be had.
  rr::Prefab crosspromo;
  std::string panelCanvas = "Canvas";  // the canvas the cross-promotion panel is shown on

  static constexpr double kRetryDelay = 5.0;

  void Awake() override;

  void LoadAd();
  void ShowAd();
  void ShowBannerAd();
  void HideBannerAd();

 private:
  rr::Routine retryShow();
  void showCrossPromotion();
};

}  // namespace game
