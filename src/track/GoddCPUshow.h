#pragma once
// The items' proximity volume: items show as they come near and go once passed.
#include "platform/engine/Component.h"

namespace game {

class GoddCPUshow : public rr::Component {
 public:
  void OnTriggerEnter(rr::Collider& other) override;
  void OnTriggerExit(rr::Collider& other) override;
};

}  // namespace game
