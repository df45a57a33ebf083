#pragma once
// A scroll view: its rect is the viewport (what lies outside is clipped and cannot be pressed) and
// `content` is the rect that moves. The player drags it; on release it glides on and slows down
// (inertia); with snapping it settles with one entry (a child of the content) centred: the nearest
// one, or the next one the way a quick flick was thrown.
#include <functional>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/ui/PointerTarget.h"
#include "platform/engine/ui/RectTransform.h"

namespace rr::ui {

class ScrollView : public PointerTarget {
 public:
  void setContent(RectTransform* content);
  RectTransform* content() const { return content_.get(); }
  // Scrolls along x (horizontal) or y (vertical).
  bool horizontal() const { return horizontal_; }
  void setHorizontal(bool h) { horizontal_ = h; }
  bool inertia() const { return inertia_; }
  void setInertia(bool on) { inertia_ = on; }
  // Fraction of the speed kept after one second of gliding.
  float decelerationRate() const { return deceleration_; }
  void setDecelerationRate(float r);
  bool snapToEntries() const { return snap_; }
  void setSnapToEntries(bool on) { snap_ = on; }

  // Glides to centre entry `index` (or jumps there); out of range is refused (logged).
  bool SnapTo(int index, bool immediately = false);
  // The entry nearest the viewport's centre (-1 with none).
  int currentEntry() const;
  int entryCount() const;
  // Called when a snap has settled, with the entry's index.
  void AddSnapListener(std::function<void(int)> onSnapped);

  bool dragging() const { return dragging_; }
  bool moving() const { return dragging_ || snapping_ || velocity_ != 0.f; }
  float velocity() const { return velocity_; }  // canvas units per second along the axis

  // The mouse wheel: a notch moves the content one step back (positive) or on (negative); with
  // snapping it moves to the neighbouring entry.
  static constexpr float kWheelStep = 160;  // canvas units a notch
  void OnWheel(float notches);

  void OnPointerDown(Vec2 position) override;
  void OnPointerDrag(Vec2 position, Vec2 delta) override;
  void OnPointerUp(Vec2 position, bool over) override;
  void OnPointerCancel() override;
  void Update() override;
  void OnDisable() override;

 private:
  int axis() const { return horizontal_ ? 0 : 1; }
  // Offsets of the entries' centres from the viewport's centre, in content units, as the content
  // stands now.
  void entryOffsets(std::vector<float>& out) const;
  // The range the content's position may take along the axis.
  void bounds(float& lo, float& hi) const;
  float position() const;
  void moveTo(float p);

  Ref<RectTransform> content_;
  bool horizontal_ = true;
  bool inertia_ = true;
  float deceleration_ = 0.135f;
  bool snap_ = false;
  bool dragging_ = false;
  bool snapping_ = false;
  int snapIndex_ = -1;
  int pressEntry_ = -1;
  float snapTarget_ = 0;
  float velocity_ = 0;
  float dragThisFrame_ = 0;
  mutable std::vector<float> offsets_;
  std::vector<std::function<void(int)>> snapListeners_;
};

}  // namespace rr::ui
