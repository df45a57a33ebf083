#pragma once
// A rotating banner of the maker's other apps over backgrounds that come with the content. It asks
// for the app list each time it is made.
#include <optional>
#include <vector>

#include "ads/inappmodel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace rr::ui {
class Image;
}

namespace game {

class crosspromobanner : public rr::Component {
 public:
  rr::Ref<rr::ui::Image> banner;
  std::vector<int> bgs;  // background pictures (texture ids)
  int bg = 0;
  std::optional<inappmodel> model;

  static constexpr double kRotationSeconds = 5.0;

  void Awake() override;
  void setKids(bool status);
  rr::Routine LoadPost();
  void IniUi();
  void UpdateUi();
  void BannerClick();
  void close();

 private:
  rr::Routine rotation();
};

}  // namespace game
