/*
 * Forwards the game's outward actions to the social network and the Android services, looking up
 * the current one at each call instead of keeping a pointer. The settings supply the package id
 * and the privacy address, and both page links stop with a warning when their address is empty.
 */
#include "social/FbLogger.h"

#include "platform/android/AndroidServices.h"
#include "platform/engine/Log.h"
#include "platform/settings/Settings.h"
#include "platform/social/SocialSdk.h"

namespace game {

FbLogger& FbLogger::Instance() {
  static FbLogger logger;
  return logger;
}

// Both paths end in ActivateApp: at once when the network is ready, otherwise from the completion
// callback of Init, so activation may come after this returns.
void FbLogger::ini() {
  rr::SocialSdk& sdk = rr::SocialSdk::Current();
  if (sdk.IsInitialized()) {
    sdk.ActivateApp();
    return;
  }
  // The network may be replaced (tests, a new session): activate whichever is current when it is ready.
  sdk.Init([] { rr::SocialSdk::Current().ActivateApp(); }, [](bool) {}, "en_US");
}

void FbLogger::logEvent(const std::string& _event) { rr::SocialSdk::Current().LogAppEvent(_event); }

std::string FbLogger::ShareText() {
  return std::string("Check out ") + kProductName + "? " + "\n" +
         rr::AndroidServices::StorePageUrl(rr::Settings::Current().packageId);
}

void FbLogger::ShareAapp() { rr::AndroidServices::Current().ShareText("Share", ShareText()); }

void FbLogger::MoreApps() {
  const std::string page = rr::AndroidServices::StorePageUrl(rr::Settings::Current().packageId);
  if (page.empty()) {
    rr::Log::Warning("store page: no store address or package is set");
    return;
  }
  rr::AndroidServices::Current().OpenUrl(page);
}

void FbLogger::RateUS() { MoreApps(); }

void FbLogger::PrivacyPolicy() {
  const std::string& page = rr::Settings::Current().privacyUrl;
  if (page.empty()) {
    rr::Log::Warning("privacy policy: no address is set");
    return;
  }
  rr::AndroidServices::Current().OpenUrl(page);
}

}  // namespace game
