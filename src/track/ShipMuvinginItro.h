#pragma once
// A train of the intro stretch: once switched on at the start of a run it drives along its own
// forward axis, and comes round again from 100 units back whenever it has crossed x = 10.
#include "platform/engine/Component.h"

namespace game {

class ShipMuvinginItro : public rr::Component {
 public:
  float speed = 10;  // along the object's own forward axis

  void Awake() override;
  void Update() override;
};

}  // namespace game
