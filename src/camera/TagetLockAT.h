#pragma once
// The point the camera looks at: level with the runner along the track, easing after its lane and
// height so that the view turns smoothly.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class TagetLockAT : public rr::Component {
 public:
  // Content.
  rr::Ref<rr::GameObject> TAGETPLAYER;  // the runner
  float height = 0;                     // above the runner
  float height1 = 0;                    // sideways from the runner
  float heightDamping = 2;              // vertical easing rate
  float heightDamping1 = 2;             // sideways easing rate

  void Update() override;

  static constexpr float kLowest = -1, kHighest = 7;
};

}  // namespace game
