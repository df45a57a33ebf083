#pragma once
// The 3-2-1 before a paused run goes on. It sits on the countdown object; the countdown's clock
// calls showdelaytext once a step, and the last step gives the game back its time scale.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"

namespace game {

class Delaystart : public rr::Component {
 public:
  static int delaysecons;  // 3: no countdown is running

  rr::Ref<rr::ui::Text> delaysecon;

  void Start() override;
  void showdelaytext();
  void Getvalue();
};

}  // namespace game
