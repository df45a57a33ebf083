/*
 * Receives the advert messages and passes them on to the interstitial and banner wrappers. Awake
 * starts the logger and the interstitial wrapper before it registers the handlers. ShowAd then
 * goes by the wrapper's state: show at once, try again later, or put up the cross-promotion panel.
 */
#include "ads/AdsController.h"

#include "ads/N_IronSorce.h"
#include "ads/N_IronSorce_Banner.h"
#include "platform/ads/AdMediationSdk.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "social/FbLogger.h"

namespace game {

::game::Reporting* AdsController::Reporting = nullptr;

void AdsController::Awake() {
  // The report is static and made once, so a later controller carries on with the same one.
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

// Tries a single time: if nothing is ready after the wait either, the request is dropped, without
// turning to the panel. Each ShowAd that comes here has its own wait.
rr::Routine AdsController::retryShow() {
  co_await rr::Wait(kRetryDelay);
  N_IronSorce* ads = N_IronSorce::Instance();
  if (ads->IsAviableIntersitial()) ads->ShowAds();
}

void AdsController::showCrossPromotion() {
  if (!crosspromo) {
    rr::Log::Error("AdsController: no cross-promotion panel to show");
    return;
  }
  rr::AdMediationSdk& network = rr::AdMediationSdk::Current();
  if (network.IsInterstitialCapped()) {
    // The house's own panel is a full-screen advert too: it keeps the network's pace.
    rr::Log::Info("AdsController: cross-promotion panel not shown, adverts are paced");
    return;
  }
  rr::GameObject* canvas = rr::GameObject::Find(panelCanvas);
  if (!canvas) {
    rr::Log::Error("AdsController: no object named \"" + panelCanvas + "\" to show the cross-promotion panel on");
    return;
  }
  // The copy keeps the placement the template gives it, inside the canvas.
  rr::Instantiate(crosspromo, canvas);
  // Counted only after the panel has been put up, so the early returns above leave the network's
  // pacing untouched.
  network.CountFullScreenAdvert();
}

void AdsController::ShowBannerAd() { N_IronSorce_Banner::Instance()->ShowBanner(); }
void AdsController::HideBannerAd() { N_IronSorce_Banner::Instance()->HideBanner(); }

}  // namespace game
