#pragma once
// Our own adverts on screen, for the desktop's house-ad network: a full-screen card whose close
// button appears after 3 s (real time, so a paused game still gets it), and a banner strip. Both sit
// on their own canvas above the game's, and are kept across scene loads as an SDK's views are.
#include <functional>

#include "platform/ads/HouseAdDisplay.h"
#include "platform/engine/Ref.h"

namespace rr {
class GameObject;
}

namespace content {

class HouseAdScreen final : public rr::HouseAdDisplay {
 public:
  static HouseAdScreen& Instance();

  bool ShowCard(const rr::HouseAdCreative& creative, std::function<void()> clicked,
                std::function<void()> closed) override;
  bool cardShown() const override;
  void CloseCard() override;
  void ShowBanner(const rr::HouseAdCreative& creative, rr::BannerPosition position,
                  std::function<void()> clicked) override;
  void HideBanner() override;

  rr::GameObject* card() const { return card_.get(); }
  rr::GameObject* bannerStrip() const { return banner_.get(); }

  // Widget names, for scripts and tests.
  static constexpr const char* kCard = "HouseAdCard";
  static constexpr const char* kCardAction = "HouseAdAction";
  static constexpr const char* kCardClose = "HouseAdClose";
  static constexpr const char* kBanner = "HouseAdBanner";

 private:
  rr::Ref<rr::GameObject> card_;
  rr::Ref<rr::GameObject> banner_;
  std::function<void()> closed_;
};

}  // namespace content
