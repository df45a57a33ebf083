#pragma once
// A rotating panel with the header picture of one of the maker's other apps. A tap opens the shown
// app's store page and reports the visit to the maker's bridge.
#include <optional>

#include "ads/crosspromoPicture.h"
#include "ads/inappmodel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace rr::ui {
class Image;
}

namespace game {

class crossPromo_pannel : public rr::Component {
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
