#pragma once
// The short flash where a pickup was taken: it chimes at the coin pitch and is gone in 0.3 s.
#include "platform/engine/Component.h"

namespace game {

class effectcoin : public rr::Component {
 public:
  void Awake() override;
};

}  // namespace game
