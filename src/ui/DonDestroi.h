#pragma once
// Keeps its object (and what hangs under it) alive across scene loads.
#include "platform/engine/Component.h"

namespace game {

class DonDestroi : public rr::Component {
 public:
  void Awake() override;
};

}  // namespace game
