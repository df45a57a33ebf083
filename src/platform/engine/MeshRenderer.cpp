/*
 * Keeps the enabled renderers in one static list, with each renderer remembering its own position.
 * That makes joining and leaving constant-time, but leaving changes the order, so the list's order
 * carries no meaning.
 */
#include "platform/engine/MeshRenderer.h"

#include "platform/engine/GameObject.h"

namespace rr {
namespace {
constexpr size_t kNotListed = static_cast<size_t>(-1);
std::vector<MeshRenderer*>& list() {
  static std::vector<MeshRenderer*> l;
  return l;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::active() { return list(); }

void MeshRenderer::OnEnable() {
  if (activeIndex_ != kNotListed) return;
  activeIndex_ = list().size();
  list().push_back(this);
}

void MeshRenderer::OnDisable() {
  if (activeIndex_ == kNotListed) return;
  auto& l = list();
  // The last renderer fills the gap. If this one is the last, it is written over itself, which is
  // why its own index is cleared at the end.
  MeshRenderer* last = l.back();
  l[activeIndex_] = last;
  last->activeIndex_ = activeIndex_;
  l.pop_back();
  activeIndex_ = kNotListed;
}

Bounds MeshRenderer::worldBounds() const {
  const Mesh* m = Mesh::Get(mesh);
  const Mat4& world = transform().localToWorld();
  // The fourth column of the matrix is the object's position.
  if (!m) return Bounds{Vec3(world[3]), Vec3(0)};
  return m->bounds().Transformed(world);
}

}  // namespace rr
