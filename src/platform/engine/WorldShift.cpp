#include "platform/engine/WorldShift.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace rr {

namespace {

// A UI tree is laid out on the screen, not in the world: its root stays where it is.
bool onScreen(const GameObject& o) {
  return o.GetComponent<ui::Canvas>() != nullptr || o.GetComponent<ui::RectTransform>() != nullptr;
}

}  // namespace

size_t WorldShift::MoveAll(const Vec3& by) {
  size_t moved = 0;
  for (GameObject* o : GameObject::All()) {
    if (!o || o->destroyPending() || o->transform().parent() != nullptr || onScreen(*o)) continue;
    Transform& t = o->transform();
    t.setLocalPosition(t.localPosition() + by);
    ++moved;
  }
  return moved;
}

}  // namespace rr
