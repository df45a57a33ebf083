#pragma once
// Triangles with a normal and a colour at every vertex. Our meshes are flat shaded: every face has
// vertices of its own, so lighting is even across a face and edges stay crisp.
#include <cstdint>
#include <vector>

#include "platform/engine/Bounds.h"
#include "platform/engine/Math.h"

namespace rr {

struct MeshVertex {
  Vec3 position{0};
  Vec3 normal{0, 1, 0};
  uint32_t color = 0xffffffffu;  // RGBA8, red in the lowest byte
};

// Meshes are shared by handle: many renderers draw one mesh (and are batched by it).
using MeshId = int32_t;
inline constexpr MeshId kNoMesh = -1;

class Mesh {
 public:
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle

  size_t triangleCount() const { return indices.size() / 3; }
  // The box around every vertex (recomputed by RecalculateBounds).
  const Bounds& bounds() const { return bounds_; }
  void RecalculateBounds();
  // Every index points at a vertex and the count is a multiple of three.
  bool Valid() const;

  static uint32_t PackColor(const Vec4& rgba);
  static Vec4 UnpackColor(uint32_t packed);

  // The shared meshes. Add returns the handle renderers use; Replace swaps a mesh's triangles (the
  // renderer uploads the new ones). A mesh that fails Valid() is refused: Add gives kNoMesh.
  static MeshId Add(Mesh mesh);
  static bool Replace(MeshId id, Mesh mesh);
  static const Mesh* Get(MeshId id);
  // Changes each time the mesh's triangles do.
  static uint32_t Version(MeshId id);
  static int count();

 private:
  // A mesh is built a face at a time and then kept for the whole launch: it gives back the room
  // its lists grew into and never used.
  void trim() {
    vertices.shrink_to_fit();
    indices.shrink_to_fit();
  }

  Bounds bounds_;
};

}  // namespace rr
