#pragma once
// A rotating icon of the maker's other apps; a tap opens the shown app's store page.
#include <optional>

#include "ads/crosspromoPicture.h"
#include "ads/inappmodel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace rr::ui {
class Image;
}

namespace game {

class crossPromo_IconAd : public rr::Component {
 public:
  rr::Ref<rr::ui::Image> button;
  std::optional<inappmodel> model;

  void Awake() override;
  void setKids(bool status);
  rr::Routine LoadPost();
  void IniUi();
  void UpdateUi();
  rr::Routine showbuttonimage();
  void BannerClick();
  void close();

  const crosspromoPicture& picture() const { return picture_; }

 private:
  rr::Routine rotation();
  crosspromoPicture picture_;
};

}  // namespace game
