/*
 * Holds a canvas's settings and works out its scale for a window. The setters here mark the UI
 * dirty only when a value is accepted and differs from the old one. Enabling adds the canvas to
 * UiSystem, and disabling takes it out.
 */
#include "platform/engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ui/UiSystem.h"

namespace rr::ui {

void Canvas::setReferenceResolution(Vec2 r) {
  // The negated test refuses NaN too, as NaN fails every comparison; ScaleFor divides by both
  // numbers.
  if (!(r.x > 0 && r.y > 0) || r == reference_) return;
  reference_ = r;
  UiSystem::MarkDirty();
}

void Canvas::setMatchWidthOrHeight(float m) {
  const float clamped = m < 0 ? 0 : (m > 1 ? 1 : m);
  if (!std::isfinite(m) || clamped == match_) return;
  match_ = clamped;
  UiSystem::MarkDirty();
}

void Canvas::setSortingOrder(int order) {
  if (order == sortingOrder_) return;
  sortingOrder_ = order;
  UiSystem::MarkDirty();
}

void Canvas::setReserved(float top, float bottom) {
  if (!std::isfinite(top) || !std::isfinite(bottom)) return;
  top = top > 0 ? top : 0;
  bottom = bottom > 0 ? bottom : 0;
  if (top == reservedTop_ && bottom == reservedBottom_) return;
  reservedTop_ = top;
  reservedBottom_ = bottom;
  UiSystem::MarkDirty();
}

float Canvas::ScaleFor(int width, int height) const {
  // A size of 0 counts as 1, which keeps the logarithm finite. A 2160×1920 window gives w = 1 and
  // h = 0: Expand takes the smaller, scale 1, while Blend at 0.5 gives 2^0.5, about 1.41.
  const float w = std::log2(static_cast<float>(width > 0 ? width : 1) / reference_.x);
  const float h = std::log2(static_cast<float>(height > 0 ? height : 1) / reference_.y);
  if (screenMatch_ == ScreenMatch::Expand) return std::exp2(std::min(w, h));
  return std::exp2(w + (h - w) * match_);
}

Vec2 Canvas::SizeFor(int width, int height) const {
  const float s = ScaleFor(width, height);
  return Vec2(static_cast<float>(width) / s, static_cast<float>(height) / s);
}

void Canvas::OnEnable() {
  UiComponent::OnEnable();
  shownOrder_ = UiSystem::AddCanvas(*this);
}

void Canvas::OnDisable() {
  UiComponent::OnDisable();
  UiSystem::RemoveCanvas(*this);
}

}  // namespace rr::ui
