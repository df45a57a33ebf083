#include "social/OffScreen.h"

#include "platform/engine/Input.h"
#include "platform/engine/ui/RectTransform.h"

namespace game {

namespace {

// Where the pivot is now, in window pixels, counting moves made since the last layout.
rr::Vec2 pivotNow(rr::ui::RectTransform& rt) {
  return rt.screenPosition() + (rt.anchoredPosition() - rt.laidOutAnchoredPosition()) * rt.parentPixelsPerUnit();
}

}  // namespace

void MoveAboveScreen(rr::GameObject& object, const rr::GameObject* xFrom) {
  const int h = rr::Input::screenHeight();
  const float targetY = static_cast<float>(h + h / 10);
  auto* rt = object.GetComponent<rr::ui::RectTransform>();
  auto* fromRt = xFrom ? xFrom->GetComponent<rr::ui::RectTransform>() : nullptr;
  if (rt && rt->laidOut() && rt->parentPixelsPerUnit() > 0) {
    const rr::Vec2 now = pivotNow(*rt);
    rr::Vec2 target(now.x, targetY);
    if (fromRt && fromRt->laidOut()) target.x = pivotNow(*fromRt).x;
    rt->setAnchoredPosition(rt->anchoredPosition() + (target - now) / rt->parentPixelsPerUnit());
    return;
  }
  // Not laid out yet (or not a widget): the world position, as for any object.
  rr::Vec3 p = object.transform().position();
  if (xFrom) {
    const rr::Vec3 from = xFrom->transform().position();
    p.x = from.x;
    p.z = from.z;
  }
  p.y = targetY;
  object.transform().setPosition(p);
}

}  // namespace game
