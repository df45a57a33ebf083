#pragma once
// The spring of the super sneakers: carried by a volume at the sneakers' soles, it gives the
// runner a small rebound whenever that volume meets something of another kind during a run.
#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"

namespace game {

class Onhaveitemgiay : public rr::Component {
 public:
  void OnTriggerEnter(rr::Collider& other) override;
};

}  // namespace game
