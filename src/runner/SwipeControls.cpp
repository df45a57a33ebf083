#include "runner/SwipeControls.h"

#include <cmath>

#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "runner/Playermuving.h"

namespace game {

void SwipeControls::Start() {
  fInitialX = fInitialY = fFinalX = fFinalY = 0;
  inputX = inputY = 0;
  iTouchStateFlag = 0;
  sSwipeDirection = SwipeDirection::Null;
}

void SwipeControls::Update() {
  Playermuving* runner = Playermuving::player;
  if (!Playermuving::isplay || !runner || runner->transform().position().z <= 1 || Playermuving::speedmuving <= 10)
    return;

  // While the game stands still (the pause panel, the countdown back) a finger on the screen is not
  // a swipe, and none is kept for later.
  if (rr::Time::timeScale() == 0) {
    iTouchStateFlag = 0;
    sSwipeDirection = SwipeDirection::Null;
    return;
  }
  const rr::Vec3 pointer = rr::Input::mousePosition();
  const int height = rr::Input::screenHeight();
  // The top of the screen belongs to the pause button and the HUD; a press a button took is its own.
  if (pointer.y > 0 && pointer.y < height - height / 8) {
    if (iTouchStateFlag == 0 && rr::Input::GetMouseButtonDown(0) && !rr::Input::pressTakenByUi()) {
      fInitialX = pointer.x;
      fInitialY = pointer.y;
      iTouchStateFlag = 1;
      sSwipeDirection = SwipeDirection::Null;
    }
    if (iTouchStateFlag == 1) {
      fFinalX = pointer.x;
      fFinalY = pointer.y;
      sSwipeDirection = swipeDirection();
      // One swipe per touch: the rest of this touch is ignored.
      if (sSwipeDirection != SwipeDirection::Null) iTouchStateFlag = 0;
    }
  }
  // A finger lifted ends the touch wherever it is, so the next press starts a swipe of its own.
  if (rr::Input::GetMouseButtonUp(0)) iTouchStateFlag = 0;

  if (sSwipeDirection != SwipeDirection::Null) {
    const SwipeDirection recognised = sSwipeDirection;
    sSwipeDirection = SwipeDirection::Null;
    dispatch(recognised);
  }
}

SwipeControls::SwipeDirection SwipeControls::swipeDirection() {
  inputX = fFinalX - fInitialX;
  inputY = fFinalY - fInitialY;
  slope = inputY / inputX;  // ±infinity for a vertical swipe
  fDistance = std::sqrt(inputX * inputX + inputY * inputY);
  if (!(fDistance > rr::Input::screenWidth() / fSensitivity)) return SwipeDirection::Null;

  if ((inputX >= 0 && inputY > 0 && slope > 1) || (inputX <= 0 && inputY > 0 && slope < -1))
    return SwipeDirection::Jump;
  if (inputX > 0 && ((inputY >= 0 && slope >= 0 && slope < 1) || (inputY <= 0 && slope > -1 && slope <= 0)))
    return SwipeDirection::Right;
  if (inputX < 0 && ((inputY >= 0 && slope > -1 && slope <= 0) || (inputY <= 0 && slope >= 0 && slope < 1)))
    return SwipeDirection::Left;
  if ((inputX >= 0 && inputY < 0 && slope < -1) || (inputX <= 0 && inputY < 0 && slope > 1))
    return SwipeDirection::Duck;
  // An exact diagonal belongs to no direction.
  return SwipeDirection::Null;
}

// A swipe toward the right of the screen moves the runner toward +x, which is Muvingleft.
void SwipeControls::dispatch(SwipeDirection direction) {
  Playermuving* runner = Playermuving::player;
  if (!runner) return;
  switch (direction) {
    case SwipeDirection::Duck: runner->StartRoutine(runner->Muvingdow()); break;
    case SwipeDirection::Jump: runner->Jump(); break;
    case SwipeDirection::Right: runner->StartRoutine(runner->Muvingleft()); break;
    case SwipeDirection::Left: runner->StartRoutine(runner->Muvingright()); break;
    case SwipeDirection::Null: break;
  }
}

}  // namespace game
