/*
 * Builds one mesh by working out the corners of each primitive, moving them with place() and
 * passing them to tri() or quad(), which append to mesh_. Solid shapes pass the direction from
 * their middle to the face's middle as `outward`, which stays right even under a mirroring
 * transform. Cylinder, Sphere and Capsule only describe a profile and leave the faces to lathe(),
 * while Append copies a finished mesh directly. The transform acts when a part is added, so
 * changing it later leaves earlier parts where they are.
 */
#include "platform/engine/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace rr {
namespace {
constexpr float kPi = 3.14159265358979f;
}

MeshBuilder& MeshBuilder::SetTransform(const Mat4& m) {
  transform_ = m;
  return *this;
}

// Faces are given in any order: the winding is chosen so that the face's normal points `outward`
// (in world terms, after the transform), which is what back-face culling and lighting need.
void MeshBuilder::tri(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& outward, uint32_t color) {
  // The length of this cross product is twice the triangle's area, so it serves both to spot an
  // empty face and to normalise the normal.
  Vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  if (len < 1e-12f) return;  // a degenerate face (a pole of a round primitive)
  n /= len;
  const bool flip = glm::dot(n, outward) < 0;
  if (flip) n = -n;
  const uint32_t base = static_cast<uint32_t>(mesh_.vertices.size());
  mesh_.vertices.push_back({a, n, color});
  // Swapping b and c reverses the winding to agree with the negated normal; doing one without the
  // other would light a face from one side and show it from the other.
  mesh_.vertices.push_back({flip ? c : b, n, color});
  mesh_.vertices.push_back({flip ? b : c, n, color});
  mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
}

// The corners must run in a loop around a flat face: the split is along a-c, and the normal taken
// from a, b and c is given to all four vertices.
void MeshBuilder::quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward,
                       uint32_t color) {
  Vec3 n = glm::cross(b - a, c - a);
  const Vec3 n2 = glm::cross(c - a, d - a);
  if (glm::length(n) < 1e-12f || glm::length(n2) < 1e-12f) {
    // A quad with a collapsed edge (at a pole) is one triangle.
    tri(a, b, c, outward, color);
    // When an edge has collapsed, one of these two calls has no area and tri() drops it.
    tri(a, c, d, outward, color);
    return;
  }
  // A flat quad shares its four vertices between its two triangles: fewer vertices to transform.
  n = glm::normalize(n);
  const bool flip = glm::dot(n, outward) < 0;
  if (flip) n = -n;
  const uint32_t base = static_cast<uint32_t>(mesh_.vertices.size());
  for (const Vec3* p : {&a, &b, &c, &d}) mesh_.vertices.push_back({*p, n, color});
  // Both halves are reversed about the shared diagonal: 0,1,2 and 0,2,3 become 0,2,1 and 0,3,2.
  if (flip) mesh_.indices.insert(mesh_.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  else mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshBuilder& MeshBuilder::Box(const Vec3& center, const Vec3& size, const Vec4& color) {
  const uint32_t col = Mesh::PackColor(color);
  const Vec3 h = size * 0.5f;
  Vec3 p[8];
  // The three low bits of i pick the sides in x, y and z: corner 5 is binary 101, so +x, -y, +z.
  for (int i = 0; i < 8; ++i)
    p[i] = place(center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
  const Vec3 c = place(center);
  // Corner indices of the six faces, each a loop around the face.
  static constexpr int kFaces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3}, {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
  for (const auto& f : kFaces) {
    const Vec3 mid = (p[f[0]] + p[f[1]] + p[f[2]] + p[f[3]]) * 0.25f;
    quad(p[f[0]], p[f[1]], p[f[2]], p[f[3]], mid - c, col);
  }
  return *this;
}

MeshBuilder& MeshBuilder::Wedge(const Vec3& center, const Vec3& size, const Vec4& color) {
  const uint32_t col = Mesh::PackColor(color);
  const Vec3 h = size * 0.5f;
  // Bottom corners (y = -h), then the top edge at the back (z = +h).
  const Vec3 bl = place(center + Vec3(-h.x, -h.y, -h.z)), br = place(center + Vec3(h.x, -h.y, -h.z));
  const Vec3 bbl = place(center + Vec3(-h.x, -h.y, h.z)), bbr = place(center + Vec3(h.x, -h.y, h.z));
  const Vec3 tl = place(center + Vec3(-h.x, h.y, h.z)), tr = place(center + Vec3(h.x, h.y, h.z));
  // The average of the corners lies inside the wedge. `center` would not do, because it lies on
  // the slope itself and would give that face an outward direction of zero.
  const Vec3 c = (bl + br + bbl + bbr + tl + tr) / 6.0f;
  auto mid4 = [](const Vec3& a, const Vec3& b, const Vec3& d, const Vec3& e) { return (a + b + d + e) * 0.25f; };
  quad(bl, br, bbr, bbl, mid4(bl, br, bbr, bbl) - c, col);  // bottom
  quad(bbl, bbr, tr, tl, mid4(bbl, bbr, tr, tl) - c, col);  // back
  quad(bl, br, tr, tl, mid4(bl, br, tr, tl) - c, col);      // slope
  tri(bl, bbl, tl, (bl + bbl + tl) / 3.0f - c, col);        // sides
  tri(br, bbr, tr, (br + bbr + tr) / 3.0f - c, col);
  return *this;
}

// Each segment gets count - 1 bands, one between each pair of neighbouring points. Faces are
// turned away from `center`, so the profile has to bulge around it, and it must begin and end at
// radius 0 for the shape to be closed.
void MeshBuilder::lathe(const Vec3& center, const Vec2* profile, int count, int segments, uint32_t color) {
  segments = std::max(segments, 3);
  const Vec3 c = place(center);
  for (int s = 0; s < segments; ++s) {
    const float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
    const Vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
    for (int i = 0; i + 1 < count; ++i) {
      const Vec2 lo = profile[i], hi = profile[i + 1];
      const Vec3 p00 = place(center + d0 * lo.x + Vec3(0, lo.y, 0)), p01 = place(center + d1 * lo.x + Vec3(0, lo.y, 0));
      const Vec3 p10 = place(center + d0 * hi.x + Vec3(0, hi.y, 0)), p11 = place(center + d1 * hi.x + Vec3(0, hi.y, 0));
      const Vec3 mid = (p00 + p01 + p10 + p11) * 0.25f;
      quad(p00, p01, p11, p10, mid - c, color);
    }
  }
}

MeshBuilder& MeshBuilder::Cylinder(const Vec3& center, float radius, float height, const Vec4& color, int segments,
                                   float topRadius) {
  // A negative top radius, the default, means a straight cylinder; 0 has to stay usable for a
  // cone.
  if (topRadius < 0) topRadius = radius;
  const float h = height * 0.5f;
  // The three bands are the bottom cap, the wall and the top cap. For a cone the last band has no
  // area and disappears in tri().
  const Vec2 profile[] = {{0, -h}, {radius, -h}, {topRadius, h}, {0, h}};
  lathe(center, profile, 4, segments, Mesh::PackColor(color));
  return *this;
}

// A flat disc has no inside to point away from, so the transformed +y axis decides which side
// faces out. That takes the inverse of the transform, which must therefore exist.
MeshBuilder& MeshBuilder::Disc(const Vec3& center, float radius, const Vec4& color, int segments, bool twoSided) {
  segments = std::max(segments, 3);
  const uint32_t col = Mesh::PackColor(color);
  const Vec3 c = place(center);
  // The face's normal after the transform: the inverse transpose carries normals.
  const Vec3 up = glm::normalize(glm::transpose(glm::inverse(Mat3(transform_))) * Vec3(0, 1, 0));
  for (int s = 0; s < segments; ++s) {
    const float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
    const Vec3 p0 = place(center + Vec3(std::cos(a0), 0, std::sin(a0)) * radius);
    const Vec3 p1 = place(center + Vec3(std::cos(a1), 0, std::sin(a1)) * radius);
    tri(c, p0, p1, up, col);
    // The back gets vertices of its own, since a vertex holds one normal and the two sides need
    // opposite ones.
    if (twoSided) tri(c, p0, p1, -up, col);
  }
  return *this;
}

MeshBuilder& MeshBuilder::Sphere(const Vec3& center, float radius, const Vec4& color, int segments, int rings) {
  rings = std::max(rings, 2);
  profile_.clear();
  for (int i = 0; i <= rings; ++i) {
    // Latitude runs from -90 to 90 degrees, both included: 6 rings give 7 points, 30 degrees
    // apart.
    const float lat = -kPi / 2 + kPi * i / rings;
    profile_.push_back({radius * std::cos(lat), radius * std::sin(lat)});
  }
  // The cosine of a rounded quarter turn is not quite zero; an exact 0 makes the edges at the
  // poles collapse, so quad() sees them as such.
  profile_.front().x = profile_.back().x = 0;
  lathe(center, profile_.data(), static_cast<int>(profile_.size()), segments, Mesh::PackColor(color));
  return *this;
}

MeshBuilder& MeshBuilder::Capsule(const Vec3& center, float radius, float height, const Vec4& color, int segments,
                                  int capRings) {
  capRings = std::max(capRings, 1);
  // A height of 2 with radius 0.5 leaves 0.5 here. A height under twice the radius is clamped to 0
  // and gives a sphere, taller than asked for.
  const float half = std::max(height * 0.5f - radius, 0.0f);  // half the straight part
  profile_.clear();
  for (int i = 0; i <= capRings; ++i) {
    const float lat = -kPi / 2 + (kPi / 2) * i / capRings;
    profile_.push_back({radius * std::cos(lat), radius * std::sin(lat) - half});
  }
  // The equator is added a second time, higher by the straight part, so the band between the two
  // halves becomes the side wall. With no straight part that band is empty and dropped.
  for (int i = 0; i <= capRings; ++i) {
    const float lat = (kPi / 2) * i / capRings;
    profile_.push_back({radius * std::cos(lat), radius * std::sin(lat) + half});
  }
  profile_.front().x = profile_.back().x = 0;
  lathe(center, profile_.data(), static_cast<int>(profile_.size()), segments, Mesh::PackColor(color));
  return *this;
}

MeshBuilder& MeshBuilder::Append(const Mesh& mesh, const Mat4& m, const Vec4& tint) {
  // Points are multiplied from the right, so `m` acts on the mesh first and the builder's
  // transform after it.
  const Mat4 full = transform_ * m;
  // Under uneven scaling a normal turned like a position would no longer stand upright on its
  // face; the inverse transpose keeps it so.
  const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(full)));
  const bool mirrored = glm::determinant(Mat3(full)) < 0;
  // The appended indices count from 0 in their own mesh, so they are shifted past the vertices
  // already here.
  const uint32_t base = static_cast<uint32_t>(mesh_.vertices.size());
  for (const MeshVertex& v : mesh.vertices) {
    MeshVertex out;
    out.position = Vec3(full * Vec4(v.position, 1));
    const Vec3 n = normalMatrix * v.normal;
    // A normal of zero length cannot be normalised without dividing by zero, so the source normal
    // is kept as it is.
    out.normal = glm::length(n) > 0 ? glm::normalize(n) : v.normal;
    out.color = Mesh::PackColor(Mesh::UnpackColor(v.color) * tint);
    mesh_.vertices.push_back(out);
  }
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    // A mirroring transform turns faces inside out unless the winding turns with it.
    const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    mesh_.indices.insert(mesh_.indices.end(), {base + a, base + (mirrored ? c : b), base + (mirrored ? b : c)});
  }
  return *this;
}

Mesh MeshBuilder::Build() {
  Mesh out = std::move(mesh_);
  // A moved-from mesh has no dependable contents, so a fresh one is put in place for the next
  // build. The transform is not reset.
  mesh_ = Mesh{};
  out.RecalculateBounds();
  return out;
}

}  // namespace rr
