#include "platform/engine/Bounds.h"

#include <cmath>

namespace rr {

float Bounds::radius() const { return glm::length(extents); }

Bounds Bounds::FromMinMax(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }

Bounds Bounds::Transformed(const Mat4& m) const {
  const Vec3 c = Vec3(m * Vec4(center, 1));
  // Each world extent is the sum of the absolute contributions of the local extents.
  Vec3 e(0);
  for (int axis = 0; axis < 3; ++axis) {
    const Vec3 column = Vec3(m[axis]);
    e += glm::abs(column) * extents[axis];
  }
  return {c, e};
}

void Bounds::Encapsulate(const Bounds& other) {
  *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

void Bounds::Encapsulate(const Vec3& point) { *this = FromMinMax(glm::min(min(), point), glm::max(max(), point)); }

}  // namespace rr
