#pragma once
// The runner's hand reach: the right hand holds the coin magnet up, both hands hold the jetpack's
// straps in flight.
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class IKanimation : public rr::Component {
 public:
  ~IKanimation() override;

  static IKanimation* IKMAGNET;  // the scene's instance
  static float iklegth;          // weight of the runner's right-hand reach
  static float iklegth1;         // weight of the runner's left-hand reach

  // Content.
  rr::Animator* animationPlayer = nullptr;   // the shown model's animator
  rr::Ref<rr::GameObject> positionRighHand;  // where the right hand reaches
  rr::Ref<rr::GameObject> positionLeftHand;  // where the left hand reaches
  rr::Ref<rr::GameObject> positionmangnetl;  // where the magnet is held

  void Awake() override;
  // The reach pass of the model's animator: weights and goals of both hands.
  void OnAnimatorIK();
  // The right hand takes the magnet.
  void SetIKnamCham();
  // A flight ended: the hands let go, unless the right one still holds the magnet.
  void Deleteikbay();
  // A short jetpack was picked up. The straps are held through the weights the pickup sets, so
  // nothing needs changing here.
  void SetIKBay();
};

}  // namespace game
