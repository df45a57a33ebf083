#pragma once
// Where the house-ad network puts its creatives on screen. The game's content provides it (the card
// and the strip are content); the network only says what to show and hears taps and closes.
#include <functional>
#include <string>

#include "platform/ads/AdMediationSdk.h"

namespace rr {

// One of the studio's adverts for its other titles (a house network never promotes the app it runs
// in).
struct HouseAdCreative {
  std::string headline;  // the title promoted
  std::string line;      // a second, smaller line
  std::string action;    // the button's text
  float hue = 0;         // 0 … 1: the card's colour
  std::string art;       // which drawing the display puts on the card's band
  std::string package;   // the promoted title's store package: a tap opens its page
};

class HouseAdDisplay {
 public:
  // Real seconds before the card's close button appears.
  static constexpr double kCloseDelaySeconds = 3.0;

  virtual ~HouseAdDisplay() = default;
  // Puts the full-screen card up. `clicked` runs on a tap on the card's action, `closed` when the
  // close button (shown after kCloseDelaySeconds) takes it away. False if it cannot be shown.
  virtual bool ShowCard(const HouseAdCreative& creative, std::function<void()> clicked,
                        std::function<void()> closed) = 0;
  virtual bool cardShown() const = 0;
  // Takes the card away as its close button does.
  virtual void CloseCard() = 0;
  virtual void ShowBanner(const HouseAdCreative& creative, BannerPosition position, std::function<void()> clicked) = 0;
  virtual void HideBanner() = 0;
};

}  // namespace rr
