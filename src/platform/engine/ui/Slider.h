#pragma once
// A slider: a value between a minimum and a maximum, shown by a fill rect (stretched to the value)
// and a handle rect (placed at it). The game sets the value (loading bars, power-up meters); when
// interactable the player can also press and drag along it.
#include <functional>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/ui/PointerTarget.h"
#include "platform/engine/ui/RectTransform.h"

namespace rr::ui {

class Slider : public PointerTarget {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Slider();

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  float value() const { return value_; }
  // The value between 0 (at min) and 1 (at max); 0 when min equals max.
  float normalizedValue() const;
  // Keeps the value inside the new range. Values that are not numbers are refused (logged).
  void setMinValue(float v);
  void setMaxValue(float v);
  // Clamped into the range (rounded with whole numbers); tells the listeners when it changes.
  void setValue(float v);
  void SetValueWithoutNotify(float v);
  void setNormalizedValue(float t);
  bool wholeNumbers() const { return wholeNumbers_; }
  void setWholeNumbers(bool on);
  Direction direction() const { return direction_; }
  void setDirection(Direction d);

  void setFillRect(RectTransform* fill);
  void setHandleRect(RectTransform* handle);
  RectTransform* fillRect() const { return fill_.get(); }
  RectTransform* handleRect() const { return handle_.get(); }

  void AddListener(std::function<void(float)> onValueChanged);

  void OnPointerDown(Vec2 position) override;
  void OnPointerDrag(Vec2 position, Vec2 delta) override;
  void OnPointerUp(Vec2, bool) override {}

 private:
  bool refuse(const char* what, float v) const;
  void set(float v, bool notify);
  void updateVisuals();
  void setFromPointer(Vec2 position);

  float min_ = 0.f;
  float max_ = 1.f;
  float value_ = 0.f;
  bool wholeNumbers_ = false;
  Direction direction_ = Direction::LeftToRight;
  Ref<RectTransform> fill_;
  Ref<RectTransform> handle_;
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace rr::ui
