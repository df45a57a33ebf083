#pragma once
// A rotating icon of the maker's other apps; a tap opens the shown app's store page. With no apps
// to show, the icon stays hidden.
#include "ads/crosspromoRotator.h"

namespace game {

class crossPromo_IconAd : public crosspromoRotator {
 public:
  void BannerClick();

 protected:
  const std::string& pictureOf(const inappmodel& app) const override { return app.icon; }
};

}  // namespace game
