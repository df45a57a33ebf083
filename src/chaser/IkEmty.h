#pragma once
// The guard's hand reach when he grabs the runner, and the grab point that suits the character.
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class IkEmty : public rr::Component {
 public:
  ~IkEmty() override;

  static IkEmty* IKMAGNET;  // the scene's instance
  static float iklegth;     // weight of the guard's left-hand reach
  static float iklegth1;    // weight of the guard's right-hand reach

  // Content.
  rr::Animator* animationPlayer = nullptr;       // the guard's animator
  rr::Ref<rr::GameObject> positionmangnetl;      // grab point for "nvchinh"
  rr::Ref<rr::GameObject> positionmangnetlgirl;  // for "nvgirl"
  rr::Ref<rr::GameObject> positionmangnetlgau;   // for "nvgau"

  void Awake() override;
  // Chooses the grab point for the character the player selected.
  void sEttaget();
  // The reach pass of the guard's animator: how far each hand reaches. The hands' goals are the
  // pose's own business.
  void OnAnimatorIK();

  rr::Ref<rr::GameObject> maintaget;  // the grab point in use
};

}  // namespace game
