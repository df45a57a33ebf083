#pragma once
// Scenery that turns slowly about the vertical.
#include "platform/engine/Component.h"

namespace game {

class quaydoituong : public rr::Component {
 public:
  void Update() override;
};

}  // namespace game
