#pragma once
// A one-off splash with a single app of the maker's: its picture large and as an icon, under the
// title "New Free Games". A tap opens the app's store page and reports the visit.
#include <optional>

#include "ads/AdModel.h"
#include "ads/crosspromoPicture.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace rr::ui {
class Image;
class Text;
}  // namespace rr::ui

namespace game {

class crossPromo_splashAd : public rr::Component {
 public:
  rr::Ref<rr::ui::Image> button;
  rr::Ref<rr::ui::Image> Game_Icon;
  rr::Ref<rr::ui::Text> Game_Name;
  std::optional<AdModel> model;

  void Awake() override;
  void setKids(bool status);
  rr::Routine LoadPost();
  rr::Routine showbuttonimage();
  void BannerClick();
  void close();

  const crosspromoPicture& picture() const { return picture_; }
  const crosspromoPicture& iconPicture() const { return iconPicture_; }

 private:
  crosspromoPicture picture_;
  crosspromoPicture iconPicture_;
};

}  // namespace game
