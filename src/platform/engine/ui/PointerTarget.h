#pragma once
// A widget that answers the pointer: buttons, sliders and scroll views. The toolkit gives a press to
// the topmost target under it and follows that press until its release.
#include "platform/engine/Math.h"
#include "platform/engine/ui/UiComponent.h"

namespace rr::ui {

class PointerTarget : public UiComponent {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  // Takes presses now: active, enabled and interactable.
  bool accepting() const { return interactable_ && isActiveAndEnabled(); }

  // Positions in window pixels.
  virtual void OnPointerDown(Vec2 position) = 0;
  virtual void OnPointerDrag(Vec2 position, Vec2 delta) = 0;
  // `over`: the release is still over this widget.
  virtual void OnPointerUp(Vec2 position, bool over) = 0;
  // The press went elsewhere (a drag handed on to the scroll view around it).
  virtual void OnPointerCancel() {}
  // Buttons hand a drag on to a scroll view around them; sliders and scroll views keep it.
  virtual bool keepsDrag() const { return true; }

  // Feedback drawn on the widget and everything in it.
  virtual Vec4 tint() const { return Vec4(1); }
  virtual float feedbackScale() const { return 1.f; }

 protected:
  bool interactable_ = true;
};

}  // namespace rr::ui
