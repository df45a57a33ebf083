/*
 * Lets new sizes through only after the base class accepts them, then signals the change.
 * geometry() reports the stored values as they are, even a height below twice the radius.
 */
#include "platform/engine/CapsuleCollider.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace rr {

void CapsuleCollider::setRadius(float r) {
  if (!acceptLength(r, "capsule radius")) return;
  radius_ = r;
  geometryChanged();
}

void CapsuleCollider::setHeight(float h) {
  if (!acceptLength(h, "capsule height")) return;
  height_ = h;
  geometryChanged();
}

void CapsuleCollider::SetShape(const Vec3& c, float r, float h) {
  if (!acceptLength(r, "capsule radius") || !acceptLength(h, "capsule height")) return;
  // setCenter makes this check too, but by then the new radius and height would be stored and the
  // shape half changed.
  if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) {
    Log::Error("Collider on \"" + gameObject().name() + "\": centre must be finite; kept the old shape");
    return;
  }
  radius_ = r;
  height_ = h;
  setCenter(c);  // rebuilds once with all three
}

Collider::Geometry CapsuleCollider::geometry() const {
  Geometry g;
  g.shape = Shape::Capsule;
  g.radius = radius_;
  g.height = height_;
  return g;
}

}  // namespace rr
