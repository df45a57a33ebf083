#pragma once
// Draws a shared mesh at its object's transform with a material. Renderers that are enabled on an
// active object are drawn; the renderer batches them by mesh and material.
#include <vector>

#include "platform/engine/Bounds.h"
#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"

namespace rr {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshId m, const Material& mat) : mesh(m), material(mat) {}

  MeshId mesh = kNoMesh;
  Material material;
  // A simpler mesh drawn instead when the object is farther than `lodDistance` along the view
  // (the far half of the track shows thousands of triangles nobody can tell apart).
  MeshId lodMesh = kNoMesh;
  float lodDistance = 0;
  // A soft dark blob on the surface below. Give one part of a figure the shadow, not every part.
  bool castsShadow = false;
  // Blob shadows fall on this renderer's top (the ground, roofs, platforms).
  bool receivesShadows = true;

  // The mesh's box through the object's transform (an empty box at the object without a mesh).
  Bounds worldBounds() const;

  // The renderers that are drawn: enabled, on active objects.
  static const std::vector<MeshRenderer*>& active();

  void OnEnable() override;
  void OnDisable() override;

 private:
  size_t activeIndex_ = static_cast<size_t>(-1);
};

}  // namespace rr
