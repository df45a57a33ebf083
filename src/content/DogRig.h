#pragma once
// The guard's dog: a bounding gallop while it is carried along, a wagging tail and ears that flop.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace content {

class DogRig : public rr::Component {
 public:
  rr::Ref<rr::GameObject> body, head, tail;
  rr::Ref<rr::GameObject> legFrontLeft, legFrontRight, legBackLeft, legBackRight;
  float bodyHeight = 0.42f;

  void Update() override;

  // How far the gallop has gone (radians), for tests.
  float phase() const { return phase_; }

 private:
  float phase_ = 0;
  float clock_ = 0;
  rr::Vec3 lastPosition_{0};
  bool placed_ = false;
};

}  // namespace content
