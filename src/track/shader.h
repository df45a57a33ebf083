#pragma once
// The runner's ground shadow: on the train roofs while the runner is up there, on the ground
// otherwise.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class shader : public rr::Component {
 public:
  rr::Ref<rr::GameObject> playertaget;  // content: the runner

  void Update() override;
};

}  // namespace game
