#pragma once
// Lays single trains on the first 200 units of the track: six trains of one, three or five cars,
// every 40 units from the start line, each in a lane of its own drawing.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Prefab.h"

namespace game {

class Makeship : public rr::Component {
 public:
  rr::Prefab ship;                 // content: the train car
  rr::Vec3 locationship{0, 0, 40};  // where the next car goes
  int randumlocation = 0;          // the last length drawn
  int locationz = 0;               // the last lane drawn
  float datalocation = 0;          // the rows' origin

  void Awake() override;

 private:
  rr::Routine layRows();
  void layTrain();
};

}  // namespace game
