#pragma once
// What the box animation shows: with "box" the closed box bobs; with "open" its lid flies up and the
// box pops.
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace content {

class MysteryBoxRig : public rr::Component, public rr::AnimatorRig {
 public:
  rr::Ref<rr::GameObject> body, lid;
  static constexpr float kLidRest = 170;  // the lid's height above the box's centre when shut

  void Pose(rr::Animator& animator, float dt) override;

 private:
  float clock_ = 0;
  float lift_ = 0;  // 0 closed … 1 fully open
};

}  // namespace content
