/*
 * Each LateUpdate measures the box's own size against its parent's rect and gives the box one
 * uniform scale.
 */
#include "content/FitToParent.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace content {

float FitToParent::FitScale(rr::Vec2 size, rr::Vec2 room, float margin) {
  if (size.x <= 0 || size.y <= 0) return 1;
  // At least 1 on each axis, so a parent narrower than its two margins still gives a positive
  // scale.
  const rr::Vec2 usable = glm::max(room - rr::Vec2(2 * margin), rr::Vec2(1));
  // The tighter axis wins: 900 x 1300 in 1920 x 1080 with margin 40 gives min(1, 2.04, 0.77) =
  // 0.77.
  return std::min({1.f, usable.x / size.x, usable.y / size.y});
}

void FitToParent::LateUpdate() {
  rr::Transform* parent = gameObject().transform().parent();
  if (!parent) return;
  auto* box = gameObject().GetComponent<rr::ui::RectTransform>();
  auto* room = parent->gameObject().GetComponent<rr::ui::RectTransform>();
  if (!box || !room || !room->laidOut()) return;
  const float s = FitScale(box->sizeDelta(), room->canvasRect().size(), margin_);
  // Only a change marks the layout: a steady window costs nothing.
  if (box->scale() != rr::Vec2(s)) box->setScale(rr::Vec2(s));
}

}  // namespace content
