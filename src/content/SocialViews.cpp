/*
 * Three components that adjust social widgets every frame from state that others set: an
 * animator's flags, a list's children, or whether the main menu is active. None of them is told
 * about a change; they compare the wanted state with the current one and write only a difference.
 */
#include "content/SocialViews.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "runner/Playermuving.h"

namespace content {

void SocialNoticeView::Update() {
  if (!card) return;
  const bool on = animator && animator->enabled();
  const bool leaving = on && animator->GetBool("open");
  // Real time: the notices also play while the game is paused.
  const float step = rr::Time::unscaledDeltaTime() / 0.3f;
  shown_ = on && !leaving ? std::min(1.f, shown_ + step) : std::max(0.f, shown_ - step);
  // A disabled animator drops the progress at once, so the next notice starts from above the
  // screen again.
  if (!on) shown_ = 0;
  // Still visible at progress 0 while arriving, but hidden at 0 when leaving, even if the animator
  // stays enabled.
  const bool visible = on && (shown_ > 0 || !leaving);
  if (card->activeSelf() != visible) card->SetActive(visible);
  if (!visible) return;
  auto& rt = rr::ui::RectTransform::Of(*card);
  // Slows down towards the end: halfway, 0.5 gives 0.75, so a card going from 260 to -260 is
  // already at -130.
  const float eased = 1 - (1 - shown_) * (1 - shown_);
  const rr::Vec2 at(rt.anchoredPosition().x, hiddenY + (restY - hiddenY) * eased);
  if (at != rt.anchoredPosition()) rt.setAnchoredPosition(at);
}

void SocialListLayout::LateUpdate() {
  auto* list = gameObject().GetComponent<rr::ui::RectTransform>();
  if (!list) return;
  float y = 0;
  for (rr::Transform* child : gameObject().transform().children()) {
    rr::GameObject& row = child->gameObject();
    // Rows awaiting destruction are still children, and would leave a gap.
    if (!row.activeSelf() || row.destroyPending()) continue;
    auto& rt = rr::ui::RectTransform::Of(row);
    if (rt.anchorMin() != rr::Vec2(0.5f, 1) || rt.anchorMax() != rr::Vec2(0.5f, 1)) {
      rt.SetAnchors(rr::Vec2(0.5f, 1), rr::Vec2(0.5f, 1));
      rt.setPivot(rr::Vec2(0.5f, 1));
    }
    const rr::Vec2 at(0, -y);
    if (rt.anchoredPosition() != at) rt.setAnchoredPosition(at);
    y += rowHeight * rt.scale().y + gap;
  }
  // With the defaults a row takes 162: six need 972 and keep a minimum of 1120, seven need 1134
  // and can scroll.
  const float height = std::max(minHeight, y);
  if (list->sizeDelta().y != height) list->setSizeDelta({list->sizeDelta().x, height});
}

void SocialMenuGroup::Update() {
  if (!group) return;
  // The counter starts at 0, so the first frame searches; after a miss, the scan over all objects
  // repeats every 30 frames.
  if (!menu_ && --lookAgainIn_ <= 0) {
    // Hidden objects too: the menu is hidden while the loading bar fills.
    for (rr::GameObject* o : rr::GameObject::All())
      if (o->name() == menuName && !o->destroyPending()) {
        menu_ = o;
        break;
      }
    lookAgainIn_ = 30;
  }
  const bool show = menu_ ? menu_->activeInHierarchy() : !game::Playermuving::isplay;
  if (group->activeSelf() != show) group->SetActive(show);
}

}  // namespace content
