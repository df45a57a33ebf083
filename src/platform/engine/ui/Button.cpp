/*
 * Turns pointer events into clicks and runs the listeners, with clicking_ guarding the list while
 * it is being walked. Changes a listener makes to the list take effect after the walk, though a
 * removal also ends it early. OnPointerDown arms the press, and a release clicks only if nothing
 * has cleared it in between.
 */
#include "platform/engine/ui/Button.h"

#include "platform/engine/ui/UiSystem.h"

namespace rr::ui {
namespace {
std::function<void()>& clickFeedback() {
  static std::function<void()> feedback;
  return feedback;
}
}  // namespace

void Button::SetClickFeedback(std::function<void()> feedback) { clickFeedback() = std::move(feedback); }

void Button::AddListener(std::function<void()> onClick) {
  if (!onClick) return;
  if (clicking_) pending_.push_back(std::move(onClick));
  else listeners_.push_back(std::move(onClick));
}

void Button::RemoveAllListeners() {
  if (clicking_) {
    // The click in progress stops here; none of them runs again.
    pending_.clear();
    // Clearing listeners_ here would destroy the function that is running, so Click does it after
    // its loop.
    removeAfterClick_ = true;
    return;
  }
  listeners_.clear();
  pending_.clear();
}

void Button::Click() {
  if (clicking_) return;  // a listener that clicks its own button does not recurse
  clicking_ = true;
  ++clicks_;
  if (const auto& feedback = clickFeedback()) feedback();
  for (size_t i = 0; i < listeners_.size() && !removeAfterClick_; ++i) listeners_[i]();
  clicking_ = false;
  if (removeAfterClick_) {
    // Only listeners_ is cleared: a listener added after the removal, in the same click, waits in
    // pending_ and joins below.
    listeners_.clear();
    removeAfterClick_ = false;
  }
  for (auto& l : pending_) listeners_.push_back(std::move(l));
  pending_.clear();
}

void Button::OnPointerDown(Vec2) {
  pressed_ = true;
  UiSystem::MarkDirty();
}

void Button::OnPointerUp(Vec2, bool over) {
  const bool wasPressed = pressed_;
  pressed_ = false;
  UiSystem::MarkDirty();
  if (wasPressed && over && accepting()) Click();
}

void Button::OnPointerCancel() {
  pressed_ = false;
  UiSystem::MarkDirty();
}

void Button::OnDisable() {
  // Without this a button hidden while held would still look pressed when shown again.
  pressed_ = false;
  PointerTarget::OnDisable();
}

Vec4 Button::tint() const {
  if (!interactable_) return Vec4(0.75f, 0.75f, 0.75f, 0.5f);
  if (pressed_) return Vec4(0.78f, 0.78f, 0.78f, 1.f);
  return Vec4(1.f);
}

float Button::feedbackScale() const { return pressed_ ? kPressedScale : 1.f; }

}  // namespace rr::ui
