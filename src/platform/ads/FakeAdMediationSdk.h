#pragma once
// A scripted ad network for tests: it records every call, answers loads and shows as scripted, and
// lets a test post any event itself. Events are delivered at the next frame start, as the real ones.
#include <string>
#include <vector>

#include "platform/ads/AdMediationSdk.h"

namespace rr {

class FakeAdMediationSdk final : public AdMediationSdk {
 public:
  enum class LoadAnswer { Ready, Fail, Silent };  // Silent: the load is still on its way
  enum class ShowAnswer { Succeed, Fail };

  LoadAnswer onLoad = LoadAnswer::Ready;
  ShowAnswer onShow = ShowAnswer::Succeed;

  void Init(std::string_view appKey) override {
    appKeys.emplace_back(appKey);
    initialized_ = true;
  }
  bool initialized() const override { return initialized_; }
  void LoadInterstitial() override;
  bool IsInterstitialReady() const override { return ready_; }
  void ShowInterstitial() override;
  void LoadBanner(BannerSize size, BannerPosition position) override {
    bannerLoads.push_back({size, position});
    bannerShown = true;
  }
  void DestroyBanner() override {
    ++bannerDestroys;
    bannerShown = false;
  }

  // Scripted capping: while `capped`, the game must hold its own full-screen adverts back.
  bool IsInterstitialCapped() const override { return capped; }
  void CountFullScreenAdvert() override { ++fullScreenCounted; }
  bool capped = false;
  int fullScreenCounted = 0;

  // What a network would send of its own accord (a load that finished late, a click).
  void Send(InterstitialEvent event, AdError error = {});

  std::vector<std::string> appKeys;
  int loads = 0;
  int shows = 0;
  struct BannerLoad {
    BannerSize size;
    BannerPosition position;
  };
  std::vector<BannerLoad> bannerLoads;
  int bannerDestroys = 0;
  bool bannerShown = false;

 private:
  bool initialized_ = false;
  bool ready_ = false;
};

}  // namespace rr
