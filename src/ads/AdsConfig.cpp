/*
 * Reads the key and the privacy page from the current settings at each call, returned by
 * reference, and builds the network list afresh.
 */
#include "ads/AdsConfig.h"

#include "platform/settings/Settings.h"

namespace game {

const std::string& AdsConfig::applicationKey() { return rr::Settings::Current().adAppKey; }

const std::string& AdsConfig::privacyLink() { return rr::Settings::Current().privacyUrl; }

std::vector<NetworkType> AdsConfig::NetWorks() {
  return {NetworkType::Facebook, NetworkType::HostAd, NetworkType::Ironsorce, NetworkType::AppLovin,
          NetworkType::ChartBoost, NetworkType::Plenwick};
}

}  // namespace game
