/*
 * Answers the advert messages by passing them on to the interstitial and banner singletons. Awake
 * prepares logging and the interstitial network before it registers the four message names. ShowAd
 * then chooses between showing at once, one delayed retry and the cross-promotion panel.
 */
#include "ads/AdsController.h"

#include "ads/N_IronSorce.h"
#include "ads/N_IronSorce_Banner.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "social/FbLogger.h"

namespace game {

::game::Reporting* AdsController::Reporting = nullptr;

void AdsController::Awake() {
  // The pointer is static, so a later controller's Awake keeps the object already made.
  if (!Reporting) Reporting = new ::game::Reporting();
  FbLogger::Instance().ini();
  N_IronSorce::Instance()->ini();
  RegisterMessage("LoadAd", [this] { LoadAd(); });
  RegisterMessage("ShowAd", [this] { ShowAd(); });
  RegisterMessage("ShowBannerAd", [this] { ShowBannerAd(); });
  RegisterMessage("HideBannerAd", [this] { HideBannerAd(); });
}

void AdsController::LoadAd() {
  FbLogger::logEvent("loadAd");
  N_IronSorce::Instance()->LoadAds();
}

void AdsController::ShowAd() {
  FbLogger::logEvent("displayad");
  N_IronSorce* ads = N_IronSorce::Instance();
  if (ads->IsAviableIntersitial()) {
    ads->ShowAds();
  } else if (!ads->hasError()) {
    StartRoutine(retryShow());
  } else {
    showCrossPromotion();
  }
}

rr::Routine AdsController::retryShow() {
  co_await rr::Wait(kRetryDelay);
  N_IronSorce* ads = N_IronSorce::Instance();
  // Availability is asked again since it can change during the wait. If there is still no ad, the
  // request ends here, with neither another retry nor the panel.
  if (ads->IsAviableIntersitial()) ads->ShowAds();
}

void AdsController::showCrossPromotion() {
  if (!crosspromo) {
    rr::Log::Error("AdsController: no cross-promotion panel to show");
    return;
  }
  rr::GameObject* canvas = rr::GameObject::Find("Canvas");
  if (!canvas) {
    rr::Log::Error("AdsController: no object named \"Canvas\" to show the cross-promotion panel on");
    return;
  }
  // The copy keeps the placement the template gives it, inside the canvas.
  rr::Instantiate(crosspromo, canvas);
}

void AdsController::ShowBannerAd() { N_IronSorce_Banner::Instance()->ShowBanner(); }
void AdsController::HideBannerAd() { N_IronSorce_Banner::Instance()->HideBanner(); }

}  // namespace game
