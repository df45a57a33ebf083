#pragma once
// The oncoming train of the patterns: its body drives toward the runner once the runner is close,
// and goes back to where the pattern put it (its home) once passed, so the pattern can be laid again.
// A passed train is hidden before the runner is far enough past it to send it home, so it goes home
// when it is shown again too: a pattern laid again never brings a train already part-way down its
// lane, which would then jump home at its leash and come a second time.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class Shipmuving : public rr::Component {
 public:
  rr::Ref<rr::GameObject> con;  // the body that drives: the child "tauchetdi"

  static constexpr float kDrive = 10;        // units per second toward the runner
  static constexpr float kWakeAhead = 50;    // the train drives once the runner is this close
  static constexpr float kSleepBehind = 80;  // ... until the runner is this far past its home
  static constexpr float kLeash = 45;        // never further from home than this
  static constexpr float kMinRunnerSpeed = 10;  // it keeps still while the runner is this slow or slower

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void sendHome();
};

}  // namespace game
