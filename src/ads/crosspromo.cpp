/*
 * Forwards each request to a static method of the bridge class through call(), which looks up the
 * services and the current activity anew every time.
 */
#include "ads/crosspromo.h"

#include "platform/android/AndroidServices.h"

namespace game {

namespace {
void call(const char* method, std::vector<std::string> args) {
  rr::AndroidServices& android = rr::AndroidServices::Current();
  android.CallStatic(crosspromo::kBridgeClass, method, android.CurrentActivity(), args);
}
}  // namespace

void crosspromo::LoadAdsInters() { call("LoadAds", {}); }
void crosspromo::DisplayAds() { call("Call", {"q"}); }
void crosspromo::LogEvent(const std::string& name) { call("LogEvent", {name}); }

}  // namespace game
