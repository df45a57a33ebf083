#pragma once
// A burst that grows and spins for a second, then goes.
#include "platform/engine/Component.h"

namespace game {

class BollEffcts : public rr::Component {
 public:
  float speed = 5;  // growth of the scale per second, on each axis

  void Start() override;
  void Update() override;
};

}  // namespace game
