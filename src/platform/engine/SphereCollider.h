#pragma once
// A sphere collider: centre and radius in the object's own space (scaled by the largest axis).
#include "platform/engine/Collider.h"

namespace rr {

class SphereCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  // Finite and not negative, or refused with a logged error.
  void setRadius(float r);
  Geometry geometry() const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace rr
