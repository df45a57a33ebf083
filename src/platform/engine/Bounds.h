#pragma once
// An axis-aligned box: what the renderer and the visibility system test against the camera.
#include "platform/engine/Math.h"

namespace rr {

struct Bounds {
  Vec3 center{0};
  Vec3 extents{0};  // half the size

  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  float radius() const;

  static Bounds FromMinMax(const Vec3& lo, const Vec3& hi);
  // The box around this one after `m` (an affine transform) moves it.
  Bounds Transformed(const Mat4& m) const;
  // Grows to take in `other`.
  void Encapsulate(const Bounds& other);
  void Encapsulate(const Vec3& point);
};

}  // namespace rr
