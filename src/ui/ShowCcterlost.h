#pragma once
// Shows the run manager's character view while its own object is shown.
#include "platform/engine/Component.h"

namespace game {

class ShowCcterlost : public rr::Component {
 public:
  bool intshow = false;  // true from the start step on: the first enabling is the scene's own

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
