#pragma once
// A power pole whose lamp blinks every half second.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class Cotdien : public rr::Component {
 public:
  rr::Ref<rr::GameObject> Child;  // the lamp: the child "cd"
  float time = 0;
  bool onoff = false;

  void Awake() override;
  void Update() override;
  void OnOFF();
};

}  // namespace game
