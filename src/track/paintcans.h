#pragma once
// A spray of paint that shows while the object named "pain" is inside this volume.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class paintcans : public rr::Component {
 public:
  rr::Ref<rr::GameObject> PHUN;  // content: the spray

  void OnTriggerEnter(rr::Collider& other) override;
  void OnTriggerExit(rr::Collider& other) override;
};

}  // namespace game
