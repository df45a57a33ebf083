#pragma once
// What the ad layer is configured with. The app key and the privacy page are deployment settings
// (settings.json or --set), read when asked for.
#include <string>
#include <vector>

#include "ads/NetworkType.h"
#include "platform/ads/AdMediationSdk.h"

namespace game {

class AdsConfig {
 public:
  // The key the ad-mediation SDK is initialised with.
  static const std::string& applicationKey();
  static constexpr rr::BannerPosition bannerPosition = rr::BannerPosition::Top;
  // The privacy-policy page (empty when none is configured).
  static const std::string& privacyLink();
  static std::vector<NetworkType> NetWorks();
};

}  // namespace game
