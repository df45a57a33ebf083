#pragma once
// The switch between the main menu and the 3D shop view: the view shows the shop's models close up
// through a flat (orthographic) lens that draws nothing further than the models.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class Showandhide : public rr::Component {
 public:
  static constexpr float kShopFarClip = 1.81f;
  static constexpr float kMenuFarClip = 100;

  rr::Ref<rr::GameObject> MEnubuy;   // the 3D shop view
  rr::Ref<rr::GameObject> thismenu;  // the main menu
  rr::Ref<rr::GameObject> map;       // the track's scenery
  rr::Ref<rr::GameObject> cam;       // the third child of this object, found when the view opens

  void backcameratobehigh();
  void gotothemain();
};

}  // namespace game
