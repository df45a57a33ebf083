#pragma once
// The spring of the super sneakers: carried by a volume under the sneakers, it gives the runner a
// small rebound whenever that volume lands on something during a run.
#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"

namespace game {

class Onhaveitemgiay : public rr::Component {
 public:
  void OnTriggerEnter(rr::Collider& other) override;
};

}  // namespace game
