/*
 * Changes whether a widget takes presses, marking the UI dirty on a change.
 */
#include "platform/engine/ui/PointerTarget.h"

#include "platform/engine/ui/UiSystem.h"

namespace rr::ui {

void PointerTarget::setInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  UiSystem::MarkDirty();
}

}  // namespace rr::ui
