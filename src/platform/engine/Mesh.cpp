/*
 * Keeps the shared meshes in one list that only grows, a handle being an index into it, so a
 * handle stays valid for the whole launch. Add and Replace take a mesh by value, check it,
 * recompute its box and release spare room before storing it. Replace also raises the version, by
 * which a caller can tell that data it made from the mesh is out of date.
 */
#include "platform/engine/Mesh.h"

#include <algorithm>
#include <memory>

#include "platform/engine/Log.h"

namespace rr {
namespace {

struct Entry {
  // Held by pointer so that the address Get returns survives growth of the list; Replace moves new
  // contents into the same object.
  std::unique_ptr<Mesh> mesh;
  uint32_t version = 1;
};

std::vector<Entry>& meshes() {
  static std::vector<Entry> m;
  return m;
}

}  // namespace

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = Bounds{};
    return;
  }
  // Starts from a real vertex, not zero, so that a mesh away from the origin gets no box stretched
  // to reach it.
  Vec3 lo = vertices[0].position, hi = lo;
  for (const MeshVertex& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

bool Mesh::Valid() const {
  if (indices.size() % 3 != 0) return false;
  return std::all_of(indices.begin(), indices.end(), [&](uint32_t i) { return i < vertices.size(); });
}

uint32_t Mesh::PackColor(const Vec4& rgba) {
  // The added half makes the truncating casts round to nearest: 0.5 becomes 128, and 1 becomes
  // 255.5, cut to 255, so no channel spills into the next.
  const glm::vec4 c = glm::clamp(rgba, 0.0f, 1.0f) * 255.0f + 0.5f;
  return static_cast<uint32_t>(c.r) | (static_cast<uint32_t>(c.g) << 8) | (static_cast<uint32_t>(c.b) << 16) |
         (static_cast<uint32_t>(c.a) << 24);
}

Vec4 Mesh::UnpackColor(uint32_t p) {
  return Vec4(p & 0xff, (p >> 8) & 0xff, (p >> 16) & 0xff, (p >> 24) & 0xff) / 255.0f;
}

MeshId Mesh::Add(Mesh mesh) {
  if (!mesh.Valid()) {
    Log::Error("mesh refused: an index points past its " + std::to_string(mesh.vertices.size()) +
               " vertices, or the index count is not a multiple of three");
    return kNoMesh;
  }
  mesh.RecalculateBounds();
  mesh.trim();
  meshes().push_back({std::make_unique<Mesh>(std::move(mesh)), 1});
  return static_cast<MeshId>(meshes().size() - 1);
}

bool Mesh::Replace(MeshId id, Mesh mesh) {
  if (id < 0 || static_cast<size_t>(id) >= meshes().size()) {
    Log::Error("mesh " + std::to_string(id) + " does not exist; nothing replaced");
    return false;
  }
  if (!mesh.Valid()) {
    Log::Error("mesh " + std::to_string(id) + " kept: its replacement has indices past its vertices");
    return false;
  }
  mesh.RecalculateBounds();
  mesh.trim();
  Entry& e = meshes()[id];
  *e.mesh = std::move(mesh);
  ++e.version;
  return true;
}

const Mesh* Mesh::Get(MeshId id) {
  auto& m = meshes();
  return id >= 0 && static_cast<size_t>(id) < m.size() ? m[id].mesh.get() : nullptr;
}

uint32_t Mesh::Version(MeshId id) {
  auto& m = meshes();
  // Versions start at 1, so 0 marks an unknown handle.
  return id >= 0 && static_cast<size_t>(id) < m.size() ? m[id].version : 0;
}

int Mesh::count() { return static_cast<int>(meshes().size()); }

}  // namespace rr
