#pragma once
// A half line from `origin` along the unit vector `direction`.
#include "platform/engine/Math.h"

namespace rr {

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace rr
