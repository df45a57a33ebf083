#pragma once
// Keeps an object level with a target (its height and its distance along the track) while the run
// is live; the object keeps its own x.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class checkposisonplayer : public rr::Component {
 public:
  rr::Ref<rr::GameObject> taget;  // content

  void Update() override;
};

}  // namespace game
