#pragma once
// How a surface looks: its colour (multiplied with the mesh's vertex colours; alpha below 1 blends)
// and the light it gives off on its own (added after lighting, so an emissive coin glows in shade).
#include <cstdint>

#include "platform/engine/Math.h"

namespace rr {

struct Material {
  Vec4 color{1};
  Vec3 emission{0};

  // From 0xRRGGBB.
  static Material Rgb(uint32_t rgb, float emissionStrength = 0);
  static Vec4 ColorFromRgb(uint32_t rgb, float alpha = 1);
  bool transparent() const { return color.a < 0.999f; }
  bool operator==(const Material&) const = default;
};

}  // namespace rr
