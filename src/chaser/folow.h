#pragma once
// Holds the chaser a set distance behind the runner along the track and eases him toward the
// runner's lane and height, so that he keeps pace however fast the run goes.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class folow : public rr::Component {
 public:
  static float distance;  // how far behind the target, along z
  static float height1;   // sideways offset from the target's x

  // Content.
  rr::Ref<rr::GameObject> target;  // the runner
  float height = 0;                // vertical offset above the target
  float heightDamping = 2;         // vertical easing rate
  float heightDamping1 = 2;        // sideways easing rate

  void Awake() override;
  void Update() override;

  // The chaser never leaves this band, whatever the runner does up in the air.
  static constexpr float kLowest = -1, kHighest = 7;
};

}  // namespace game
