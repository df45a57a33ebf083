/*
 * Setters ignore unchanged values; a new colour asks for a redraw of this graphic alone, while a
 * raycast change calls MarkDirty.
 */
#include "platform/engine/ui/Graphic.h"

#include "platform/engine/ui/UiSystem.h"

namespace rr::ui {

void Graphic::setColor(Vec4 c) {
  if (c == color_) return;
  color_ = c;
  changedLook();
}

void Graphic::setRaycastTarget(bool on) {
  if (on == raycastTarget_) return;
  raycastTarget_ = on;
  UiSystem::MarkDirty();
}

void Graphic::changedLook() { UiSystem::MarkRedraw(*this); }

}  // namespace rr::ui
