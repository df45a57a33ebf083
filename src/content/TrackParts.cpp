/*
 * Small helpers for assembling track pieces from colliders, meshes and colours. `AddFace` makes a
 * tagged child with its own collider, and `AddBox` and `AddLook` extend an object that already
 * exists.
 */
#include "content/TrackParts.h"

#include <string>

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshRenderer.h"

namespace content {

rr::Vec4 TrackColor(uint32_t rgb, float alpha) { return rr::Material::ColorFromRgb(rgb, alpha); }

rr::GameObject& AddFace(rr::GameObject& parent, std::string_view name, std::string_view tag, const rr::Vec3& center,
                        const rr::Vec3& size, bool trigger) {
  rr::GameObject& face = rr::GameObject::Create(name, &parent);
  face.setTag(tag);
  auto& box = face.AddComponent<rr::BoxCollider>();
  box.setCenter(center);
  box.setSize(size);
  box.setIsTrigger(trigger);
  return face;
}

// Adds a further collider to the same object, so it shares the face's tag; the trigger flag stays
// at its default.
void AddBox(rr::GameObject& face, const rr::Vec3& center, const rr::Vec3& size) {
  auto& box = face.AddComponent<rr::BoxCollider>();
  box.setCenter(center);
  box.setSize(size);
}

void AddLook(rr::GameObject& object, rr::MeshId mesh, bool castsShadow) {
  auto& r = object.AddComponent<rr::MeshRenderer>(mesh, rr::Material{});
  r.castsShadow = castsShadow;
}

// The caller owns the slot, which must start as `kNoMesh`. The first call builds and registers the
// mesh; later calls return the stored id without running `make`.
rr::MeshId SharedMesh(rr::MeshId& slot, rr::Mesh (*make)()) {
  if (slot == rr::kNoMesh) slot = rr::Mesh::Add(make());
  return slot;
}

}  // namespace content
