/*
 * Creates the web client, the phone services and the house-ad network, connects them and publishes
 * each as the current one of its kind. Bridge calls arriving at the phone services are passed on
 * to the ad network. This object owns all three, so it has to outlive their use through the
 * Current() accessors.
 */
#include "platform/ads/DesktopServices.h"

#include "platform/ads/HouseAdNetwork.h"
#include "platform/android/DesktopAndroidServices.h"
#include "platform/engine/Engine.h"
#if defined(__EMSCRIPTEN__)
#include "platform/web/FetchHttpClient.h"
#else
#include "platform/http/CurlHttpClient.h"
#endif
#include "platform/settings/Settings.h"

namespace rr {

namespace {
// A bot or a script needs a moment to see the card; a player would tap the close button then.
constexpr double kHeadlessCloseSeconds = HouseAdDisplay::kCloseDelaySeconds + 0.5;
}  // namespace

DesktopServices::DesktopServices(Options options) {
  const Settings& settings = Settings::Current();
#if defined(__EMSCRIPTEN__)
  http_ = std::make_unique<FetchHttpClient>();
#else
  http_ = std::make_unique<CurlHttpClient>();
#endif
  android_ = std::make_unique<DesktopAndroidServices>(
      DesktopAndroidServices::Options{.launch = !options.headless, .clipboard = !options.headless});
  HouseAdNetwork::Options ads;
  ads.fillRate = settings.houseAdFillRate;
  ads.failureRate = settings.houseAdFailureRate;
  ads.seed = options.seed;
  ads.pacing = {settings.interstitialMinGapSeconds, settings.interstitialMaxPerHour};
  // An explicit choice wins over headless. When closing is on, the card goes after 3.0 + 0.5 = 3.5
  // seconds; 0 turns the timer off in the network.
  ads.autoCloseSeconds = options.advertsCloseThemselves.value_or(options.headless) ? kHeadlessCloseSeconds : 0;
  ads_ = std::make_unique<HouseAdNetwork>(ads);
  HouseAdNetwork* network = ads_.get();
  android_->SetBridgeTarget([network](std::string_view, std::string_view method, const std::vector<std::string>& args) {
    network->BridgeCall(method, args);
  });
  HttpClient::SetCurrent(http_.get());
  AndroidServices::SetCurrent(android_.get());
  AdMediationSdk::SetCurrent(ads_.get());
  Install();
}

DesktopServices::~DesktopServices() {
  // Another service may have been made current since construction, so only our own is withdrawn.
  // This must happen here, because the members are freed right after this body.
  if (&AdMediationSdk::Current() == ads_.get()) AdMediationSdk::SetCurrent(nullptr);
  if (&AndroidServices::Current() == android_.get()) AndroidServices::SetCurrent(nullptr);
  if (&HttpClient::Current() == http_.get()) HttpClient::SetCurrent(nullptr);
}

void DesktopServices::Install() {
  HttpClient::Install();
  AdMediationSdk::Install();
  DesktopAndroidServices* android = android_.get();
  // Holds the phone services by bare pointer, whereas the ad system looks up the current SDK each
  // frame, so this object must live as long as the system runs.
  Engine::AddFrameStartSystem([android] { android->ReapChildren(); });
}

}  // namespace rr
