#pragma once
// The burst shown at a death; it lasts half a second.
#include "platform/engine/Component.h"

namespace game {

class Effectswendie : public rr::Component {
 public:
  void Start() override;
};

}  // namespace game
