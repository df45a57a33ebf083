#pragma once
// The scene's light and air: one sun, ambient light, distance fog and the sky behind everything.
// Content sets these when it builds a scene; the renderer reads them every frame.
#include "platform/engine/Math.h"

namespace rr {

class RenderSettings {
 public:
  static RenderSettings& current();
  // Back to the bright daytime defaults below.
  static void Reset();

  Vec3 sunDirection = glm::normalize(Vec3(-0.35f, -0.8f, 0.45f));  // the way the light travels
  Vec3 sunColor{1.0f, 0.96f, 0.88f};
  Vec3 ambientColor{0.52f, 0.56f, 0.66f};
  // Fog mixes the scene toward `fogColor` between these depths from the camera; fogEnd <= fogStart
  // turns it off. Keep the fog colour near the sky's bottom so distant track melts into the horizon.
  float fogStart = 60;
  float fogEnd = 160;
  Vec3 fogColor{0.80f, 0.90f, 0.98f};
  // The sky: `skyBottom` at the horizon (and below it), `skyTop` from about 40 degrees up.
  Vec3 skyTop{0.36f, 0.62f, 0.95f};
  Vec3 skyBottom{0.80f, 0.90f, 0.98f};
  // Blob shadows: darkness right under a caster, and the height above the surface at which they vanish.
  float shadowStrength = 0.45f;
  float shadowFadeHeight = 6;
};

}  // namespace rr
