/*
 * Turns a number into anchor positions for a fill rect and a handle rect, and pointer positions
 * back into that number. Changes to value, range and rounding go through set(), which clamps,
 * redraws and then tells the listeners if the value really changed. Direction is applied in two
 * mirrored places, updateVisuals() and setFromPointer(), which must agree or the handle would run
 * away from the pointer.
 */
#include "platform/engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace rr::ui {

Slider::Slider() = default;

bool Slider::refuse(const char* what, float v) const {
  if (std::isfinite(v)) return false;
  Log::Error("slider '" + gameObject().name() + "': " + what + " must be a number, kept the old one");
  return true;
}

float Slider::normalizedValue() const {
  // Avoids dividing by zero. A reversed range works too: min 10, max 0, value 4 gives (4 - 10) /
  // (0 - 10) = 0.6.
  if (max_ == min_) return 0.f;
  return std::clamp((value_ - min_) / (max_ - min_), 0.f, 1.f);
}

void Slider::setMinValue(float v) {
  if (refuse("the minimum", v)) return;
  min_ = v;
  set(value_, true);
  updateVisuals();
}

void Slider::setMaxValue(float v) {
  if (refuse("the maximum", v)) return;
  max_ = v;
  set(value_, true);
  updateVisuals();
}

void Slider::setValue(float v) {
  if (refuse("the value", v)) return;
  set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
  if (refuse("the value", v)) return;
  set(v, false);
}

void Slider::setNormalizedValue(float t) {
  if (refuse("the value", t)) return;
  set(min_ + (max_ - min_) * std::clamp(t, 0.f, 1.f), true);
}

void Slider::setWholeNumbers(bool on) {
  wholeNumbers_ = on;
  set(value_, true);
}

void Slider::setDirection(Direction d) {
  direction_ = d;
  updateVisuals();
}

void Slider::set(float v, bool notify) {
  // The minimum may be above the maximum, but std::clamp needs its bounds in order.
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  float c = std::clamp(v, lo, hi);
  // Rounding can leave the range, so it is clamped again to whole bounds: in 0.5 to 3.5, the value
  // 3.5 rounds to 4 and comes back to 3.
  if (wholeNumbers_) c = std::clamp(std::round(c), std::ceil(lo), std::floor(hi));
  const bool changed = c != value_;
  value_ = c;
  updateVisuals();
  if (changed && notify)
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i](value_);
}

void Slider::setFillRect(RectTransform* fill) {
  fill_ = fill;
  updateVisuals();
}

void Slider::setHandleRect(RectTransform* handle) {
  handle_ = handle;
  updateVisuals();
}

void Slider::AddListener(std::function<void(float)> onValueChanged) {
  if (onValueChanged) listeners_.push_back(std::move(onValueChanged));
}

void Slider::updateVisuals() {
  float t = normalizedValue();
  const bool vertical = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
  const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  const int axis = vertical ? 1 : 0;
  if (RectTransform* f = fill_.get()) {
    Vec2 lo(0), hi(1);
    // At t = 0.3 a reversed fill spans 0.7 to 1, growing from the far end.
    if (reversed) lo[axis] = 1.f - t;
    else hi[axis] = t;
    f->SetAnchors(lo, hi);
  }
  if (RectTransform* h = handle_.get()) {
    Vec2 lo(0), hi(1);
    lo[axis] = hi[axis] = reversed ? 1.f - t : t;
    h->SetAnchors(lo, hi);
  }
}

void Slider::setFromPointer(Vec2 position) {
  const RectTransform* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  const Rect& r = rt->screenRect();
  const bool vertical = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
  const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  const int axis = vertical ? 1 : 0;
  const float length = r.max[axis] - r.min[axis];
  if (length <= 0) return;
  // In a rect from 100 to 300, a pointer at 150 gives 0.25, or 0.75 reversed. Positions beyond the
  // ends are clamped by setNormalizedValue().
  float t = (position[axis] - r.min[axis]) / length;
  if (reversed) t = 1.f - t;
  setNormalizedValue(t);
}

void Slider::OnPointerDown(Vec2 position) { setFromPointer(position); }
void Slider::OnPointerDrag(Vec2 position, Vec2) { setFromPointer(position); }

}  // namespace rr::ui
