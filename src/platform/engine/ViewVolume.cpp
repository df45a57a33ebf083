#include "platform/engine/ViewVolume.h"

#include "platform/engine/Camera.h"

namespace rr {

ViewVolume::ViewVolume(const Camera& camera) {
  viewProjection_ = camera.viewProjectionMatrix();
  // The planes of the clip volume, read off the rows of the matrix.
  const Mat4 t = glm::transpose(viewProjection_);
  planes_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (Vec4& p : planes_) p /= glm::length(Vec3(p));
  for (int i = 0; i < Camera::kLayers; ++i) layerDepth_[i] = camera.cullDistance(i);
  eye_ = camera.position();
  forward_ = camera.forward();
}

bool ViewVolume::Sees(const Bounds& box, int layer) const {
  for (const Vec4& p : planes_) {
    const float r = glm::dot(box.extents, glm::abs(Vec3(p)));
    if (glm::dot(Vec3(p), box.center) + p.w + r < 0) return false;
  }
  if (layer < 0 || layer >= Camera::kLayers) layer = 0;
  // Depth of the box's nearest part along the view, against the layer's distance.
  const float nearest = glm::dot(box.center - eye_, forward_) - glm::dot(box.extents, glm::abs(forward_));
  return nearest <= layerDepth_[layer];
}

}  // namespace rr
