#pragma once
// A capsule collider standing along the object's y axis: centre, radius, and full height with both
// caps (a height below twice the radius makes it a sphere). The runner's body is one; its roll
// shortens it.
#include "platform/engine/Collider.h"

namespace rr {

class CapsuleCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  float height() const { return height_; }
  // Each finite and not negative, or refused with a logged error.
  void setRadius(float r);
  void setHeight(float h);
  // Centre, radius and height together, rebuilding the shape once.
  void SetShape(const Vec3& center, float radius, float height);
  Geometry geometry() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

}  // namespace rr
