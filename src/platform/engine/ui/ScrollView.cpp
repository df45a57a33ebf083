/*
 * Moves a content rect along one axis of a viewport by drag, wheel, glide or snap. Pointer calls
 * gather the drag distance and Update turns it into a speed; on release that speed feeds either
 * the glide or the choice of a snap entry, which Update then eases to. Moves made here go through
 * moveTo, which clamps to bounds. The rects come from the last layout, so positions are corrected
 * by how far the content has moved since.
 */
#include "platform/engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/UiSystem.h"

namespace rr::ui {
namespace {
constexpr float kSnapSharpness = 12.f;   // 1/s: how fast a snap closes the gap
constexpr float kSnapSettle = 0.5f;      // units: close enough to call it settled
constexpr float kFlickSpeed = 400.f;     // units/s: a release this fast moves on at least one entry
constexpr float kStopSpeed = 2.f;        // units/s: slower than this the glide stops
}  // namespace

void ScrollView::setContent(RectTransform* content) {
  content_ = content;
  velocity_ = 0;
  snapping_ = false;
  UiSystem::MarkDirty();
}

void ScrollView::setDecelerationRate(float r) {
  if (!std::isfinite(r)) return;
  deceleration_ = std::clamp(r, 0.f, 0.999f);
}

void ScrollView::AddSnapListener(std::function<void(int)> onSnapped) {
  if (onSnapped) snapListeners_.push_back(std::move(onSnapped));
}

float ScrollView::position() const { return content_ ? content_->anchoredPosition()[axis()] : 0.f; }

void ScrollView::entryOffsets(std::vector<float>& out) const {
  out.clear();
  RectTransform* content = content_.get();
  const RectTransform* view = gameObject().GetComponent<RectTransform>();
  if (!content || !view) return;
  if (!content->laidOut() || !view->laidOut()) UiSystem::Layout();
  const int a = axis();
  const float ppu = content->parentPixelsPerUnit() > 0 ? content->parentPixelsPerUnit() : 1.f;
  // The rects still show the last layout, so the move since then is added: an entry laid out 100
  // from the centre with the content at 0 is at 150 once the content stands at 50.
  const float shift = content->anchoredPosition()[a] - content->laidOutAnchoredPosition()[a];
  const float viewCentre = view->screenRect().center()[a];
  for (Transform* child : content->transform().children()) {
    GameObject& o = child->gameObject();
    // Skipped children take no index, so an entry's index can differ from its child index.
    if (!o.activeInHierarchy()) continue;
    const RectTransform* entry = o.GetComponent<RectTransform>();
    if (!entry) continue;
    out.push_back((entry->screenRect().center()[a] - viewCentre) / ppu + shift);
  }
}

void ScrollView::bounds(float& lo, float& hi) const {
  const float p = position();
  lo = hi = p;
  RectTransform* content = content_.get();
  const RectTransform* view = gameObject().GetComponent<RectTransform>();
  if (!content || !view) return;
  if (snap_) {
    entryOffsets(offsets_);
    if (offsets_.empty()) return;
    const auto [mn, mx] = std::minmax_element(offsets_.begin(), offsets_.end());
    // With offsets -100, 0 and 200 at position 0 the range is -200 to 100: its ends centre the
    // last and the first entry.
    lo = p - *mx;
    hi = p - *mn;
    return;
  }
  if (!content->laidOut() || !view->laidOut()) UiSystem::Layout();
  const int a = axis();
  const float ppu = content->parentPixelsPerUnit() > 0 ? content->parentPixelsPerUnit() : 1.f;
  const float shift = p - content->laidOutAnchoredPosition()[a];
  const float cLo = (content->screenRect().min[a] - view->screenRect().min[a]) / ppu + shift;
  const float cHi = (content->screenRect().max[a] - view->screenRect().min[a]) / ppu + shift;
  const float vLen = view->screenRect().size()[a] / ppu;
  // cLo and cHi are measured from the viewport's lower edge. At position 0, content from 0 to 1000
  // in a viewport of 400 may move from -600 to 0, so neither end is pulled inside the viewport.
  if (cHi - cLo >= vLen) {
    lo = p + vLen - cHi;
    hi = p - cLo;
  } else {
    // A short list rests at its start: the left edge, or the top.
    lo = hi = horizontal_ ? p - cLo : p + vLen - cHi;
  }
}

void ScrollView::moveTo(float p) {
  RectTransform* content = content_.get();
  if (!content) return;
  float lo, hi;
  bounds(lo, hi);
  const float c = std::clamp(p, lo, hi);
  // Running into an end of the range drops the speed, so a glide stops there.
  if (c != p) velocity_ = 0;
  Vec2 ap = content->anchoredPosition();
  ap[axis()] = c;
  content->setAnchoredPosition(ap);
}

int ScrollView::entryCount() const {
  entryOffsets(offsets_);
  return static_cast<int>(offsets_.size());
}

int ScrollView::currentEntry() const {
  entryOffsets(offsets_);
  int best = -1;
  for (size_t i = 0; i < offsets_.size(); ++i)
    if (best < 0 || std::fabs(offsets_[i]) < std::fabs(offsets_[best])) best = static_cast<int>(i);
  return best;
}

bool ScrollView::SnapTo(int index, bool immediately) {
  entryOffsets(offsets_);
  if (index < 0 || static_cast<size_t>(index) >= offsets_.size()) {
    Log::Error("scroll view '" + gameObject().name() + "': no entry " + std::to_string(index) + " (it has " +
               std::to_string(offsets_.size()) + ")");
    return false;
  }
  snapIndex_ = index;
  // Moving the content by minus the offset centres the entry: one at offset 200 with the content
  // at 0 needs position -200.
  snapTarget_ = position() - offsets_[index];
  velocity_ = 0;
  if (immediately) {
    snapping_ = false;
    moveTo(snapTarget_);
    for (size_t i = 0; i < snapListeners_.size(); ++i) snapListeners_[i](index);
  } else {
    snapping_ = true;
  }
  return true;
}

void ScrollView::OnWheel(float notches) {
  if (notches == 0 || dragging_ || !content_) return;
  if (snap_) {
    // A notch away from the player goes back one entry, towards the player on one.
    const int from = snapping_ ? snapIndex_ : currentEntry();
    const int to = std::clamp(from + (notches > 0 ? -1 : 1), 0, std::max(0, entryCount() - 1));
    if (from >= 0 && to != from) SnapTo(to);
    return;
  }
  velocity_ = 0;
  // The start of a list lies at its top (a vertical one) or its left: back towards it moves the
  // content down or right.
  const float step = notches * kWheelStep;
  moveTo(position() + (horizontal_ ? step : -step));
}

void ScrollView::OnPointerDown(Vec2) {
  pressEntry_ = snap_ ? currentEntry() : -1;
  dragging_ = true;
  snapping_ = false;
  velocity_ = 0;
  dragThisFrame_ = 0;
}

void ScrollView::OnPointerDrag(Vec2, Vec2 delta) {
  RectTransform* content = content_.get();
  if (!content) return;
  const float ppu = content->parentPixelsPerUnit() > 0 ? content->parentPixelsPerUnit() : 1.f;
  const float d = delta[axis()] / ppu;
  const float before = position();
  moveTo(before + d);
  // Counts the distance really moved after clamping, so dragging against an end builds no speed.
  dragThisFrame_ += position() - before;
}

void ScrollView::OnPointerUp(Vec2, bool) {
  dragging_ = false;
  if (!snap_ || !content_) return;
  entryOffsets(offsets_);
  if (offsets_.empty()) return;
  int best = 0;
  for (size_t i = 1; i < offsets_.size(); ++i)
    if (std::fabs(offsets_[i]) < std::fabs(offsets_[best])) best = static_cast<int>(i);
  // A quick flick that did not leave the entry it began on moves on by one, the way it was thrown:
  // to the nearest entry on the far side, which the throw brings toward the centre.
  if (best == pressEntry_ && std::fabs(velocity_) >= kFlickSpeed) {
    // At velocity 500 only entries with negative offsets qualify, as the content's motion carries
    // those toward the centre; with none on that side next stays -1 and the nearest entry is kept.
    int next = -1;
    for (size_t i = 0; i < offsets_.size(); ++i)
      if (static_cast<int>(i) != best && offsets_[i] * velocity_ < 0 &&
          (next < 0 || std::fabs(offsets_[i]) < std::fabs(offsets_[next])))
        next = static_cast<int>(i);
    if (next >= 0) best = next;
  }
  SnapTo(best);
}

void ScrollView::OnPointerCancel() { dragging_ = false; }

void ScrollView::OnDisable() {
  dragging_ = false;
  velocity_ = 0;
  PointerTarget::OnDisable();
}

void ScrollView::Update() {
  const float dt = Time::unscaledDeltaTime();
  if (dt <= 0 || !content_) return;
  if (dragging_) {
    // Blends the frame's drag speed into velocity_, a fifth of the way at dt 0.01 and fully from
    // 0.05 up. A pointer held still feeds in zeros, so the speed dies away before the release.
    const float k = std::min(1.f, dt * 20.f);
    velocity_ += (dragThisFrame_ / dt - velocity_) * k;
    dragThisFrame_ = 0;
    return;
  }
  if (snapping_) {
    const float p = position();
    const float gap = snapTarget_ - p;
    if (std::fabs(gap) <= kSnapSettle) {
      // Cleared before the listeners run, so a SnapTo called by one of them starts a glide that is
      // not cancelled here.
      snapping_ = false;
      moveTo(snapTarget_);
      for (size_t i = 0; i < snapListeners_.size(); ++i) snapListeners_[i](snapIndex_);
    } else {
      // The exponential closes the same share of the gap in equal time at different frame rates:
      // about 18% in 1/60 s.
      moveTo(p + gap * (1.f - std::exp(-kSnapSharpness * dt)));
    }
    return;
  }
  if (velocity_ == 0) return;
  if (!inertia_) {
    velocity_ = 0;
    return;
  }
  // The rate is per second, so at 0.135 a speed of 1000 falls to about 367 after half a second,
  // however many frames that takes.
  velocity_ *= std::pow(deceleration_, dt);
  if (std::fabs(velocity_) < kStopSpeed) {
    velocity_ = 0;
    return;
  }
  moveTo(position() + velocity_ * dt);
}

}  // namespace rr::ui
