/*
 * Turns one key press into work for others. Arrows and Space queue gestures through
 * PointerGestures, while Escape and Enter call functions registered beforehand through the
 * setters. Those functions and the warning flags live in one static that the setters and OnKeyDown
 * share.
 */
#include "platform/engine/KeyGestures.h"

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/PointerGestures.h"

namespace rr {
namespace {

struct Pressers {
  KeyGestures::ButtonPresser button;
  KeyGestures::FocusPresser focus;
  KeyGestures::FocusPresser back;
  bool warnedButton = false;
  bool warnedFocus = false;
};

Pressers& pressers() {
  static Pressers p;
  return p;
}

}  // namespace

// An empty function takes the presser away again, as OnKeyDown tests it before calling.
void KeyGestures::SetButtonPresser(ButtonPresser presser) { pressers().button = std::move(presser); }
void KeyGestures::SetFocusPresser(FocusPresser presser) { pressers().focus = std::move(presser); }
void KeyGestures::SetBackPresser(FocusPresser presser) { pressers().back = std::move(presser); }

bool KeyGestures::OnKeyDown(GameKey key) {
  Pressers& p = pressers();
  // A replay plays the recorded keys' effects; the keyboard must not add to them.
  if (Input::liveInputBlocked()) return false;
  switch (key) {
    case GameKey::Up: PointerGestures::QueueSwipe(SwipeDir::Up); return true;
    case GameKey::Down: PointerGestures::QueueSwipe(SwipeDir::Down); return true;
    case GameKey::Left: PointerGestures::QueueSwipe(SwipeDir::Left); return true;
    case GameKey::Right: PointerGestures::QueueSwipe(SwipeDir::Right); return true;
    case GameKey::Space: PointerGestures::QueueDoubleTap(); return true;
    case GameKey::Escape:
      // A registered back function has the last word: when it returns false, that is passed on and
      // the pause button is not tried.
      if (p.back) return p.back();
      if (!p.button) {
        // The flag is not reset, so repeated presses log this once per launch.
        if (!p.warnedButton) Log::Warning("Escape: no UI is there to press the pause button");
        p.warnedButton = true;
        return false;
      }
      return p.button(kPauseButton);
    case GameKey::Enter:
      if (!p.focus) {
        if (!p.warnedFocus) Log::Warning("Enter: no UI is there to press the focused button");
        p.warnedFocus = true;
        return false;
      }
      return p.focus();
  }
  return false;
}

}  // namespace rr
