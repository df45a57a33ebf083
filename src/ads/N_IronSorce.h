#pragma once
// The interstitial wrapper over the mediation SDK: one instance for the life of the app, made on
// first use. It knows whether an advert is ready (`hasad`) and whether the last load failed.
#include "ads/IAds.h"
#include "platform/ads/AdMediationSdk.h"

namespace game {

class N_IronSorce : public IAds {
 public:
  static N_IronSorce* _instance;
  static N_IronSorce* Instance();

  bool hasad = false;
  int errorcode = 0;  // 0: no failure known; -1: the last load failed

  void ini() override;
  void LoadAds() override;
  void ShowAds() override;
  bool IsAviableIntersitial() override { return hasad; }
  bool hasError() const { return errorcode == -1; }

  // The SDK's interstitial events.
  void InterstitialAdReadyEvent();
  void InterstitialAdLoadFailedEvent(const rr::AdError& error);
  void InterstitialAdShowSucceededEvent();
  void InterstitialAdShowFailedEvent(const rr::AdError& error);
  void InterstitialAdClickedEvent();
  void InterstitialAdOpenedEvent();
  void InterstitialAdClosedEvent();
  // Kept for the rewarded flow, which the game does not subscribe.
  void InterstitialAdRewardedEvent();

  // Every diagnostic line of the wrapper starts with this.
  static constexpr const char* kLogPrefix = "N_IronSorce: ";
};

}  // namespace game
