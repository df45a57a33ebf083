#pragma once
// The sparks around an opening mystery box. On the emitter (the object named "imgshow") it makes a
// spark every `delay` seconds; on a spark (tagged "bum") it flies off in a straight line and is gone
// after 1.5 s.
#include "platform/engine/Component.h"
#include "platform/engine/Prefab.h"

namespace game {

class UiBoxEffct : public rr::Component {
 public:
  rr::Prefab intance;  // content: one spark
  float delay = 0.1f;
  float timer = 0;
  float speedx = 0, speedy = 0;

  void Start() override;
  void Update() override;

  // A roll of −1, 0 or 1 would leave the spark nearly still: it flies at 10 instead.
  static float SparkSpeed(int roll);
};

}  // namespace game
