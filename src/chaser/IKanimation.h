#pragma once
// The runner's hand reach while it holds the coin magnet.
#include "platform/engine/Component.h"

namespace game {

class IKanimation : public rr::Component {
 public:
  static float iklegth;  // weight of the runner's right-hand reach
};

}  // namespace game
