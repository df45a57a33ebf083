/*
 * Turns gestures into runs of press, move and release events on Input's queue, in the order a
 * finger makes them. Nothing is kept here between calls.
 */
#include "platform/engine/PointerGestures.h"

#include "platform/engine/Input.h"

namespace rr {

namespace {
// A quarter of the screen is well past any swipe threshold and far from the screen's edges.
constexpr float kTravel = 0.25f;
constexpr int kMoves = 3;
}  // namespace

void PointerGestures::QueueSwipe(SwipeDir dir) {
  const float w = static_cast<float>(Input::screenWidth());
  const float h = static_cast<float>(Input::screenHeight());
  const float cx = w * 0.5f, cy = h * 0.5f;
  // Screen y grows upward, so Up adds to y and Down takes away from it.
  float dx = 0, dy = 0;
  switch (dir) {
    case SwipeDir::Up: dy = h * kTravel; break;
    case SwipeDir::Down: dy = -h * kTravel; break;
    case SwipeDir::Left: dx = -w * kTravel; break;
    case SwipeDir::Right: dx = w * kTravel; break;
  }
  Input::QueuePress(cx, cy);
  for (int i = 1; i <= kMoves; ++i) {
    const float t = static_cast<float>(i) / kMoves;
    // Merging is off so that the moves stay separate events: on a screen 400 wide, a swipe right
    // goes from x 200 through 233 and 267 to 300.
    Input::QueueMove(cx + dx * t, cy + dy * t, /*mergeWithLast=*/false);
  }
  Input::QueueRelease(cx + dx, cy + dy);
}

void PointerGestures::QueueTap(float x, float y) {
  Input::QueuePress(x, y);
  Input::QueueRelease(x, y);
}

void PointerGestures::QueueDoubleTap(float x, float y) {
  QueueTap(x, y);
  QueueTap(x, y);
}

void PointerGestures::QueueDoubleTap() {
  QueueDoubleTap(Input::screenWidth() * 0.5f, Input::screenHeight() * 0.5f);
}

// The match is exact, case included; `out` keeps its old value when the result is false.
bool PointerGestures::ParseSwipe(std::string_view word, SwipeDir& out) {
  if (word == "up") out = SwipeDir::Up;
  else if (word == "down") out = SwipeDir::Down;
  else if (word == "left") out = SwipeDir::Left;
  else if (word == "right") out = SwipeDir::Right;
  else return false;
  return true;
}

}  // namespace rr
