/*
 * Drives interstitials through the mediation SDK and tracks them in two fields: hasad, set while a
 * loaded ad waits, and errorcode, -1 after a failed load. LoadAds asks the SDK, whose Ready or
 * LoadFailed event updates those fields, and ShowAds spends the ad. The other events are only
 * logged.
 */
#include "ads/N_IronSorce.h"

#include "ads/AdsConfig.h"
#include "platform/engine/Log.h"

namespace game {

namespace {
void log(const std::string& text) { rr::Log::Info(N_IronSorce::kLogPrefix + text); }
}  // namespace

N_IronSorce* N_IronSorce::_instance = nullptr;

N_IronSorce* N_IronSorce::Instance() {
  if (!_instance) {
    // The pointer is stored before ini() runs, so a call to Instance() from within it gets this
    // same object.
    _instance = new N_IronSorce();
    _instance->ini();
  }
  return _instance;
}

void N_IronSorce::ini() {
  rr::AdMediationSdk& sdk = rr::AdMediationSdk::Current();
  sdk.Init(AdsConfig::applicationKey());
  using E = rr::InterstitialEvent;
  sdk.Subscribe(E::Ready, this, [this](const rr::AdError&) { InterstitialAdReadyEvent(); });
  sdk.Subscribe(E::LoadFailed, this, [this](const rr::AdError& e) { InterstitialAdLoadFailedEvent(e); });
  sdk.Subscribe(E::ShowSucceeded, this, [this](const rr::AdError&) { InterstitialAdShowSucceededEvent(); });
  sdk.Subscribe(E::ShowFailed, this, [this](const rr::AdError& e) { InterstitialAdShowFailedEvent(e); });
  sdk.Subscribe(E::Clicked, this, [this](const rr::AdError&) { InterstitialAdClickedEvent(); });
  sdk.Subscribe(E::Opened, this, [this](const rr::AdError&) { InterstitialAdOpenedEvent(); });
  sdk.Subscribe(E::Closed, this, [this](const rr::AdError&) { InterstitialAdClosedEvent(); });
}

void N_IronSorce::LoadAds() {
  if (hasad) return;
  // Forgets an earlier failure, so errorcode goes back to -1 only if this new load fails too.
  errorcode = 0;
  rr::AdMediationSdk::Current().LoadInterstitial();
}

void N_IronSorce::ShowAds() {
  if (!hasad) return;
  rr::AdMediationSdk::Current().ShowInterstitial();
  // The ad counts as spent however the show turns out; another needs a new LoadAds and its Ready
  // event.
  hasad = false;
}

void N_IronSorce::InterstitialAdReadyEvent() {
  hasad = true;
  log("I got InterstitialAdReadyEvent");
}

void N_IronSorce::InterstitialAdLoadFailedEvent(const rr::AdError& error) {
  // A flat -1 marks the failure; the SDK's own code goes only to the log.
  errorcode = -1;
  log("I got InterstitialAdLoadFailedEvent, code: " + std::to_string(error.code) + ", description : " +
      error.description);
}

void N_IronSorce::InterstitialAdShowSucceededEvent() { log("I got InterstitialAdShowSucceededEvent"); }

// Leaves errorcode alone, so only a failed load, not a failed show, counts as an error.
void N_IronSorce::InterstitialAdShowFailedEvent(const rr::AdError& error) {
  log("I got InterstitialAdShowFailedEvent, code :  " + std::to_string(error.code) + ", description : " +
      error.description);
}

void N_IronSorce::InterstitialAdClickedEvent() { log("I got InterstitialAdClickedEvent"); }
void N_IronSorce::InterstitialAdOpenedEvent() { log("I got InterstitialAdOpenedEvent"); }
void N_IronSorce::InterstitialAdClosedEvent() { log("I got InterstitialAdClosedEvent"); }
void N_IronSorce::InterstitialAdRewardedEvent() { log("I got InterstitialAdRewardedEvent"); }

}  // namespace game
