#pragma once
// The desktop's ad network: our own adverts for the game itself, a full-screen card and a banner
// strip, served as a mediation SDK would. A load fills after a short wait with the fill rate's
// chance, else fails with "no fill"; a show fails with the failure rate's chance. Its draws come from
// its own generator, so adverts never change the game's random numbers.
//
// Full-screen adverts are capped and paced as a mediation dashboard would (InterstitialPacing): a
// show that the pacing does not allow is answered as a "no fill", and the loaded advert is kept for
// later. The maker's own advert and the game's cross-promotion panel count against the same limits.
//
// It also plays the maker's bridge on the desktop: "LoadAds" readies a card of its own, "Call" shows
// it, "LogEvent" writes the event to the log.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/AdMediationSdk.h"
#include "platform/ads/HouseAdDisplay.h"
#include "platform/ads/InterstitialPacing.h"

namespace rr {

class HouseAdNetwork final : public AdMediationSdk {
 public:
  struct Options {
    double fillRate = 0.9;
    double failureRate = 0.0;
    uint64_t seed = 1;
    double loadSeconds = 0.5;  // real seconds from a load to its answer
    // Headless runs have nobody to tap the close button: close the card this long after it shows
    // (0: never, the player closes it).
    double autoCloseSeconds = 0;
    InterstitialPacing::Limits pacing = {};
  };

  explicit HouseAdNetwork(Options options);
  ~HouseAdNetwork() override;

  void Init(std::string_view appKey) override;
  bool initialized() const override { return initialized_; }
  void LoadInterstitial() override;
  bool IsInterstitialReady() const override { return ready_; }
  void ShowInterstitial() override;
  void LoadBanner(BannerSize size, BannerPosition position) override;
  void DestroyBanner() override;
  bool IsInterstitialCapped() const override { return !pacing_.Allows(); }
  void CountFullScreenAdvert() override { pacing_.Count(); }
  void Update(double realSeconds) override;

  // The maker's bridge on the desktop.
  void BridgeCall(std::string_view method, const std::vector<std::string>& args);

  // Content sets where the creatives go; with none, shows fail ("nothing to show it on").
  static void SetDisplay(HouseAdDisplay* display);
  static HouseAdDisplay* display();

  // The creatives, in the order they rotate.
  static const std::vector<HouseAdCreative>& Creatives();

  bool bannerShown() const { return bannerShown_; }

 private:
  bool draw(double chance);
  const HouseAdCreative& nextCreative();
  void showCard(bool mediated);

  Options options_;
  InterstitialPacing pacing_;
  std::mt19937_64 rng_;
  bool initialized_ = false;
  bool ready_ = false;
  double loadLeft_ = -1;  // < 0: no load on its way
  bool bridgeReady_ = false;
  double bridgeLoadLeft_ = -1;
  double autoCloseLeft_ = -1;
  bool cardUp_ = false;
  bool bannerShown_ = false;
  size_t creative_ = 0;
  // The card's callbacks may outlive the network (the display is content): they check this first.
  std::shared_ptr<HouseAdNetwork*> self_;
};

}  // namespace rr
