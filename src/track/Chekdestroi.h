#pragma once
// A coin woken by the proximity volume: it spins, flies to the runner while the magnet is on, and
// at the end of a jetpack trail brings the runner down once the runner has passed it.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class Chekdestroi : public rr::Component {
 public:
  rr::Ref<rr::GameObject> coin;  // the visible child that spins: "Coincon"
  bool rotaychidcoi = false;     // spinning has begun
  float speed = 10;              // how fast the magnet pulls

  void Awake() override;
  void Update() override;

 private:
  rr::Routine beginSpin();
  bool endsTrail();
  void pull();
  void spin();
};

}  // namespace game
