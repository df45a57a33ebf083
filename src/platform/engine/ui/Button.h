#pragma once
// A button: a press over it shows the press feedback (darker and slightly smaller), and a release
// still over it clicks it. A button that is not interactable is drawn faded and ignores the pointer.
#include <functional>
#include <vector>

#include "platform/engine/ui/PointerTarget.h"

namespace rr::ui {

class Button : public PointerTarget {
 public:
  // Listeners run in the order they were added. One added while the button is clicking runs from the
  // next click on.
  void AddListener(std::function<void()> onClick);
  void RemoveAllListeners();
  size_t listenerCount() const { return listeners_.size() + pending_.size(); }

  // Runs the listeners (a press by name from a script, or a release over the button), after the
  // feedback that every click gives.
  void Click();
  // What every button's click does first, whichever button it is (the game plays its click sound);
  // none by default.
  static void SetClickFeedback(std::function<void()> feedback);
  bool pressed() const { return pressed_; }
  uint64_t clicks() const { return clicks_; }

  void OnPointerDown(Vec2 position) override;
  void OnPointerDrag(Vec2, Vec2) override {}
  void OnPointerUp(Vec2 position, bool over) override;
  void OnPointerCancel() override;
  bool keepsDrag() const override { return false; }
  Vec4 tint() const override;
  float feedbackScale() const override;
  void OnDisable() override;

  static constexpr float kPressedScale = 0.94f;

 private:
  std::vector<std::function<void()>> listeners_;
  std::vector<std::function<void()>> pending_;
  bool clicking_ = false;
  bool removeAfterClick_ = false;
  bool pressed_ = false;
  uint64_t clicks_ = 0;
};

}  // namespace rr::ui
