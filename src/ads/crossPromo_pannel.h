#pragma once
// A rotating panel with the header picture of one of the maker's other apps. A tap opens the shown
// app's store page and reports the visit to the maker's bridge.
#include "ads/crosspromoRotator.h"

namespace game {

class crossPromo_pannel : public crosspromoRotator {
 public:
  void BannerClick();

 protected:
  const std::string& pictureOf(const inappmodel& app) const override { return app.HeaderImage; }
  void noApps() override;
};

}  // namespace game
