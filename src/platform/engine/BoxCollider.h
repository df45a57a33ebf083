#pragma once
// A box collider: centre and full size in the object's own space.
#include "platform/engine/Collider.h"

namespace rr {

class BoxCollider final : public Collider {
 public:
  const Vec3& size() const { return size_; }
  // Each side finite and not negative, or the size is refused with a logged error.
  void setSize(const Vec3& s);
  Geometry geometry() const override;

 private:
  Vec3 size_{1};
};

}  // namespace rr
