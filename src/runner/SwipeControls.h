#pragma once
// Turns one swipe per touch into a runner action: up jumps, down rolls, sideways changes lane.
// A swipe counts while the finger is still down, in the first frame it has travelled far enough.
#include "platform/engine/Component.h"

namespace game {

class SwipeControls : public rr::Component {
 public:
  enum class SwipeDirection : int { Null = 0, Duck = 1, Jump = 2, Right = 3, Left = 4 };

  SwipeDirection sSwipeDirection = SwipeDirection::Null;

  void Start() override;
  void Update() override;
  // The direction of the vector from the press to the pointer now.
  SwipeDirection swipeDirection();

 private:
  void dispatch(SwipeDirection direction);

  float fSensitivity = 15;
  float fInitialX = 0, fInitialY = 0;
  float fFinalX = 0, fFinalY = 0;
  float inputX = 0, inputY = 0;
  float slope = 0;
  float fDistance = 0;
  int iTouchStateFlag = 0;  // 0 idle, 1 pressed and not yet recognised
};

}  // namespace game
