#pragma once
// Keeps a volume level with the runner along the track, centred on the lanes.
#include "platform/engine/Component.h"

namespace content {

class ProximityFollow : public rr::Component {
 public:
  void FixedUpdate() override;
  void Update() override;

 private:
  void follow();
};

}  // namespace content
