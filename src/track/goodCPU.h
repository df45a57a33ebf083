#pragma once
// The main proximity volume, travelling with the runner: what comes into it ahead wakes up (coins
// spin and show, items turn), and what leaves it behind goes (coins, items) or hides (obstacles),
// so the number of live objects stays flat however long the run.
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class goodCPU : public rr::Component {
 public:
  ~goodCPU() override;

  static goodCPU* intance;  // the scene's volume

  // Content: markers placed on the latest coin to enter, by its lane.
  rr::Ref<rr::GameObject> bum, bumleft, bumright;

  void Awake() override;
  void OnTriggerEnter(rr::Collider& other) override;
  void OnTriggerExit(rr::Collider& other) override;

  // Switches the volume off (the revive offer ran out) or on again.
  void GetStartrotay(bool value);

  static bool isItemTag(std::string_view tag);
  static bool isObstacleTag(std::string_view tag);

 private:
  void wakeCoin(rr::GameObject& coin);
  void markLane(const rr::GameObject& coin);
  void hidePassedObstacle(rr::GameObject& part);
};

}  // namespace game
