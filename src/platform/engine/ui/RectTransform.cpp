/*
 * Turns anchors, pivot, offset and size into a rectangle and remembers where the last layout put
 * it. Setters report a move only when a value differs. ComputeIn derives the rect from the
 * parent's without touching state, and StoreLayout keeps the results that screenPosition reads, so
 * these stay as they were until the next layout.
 */
#include "platform/engine/ui/RectTransform.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Panel.h"
#include "platform/engine/ui/PointerTarget.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/UiSystem.h"

namespace rr::ui {

RectTransform& RectTransform::Of(GameObject& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return object.AddComponent<RectTransform>();
}

namespace {
void set(RectTransform& rt, Vec2& field, Vec2 v) {
  if (field == v) return;
  field = v;
  UiSystem::MarkMoved(rt);
}
}  // namespace

void RectTransform::setAnchorMin(Vec2 v) { set(*this, anchorMin_, v); }
void RectTransform::setAnchorMax(Vec2 v) { set(*this, anchorMax_, v); }
void RectTransform::setPivot(Vec2 v) { set(*this, pivot_, v); }
void RectTransform::setAnchoredPosition(Vec2 v) { set(*this, anchoredPosition_, v); }
void RectTransform::setSizeDelta(Vec2 v) { set(*this, sizeDelta_, v); }
void RectTransform::setScale(Vec2 v) { set(*this, scale_, v); }

void RectTransform::Place(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  setAnchorMin(anchor);
  setAnchorMax(anchor);
  setPivot(pivot);
  setAnchoredPosition(position);
  setSizeDelta(size);
}

void RectTransform::Stretch(Vec2 offsetMin, Vec2 offsetMax) {
  setAnchorMin(Vec2(0));
  setAnchorMax(Vec2(1));
  // With the pivot at the centre, the offsets move the two edges independently.
  setPivot(Vec2(0.5f));
  setSizeDelta(offsetMax - offsetMin);
  setAnchoredPosition((offsetMin + offsetMax) * 0.5f);
}

void RectTransform::SetAnchors(Vec2 anchorMin, Vec2 anchorMax) {
  setAnchorMin(anchorMin);
  setAnchorMax(anchorMax);
}

// Anchors and sizeDelta give the size, then the pivot is placed in the anchor span and the box
// hung around it. Stretch with 10 and -30 on x gives sizeDelta -40 and position -10; in a parent
// from 0 to 100 the size is 60, the pivot lands at 40 and the rect runs from 10 to 70.
Rect RectTransform::ComputeIn(const Rect& parent) const {
  const Vec2 psize = parent.size();
  const Vec2 aMin = parent.min + anchorMin_ * psize;
  const Vec2 aMax = parent.min + anchorMax_ * psize;
  const Vec2 size = (aMax - aMin) + sizeDelta_;
  const Vec2 pivotAt = aMin + (aMax - aMin) * pivot_ + anchoredPosition_;
  Rect r;
  r.min = pivotAt - size * pivot_;
  r.max = r.min + size;
  return r;
}

Vec2 RectTransform::screenPosition() const {
  return screenRect_.min + screenRect_.size() * pivot_;
}

const RectTransform::Parts& RectTransform::parts() {
  // Component lookups are cached and repeated only when structureVersion has changed; widgets this
  // object lacks come back null or false.
  if (partsVersion_ != UiSystem::structureVersion()) {
    GameObject& o = gameObject();
    parts_.graphic = o.GetComponent<Graphic>();
    parts_.target = o.GetComponent<PointerTarget>();
    parts_.scroll = o.GetComponent<ScrollView>();
    parts_.panel = o.GetComponent<Panel>() != nullptr;
    parts_.canvas = o.GetComponent<Canvas>() != nullptr;
    partsVersion_ = UiSystem::structureVersion();
  }
  return parts_;
}

void RectTransform::StoreLayout(const Rect& canvasRect, const Rect& screenRect, float parentPxPerUnit) {
  canvasRect_ = canvasRect;
  screenRect_ = screenRect;
  parentPxPerUnit_ = parentPxPerUnit;
  // Kept so that ScrollView can add the moves made since this layout to the old rects.
  laidOutAnchored_ = anchoredPosition_;
  laidOut_ = true;
}

}  // namespace rr::ui
