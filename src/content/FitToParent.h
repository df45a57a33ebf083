#pragma once
// Scales a fixed-size box down, about its pivot, so that it fits inside its parent with a margin
// on every side: a card drawn for a portrait phone still shows whole in a landscape window. It
// never scales up, and reads the parent's rect from the last layout, so a resize takes one frame.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace content {

class FitToParent final : public rr::Component {
 public:
  explicit FitToParent(float margin) : margin_(margin) {}
  void LateUpdate() override;

  // The scale that fits `size` inside `room` less `margin` on each side: at most 1.
  static float FitScale(rr::Vec2 size, rr::Vec2 room, float margin);

 private:
  float margin_;
};

}  // namespace content
