#pragma once
// A laid power-up woken by a proximity volume: it turns, and goes once the run stops.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class Intheitem : public rr::Component {
 public:
  rr::Ref<rr::GameObject> con;  // the visible child that turns: "conitem"

  void Awake() override;
  void Update() override;
};

}  // namespace game
