#pragma once
// Builds flat-shaded low-poly meshes from primitives, each with its own colour, merged into one mesh
// so that a whole train car or character part is a single draw. Sizes are full sizes (not halves);
// round primitives stand on the y axis. Every primitive passes through the builder's current
// transform, so content can place, turn and scale parts before adding them.
//
//   MeshBuilder b;
//   b.Box({0, 1.6f, 0}, {2.3f, 3.2f, 7.6f}, red);
//   b.SetTransform(glm::translate(Mat4(1), {0, 0.3f, 2.5f}) * rotateX90);
//   b.Cylinder({0, 0, 0}, 0.35f, 0.2f, grey);
//   MeshId car = Mesh::Add(b.Build());
#include "platform/engine/Mesh.h"

namespace rr {

class MeshBuilder {
 public:
  MeshBuilder& SetTransform(const Mat4& m);
  MeshBuilder& ResetTransform() { return SetTransform(Mat4(1)); }
  const Mat4& transform() const { return transform_; }

  MeshBuilder& Box(const Vec3& center, const Vec3& size, const Vec4& color);
  // A ramp: full width and depth at the bottom, rising from nothing at -z to full height at +z.
  MeshBuilder& Wedge(const Vec3& center, const Vec3& size, const Vec4& color);
  // Upright; a top radius other than the bottom one makes a truncated cone (0: a cone).
  MeshBuilder& Cylinder(const Vec3& center, float radius, float height, const Vec4& color, int segments = 12,
                        float topRadius = -1);
  // Flat, facing +y (both ways when `twoSided`).
  MeshBuilder& Disc(const Vec3& center, float radius, const Vec4& color, int segments = 16, bool twoSided = false);
  MeshBuilder& Sphere(const Vec3& center, float radius, const Vec4& color, int segments = 10, int rings = 6);
  // Upright; `height` is the full height, caps included (at least twice the radius).
  MeshBuilder& Capsule(const Vec3& center, float radius, float height, const Vec4& color, int segments = 10,
                       int capRings = 3);
  // Another mesh, through the current transform and then `m`; vertex colours multiplied by `tint`.
  MeshBuilder& Append(const Mesh& mesh, const Mat4& m = Mat4(1), const Vec4& tint = Vec4(1));

  size_t vertexCount() const { return mesh_.vertices.size(); }
  // The merged mesh, with its bounds; the builder is empty afterwards.
  Mesh Build();

 private:
  void tri(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& outward, uint32_t color);
  void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward, uint32_t color);
  // Revolves a profile of (radius, height) points, bottom to top, about the y axis through `center`.
  void lathe(const Vec3& center, const Vec2* profile, int count, int segments, uint32_t color);
  Vec3 place(const Vec3& p) const { return Vec3(transform_ * Vec4(p, 1)); }

  Mesh mesh_;
  Mat4 transform_{1};
  std::vector<Vec2> profile_;
};

}  // namespace rr
