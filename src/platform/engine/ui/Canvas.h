#pragma once
// The root of a UI tree: a reference canvas of 1080×1920 units scaled to the window: a 9:16 window
// shows the reference canvas exactly, and other shapes show it whole with room to spare (or, by
// choice, blend matching the width and the height; see ScreenMatch).
#include "platform/engine/Math.h"
#include "platform/engine/ui/UiComponent.h"

namespace rr::ui {

class Canvas : public UiComponent {
 public:
  static constexpr float kReferenceWidth = 1080.f;
  static constexpr float kReferenceHeight = 1920.f;

  Vec2 referenceResolution() const { return reference_; }
  void setReferenceResolution(Vec2 r);
  float matchWidthOrHeight() const { return match_; }
  void setMatchWidthOrHeight(float m);
  // Expand (the default) scales the reference canvas to fit inside the window, whatever its shape
  // or orientation, so a screen laid out in the reference's 1080×1920 units is never cut off; the
  // window's extra room goes to the edges. Blend scales by matchWidthOrHeight, which crops a
  // window much wider or taller than 9:16.
  enum class ScreenMatch { Expand, Blend };
  ScreenMatch screenMatch() const { return screenMatch_; }
  void setScreenMatch(ScreenMatch m) { screenMatch_ = m; }
  // Later canvases draw over earlier ones; equal orders keep the order they were shown in.
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order);

  // A band this canvas keeps for itself at the window's top and bottom, in its own units (a top
  // banner keeps its height). While it is shown, every other canvas lays out in what is left, as a
  // phone's notch leaves a safe area: nothing of theirs can be drawn under the band.
  float reservedTop() const { return reservedTop_; }
  float reservedBottom() const { return reservedBottom_; }
  void setReserved(float top, float bottom);

  // Window pixels per canvas unit for a window of this size.

  float ScaleFor(int width, int height) const;
  // The canvas in units for a window of this size.
  Vec2 SizeFor(int width, int height) const;

  void OnEnable() override;
  void OnDisable() override;

  uint64_t shownOrder() const { return shownOrder_; }

 private:
  Vec2 reference_{kReferenceWidth, kReferenceHeight};
  float match_ = 0.5f;
  ScreenMatch screenMatch_ = ScreenMatch::Expand;
  int sortingOrder_ = 0;
  float reservedTop_ = 0;
  float reservedBottom_ = 0;
  uint64_t shownOrder_ = 0;
};

}  // namespace rr::ui
