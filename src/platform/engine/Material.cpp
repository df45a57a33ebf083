/*
 * Splits 0xRRGGBB into channels from 0 to 1: 0xff8000 gives red 1, green about 0.502 and blue 0.
 */
#include "platform/engine/Material.h"

namespace rr {

Vec4 Material::ColorFromRgb(uint32_t rgb, float alpha) {
  return Vec4(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha);
}

Material Material::Rgb(uint32_t rgb, float emissionStrength) {
  Material m;
  m.color = ColorFromRgb(rgb);
  m.emission = Vec3(m.color) * emissionStrength;
  return m;
}

}  // namespace rr
