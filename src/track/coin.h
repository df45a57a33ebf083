#pragma once
// A laid coin that only spins, and goes once the run has stopped away from the start.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class coin : public rr::Component {
 public:
  rr::Ref<rr::GameObject> rotaychidcoimian;  // content: the visible child that spins
  bool rotaychidcoi = false;                 // spinning has begun

  void Awake() override;
  void Update() override;

 private:
  rr::Routine beginSpin();
};

}  // namespace game
