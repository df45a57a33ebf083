#pragma once
// The desktop keyboard as a convenience: keys become the pointer gestures a phone player makes, so
// the game only ever reads the pointer. Arrows and WASD swipe, Space double-taps, Escape is the
// phone's back key (the game says what it does; else it presses the pause button) and Enter presses
// the focused button (through the UI toolkit, which registers how).
#include <functional>
#include <string_view>

namespace rr {

enum class GameKey { Up, Down, Left, Right, Space, Escape, Enter };

class KeyGestures {
 public:
  // The object name of the in-run pause button.
  static constexpr std::string_view kPauseButton = "BtnPause";

  // Presses the widget with this object name if it is shown; false when there is none to press.
  using ButtonPresser = std::function<bool(std::string_view objectName)>;
  // Presses the focused button; false when nothing has focus.
  using FocusPresser = std::function<bool()>;
  static void SetButtonPresser(ButtonPresser presser);
  static void SetFocusPresser(FocusPresser presser);
  // What Escape does, as a phone's back key: false when it had nothing to do.
  static void SetBackPresser(FocusPresser presser);

  // One key press (not a key repeat). Returns false when the key had nothing to do.
  static bool OnKeyDown(GameKey key);
};

}  // namespace rr
