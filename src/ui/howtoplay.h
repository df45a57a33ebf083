#pragma once
// The swipe hints of the first run: as the runner reaches each stretch of the tutorial track, a hand
// slides across the screen the way to swipe (right, left, up, down) and fades out.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace rr::ui {
class Canvas;
}

namespace game {

class howtoplay : public rr::Component {
 public:
  rr::Ref<rr::GameObject> howtostyle;        // "stylemuving", the sliding hint
  rr::Ref<rr::GameObject> howtostylerotay;   // its "img", turned to point the way
  bool rightbol = true, Leftbol = true, upbol = true, downbol = true;

  // Runner z at which each hint starts.
  static constexpr float kRightAt = 7.89f, kLeftAt = 28, kUpAt = 40, kDownAt = 55;

  void Start() override;
  void Update() override;

  rr::Routine ringht();
  rr::Routine left();
  rr::Routine up();
  rr::Routine down();

 private:
  struct Hint {
    rr::Vec2 start;  // screen pixels
    float turn;      // degrees about z
    rr::Vec2 step;   // pixels a step
    float fade;      // alpha a step
    int steps;
    double wait;
    const bool* goOn;  // the hint stops early once this is false (none: it runs all its steps)
  };
  rr::Routine slide(Hint hint);
  void place(rr::Vec2 pixels);
  void setAlpha(float alpha);
  rr::Vec2 screen() const;

  rr::ui::Canvas* canvas_ = nullptr;
  rr::Vec2 pixels_{0};
};

}  // namespace game
