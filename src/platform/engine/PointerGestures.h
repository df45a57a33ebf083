#pragma once
// Gestures made of pointer events, for the script and the desktop keys: a swipe is a press at the
// centre of the screen, three moves that travel a quarter of the screen, and a release, one event a
// frame, so that a swipe detector sees exactly one swipe.
#include <string_view>

namespace rr {

enum class SwipeDir { Up, Down, Left, Right };

class PointerGestures {
 public:
  static void QueueSwipe(SwipeDir dir);
  static void QueueTap(float x, float y);
  static void QueueDoubleTap(float x, float y);
  static void QueueDoubleTap();  // at the centre of the screen
  // "up", "down", "left", "right"; false for anything else.
  static bool ParseSwipe(std::string_view word, SwipeDir& out);
};

}  // namespace rr
