#pragma once
// A developer's probe: a tap on its object's collider writes a marker line to the log.
#include "platform/engine/Component.h"

namespace game {

class Pausegame : public rr::Component {
 public:
  void OnMouseDown() override;
};

}  // namespace game
