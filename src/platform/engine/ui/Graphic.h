#pragma once
// Something the toolkit draws in a widget's rect: an image or a text. A graphic that is a raycast
// target catches pointer presses over it (and so blocks what lies beneath).
//
// A change to what a graphic shows (its colour, a text's words, an image's fill) moves nothing
// else: the toolkit draws that graphic alone again, in its place in the draw list, where it was
// laid out last. Changes to where things are lay the tree out again.
#include <cstdint>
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

  // The toolkit's side: the layout that drew it last (0: none yet), its place among the graphics
  // that layout drew, and the round of redraws it waits in.
  struct Drawn {
    uint32_t drawnIn = 0;
    uint32_t slot = 0;
    uint32_t redrawAsked = 0;
  };
  Drawn& drawn() { return drawn_; }

 protected:
  // What it shows changed, not where it is.
  void changedLook();

  Vec4 color_{1};
  bool raycastTarget_ = true;

 private:
  Drawn drawn_;
};

}  // namespace rr::ui
