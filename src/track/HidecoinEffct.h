#pragma once
// A volume that hides the coins marked to stay hidden until near.
#include "platform/engine/Component.h"

namespace game {

class HidecoinEffct : public rr::Component {
 public:
  void OnTriggerEnter(rr::Collider& other) override;
};

}  // namespace game
