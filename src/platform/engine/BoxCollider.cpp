/*
 * Checks all three sides before storing any, then reports half of each, so side 2 gives half
 * extent 1.
 */
#include "platform/engine/BoxCollider.h"

namespace rr {

void BoxCollider::setSize(const Vec3& s) {
  if (!acceptLength(s.x, "box size x") || !acceptLength(s.y, "box size y") || !acceptLength(s.z, "box size z")) return;
  size_ = s;
  geometryChanged();
}

Collider::Geometry BoxCollider::geometry() const {
  Geometry g;
  g.shape = Shape::Box;
  g.halfExtents = size_ * 0.5f;
  return g;
}

}  // namespace rr
