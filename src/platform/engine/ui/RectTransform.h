#pragma once
// Where a widget sits inside its parent's rectangle: anchors (fractions of the parent), a pivot
// (fraction of its own size), the pivot's offset from the anchors and the size beyond the anchors,
// in units of the 1080×1920 reference canvas. After each layout it also knows where it landed, in
// canvas units and in window pixels (origin bottom left).
#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/engine/ui/UiComponent.h"

namespace rr {
class GameObject;
}

namespace rr::ui {

class Graphic;
class PointerTarget;
class ScrollView;

struct Rect {
  Vec2 min{0};
  Vec2 max{0};
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool empty() const { return max.x <= min.x || max.y <= min.y; }
};

class RectTransform : public UiComponent {
 public:
  // The object's rect transform, added if it has none.
  static RectTransform& Of(GameObject& object);

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec2 scale() const { return scale_; }
  void setAnchorMin(Vec2 v);
  void setAnchorMax(Vec2 v);
  void setPivot(Vec2 v);
  void setAnchoredPosition(Vec2 v);
  void setSizeDelta(Vec2 v);
  void setScale(Vec2 v);

  // A box of `size` whose pivot sits at `position` from a single anchor point of the parent.
  void Place(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size);
  // Anchored to the parent's whole rect, inset by `offsetMin` (left, bottom) and grown by
  // `offsetMax` (right, top; negative insets).
  void Stretch(Vec2 offsetMin = Vec2(0), Vec2 offsetMax = Vec2(0));
  // Anchored to a span of the parent: anchors from `anchorMin` to `anchorMax`, pivot and offsets.
  void SetAnchors(Vec2 anchorMin, Vec2 anchorMax);

  // The rect inside a parent rect, before any scale (pure: the layout's rule).
  Rect ComputeIn(const Rect& parent) const;

  // From the last layout.
  const Rect& canvasRect() const { return canvasRect_; }  // reference-canvas units
  const Rect& screenRect() const { return screenRect_; }  // window pixels
  // The pivot's place in window pixels.
  Vec2 screenPosition() const;
  // Window pixels per unit of anchoredPosition (the parent's space).
  float parentPixelsPerUnit() const { return parentPxPerUnit_; }
  bool laidOut() const { return laidOut_; }
  // The anchored position the last layout used (moves since then are not in the rects yet).
  Vec2 laidOutAnchoredPosition() const { return laidOutAnchored_; }

  // The toolkit's side: the widgets on this object, found again when the tree changes.
  struct Parts {
    Graphic* graphic = nullptr;
    PointerTarget* target = nullptr;
    ScrollView* scroll = nullptr;
    bool panel = false;
    bool canvas = false;
  };
  const Parts& parts();
  void StoreLayout(const Rect& canvasRect, const Rect& screenRect, float parentPxPerUnit);

  // The toolkit's side: which layout reached this widget last (0: none yet), its place in that
  // layout's list of widgets reached, and the round of moves it waits in.
  struct Visit {
    uint32_t layout = 0;
    uint32_t slot = 0;
    uint32_t moveAsked = 0;
  };
  Visit& visit() { return visit_; }

 private:
  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 anchoredPosition_{0};
  Vec2 sizeDelta_{100};
  Vec2 scale_{1};
  Rect canvasRect_;
  Rect screenRect_;
  float parentPxPerUnit_ = 1;
  Vec2 laidOutAnchored_{0};
  bool laidOut_ = false;
  Parts parts_;
  uint32_t partsVersion_ = 0;
  Visit visit_;
};

}  // namespace rr::ui
