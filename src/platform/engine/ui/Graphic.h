#pragma once
// Something the toolkit draws in a widget's rect: an image or a text. A graphic that is a raycast
// target catches pointer presses over it (and so blocks what lies beneath).
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/UiDrawList.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiComponent.h"

namespace rr::ui {

// What a graphic needs to draw itself this layout.
struct DrawContext {
  Rect screen;       // its rect in window pixels
  Vec4 clip;         // min x, min y, max x, max y in window pixels
  float pxPerUnit;   // window pixels per reference unit at this widget (canvas scale times scales)
  Vec4 tint{1};      // a button's press feedback, multiplied into the colour
};

class Graphic : public UiComponent {
 public:
  Vec4 color() const { return color_; }
  void setColor(Vec4 c);
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on);

  virtual void Emit(const DrawContext& ctx, std::vector<UiQuad>& out) = 0;

 protected:
  Vec4 color_{1};
  bool raycastTarget_ = true;
};

}  // namespace rr::ui
