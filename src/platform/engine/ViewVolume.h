#pragma once
// What one camera can see this frame: its frustum's six planes, and how deep each layer is drawn.
// Built once a frame and then tested against many boxes.
#include <array>

#include "platform/engine/Bounds.h"
#include "platform/engine/Math.h"

namespace rr {

class Camera;

class ViewVolume {
 public:
  ViewVolume() = default;
  explicit ViewVolume(const Camera& camera);

  // Some part of the box lies inside the frustum, within the cull distance of `layer`.
  bool Sees(const Bounds& box, int layer) const;
  bool Sees(const Vec3& point, int layer) const { return Sees(Bounds{point, Vec3(0)}, layer); }
  const Mat4& viewProjection() const { return viewProjection_; }

 private:
  std::array<Vec4, 6> planes_{};  // inside where dot(plane.xyz, p) + plane.w >= 0
  std::array<float, 32> layerDepth_{};
  Vec3 eye_{0};
  Vec3 forward_{0, 0, 1};
  Mat4 viewProjection_{1};
};

}  // namespace rr
