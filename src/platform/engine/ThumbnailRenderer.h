#pragma once
// Pictures of a model for the interface: the meshes under an object drawn on the CPU, without a GL
// context, from a turned point of view and fitted to a square. Flat shaded under the scene's sun as
// the renderer shades it, smoothed by drawing at twice the size, clear where nothing is drawn. Works
// headless and before any window, so icons can be made at start and kept.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/TextureRegistry.h"

namespace rr {

class GameObject;

struct ThumbnailView {
  int size = 128;        // pixels a side
  float yaw = 20;        // degrees about y: 0 looks at a model's front (models face +z)
  float pitch = 12;      // degrees down onto the model
  float margin = 0.06f;  // of the side left clear around the model
  // Part of the model only, cut at the world height `cutY` (each triangle goes by its centre), fitted
  // as the whole model is: pictures of the parts laid over each other make the whole (a box and
  // its lid, which can then move apart).
  enum class Keep { All, Below, Above };
  Keep keep = Keep::All;
  float cutY = 0;
};

class ThumbnailRenderer {
 public:
  // The meshes of `root` and of its children that are shown (the root's own active flag is not
  // asked, so a model kept hidden can still be pictured), RGBA, top row first. A root without a
  // mesh gives a clear picture.
  static Texture Render(const GameObject& root, const ThumbnailView& view = {});
  // A fingerprint of what Render would draw (meshes, their placing, materials, the view), so that
  // a picture kept on disk can be known to still match its model.
  static uint64_t Fingerprint(const GameObject& root, const ThumbnailView& view = {});
};

}  // namespace rr
