/*
 * Passes banner requests straight to the mediation SDK, calling the interstitial wrapper's ini()
 * before each load, so that showing a banner does not rely on an earlier interstitial request.
 */
#include "ads/N_IronSorce_Banner.h"

#include "ads/AdsConfig.h"
#include "ads/N_IronSorce.h"

namespace game {

N_IronSorce_Banner* N_IronSorce_Banner::_instance = nullptr;

N_IronSorce_Banner* N_IronSorce_Banner::Instance() {
  if (!_instance) _instance = new N_IronSorce_Banner();
  return _instance;
}

void N_IronSorce_Banner::ShowBanner() {
  N_IronSorce::Instance()->ini();
  rr::AdMediationSdk::Current().LoadBanner(rr::BannerSize::Banner, AdsConfig::bannerPosition);
}

void N_IronSorce_Banner::HideBanner() { rr::AdMediationSdk::Current().DestroyBanner(); }

}  // namespace game
