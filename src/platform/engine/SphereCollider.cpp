/*
 * Keeps a sphere's radius, announcing a change once the length is accepted, and describes the
 * shape to the collider base.
 */
#include "platform/engine/SphereCollider.h"

namespace rr {

void SphereCollider::setRadius(float r) {
  if (!acceptLength(r, "sphere radius")) return;
  radius_ = r;
  geometryChanged();
}

Collider::Geometry SphereCollider::geometry() const {
  Geometry g;
  g.shape = Shape::Sphere;
  g.radius = radius_;
  return g;
}

}  // namespace rr
