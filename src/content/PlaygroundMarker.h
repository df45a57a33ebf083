#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace content {

// Hops to a random spot every so often and spins in between.
class PlaygroundMarker : public rr::Component {
 public:
  void Start() override;
  void Update() override;
  int hops() const { return hops_; }

 private:
  rr::Routine Hop();
  int hops_ = 0;
  float spinSpeed_ = 0;
};

}  // namespace content
