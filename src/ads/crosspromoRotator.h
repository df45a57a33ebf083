#pragma once
// What the icon and the panel of the maker's other apps share: they wait for the app list (or find
// it read already), then show one app after another every `crosspromoHelper::swipedelay` seconds,
// each with its picture, and hide while the list is empty. They differ in the picture they show,
// in what they do when the list comes back empty, and in what a tap does.
#include <optional>
#include <string>

#include "ads/crosspromoPicture.h"
#include "ads/inappmodel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace rr::ui {
class Image;
}

namespace game {

class crosspromoRotator : public rr::Component {
 public:
  rr::Ref<rr::ui::Image> button;
  std::optional<inappmodel> model;

  void Awake() override;
  void setKids(bool status);
  rr::Routine LoadPost();
  void IniUi();
  void UpdateUi();
  rr::Routine showbuttonimage();
  void close();

  const crosspromoPicture& picture() const { return picture_; }

 protected:
  // The address of the picture this rotator shows for an app.
  virtual const std::string& pictureOf(const inappmodel& app) const = 0;
  // The list came back with nothing to show.
  virtual void noApps() {}

 private:
  rr::Routine rotation();
  crosspromoPicture picture_;
};

}  // namespace game
