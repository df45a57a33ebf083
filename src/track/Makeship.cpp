/*
 * After a one-second wait a routine steps through thirty rows and lays a train at every fifth,
 * drawing its length and lane through DailyRun.
 */
#include "track/Makeship.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "track/DailyRun.h"

namespace game {

namespace {
constexpr int kRows = 30;
constexpr float kRowLength = 8;  // one car
constexpr float kCarY = 1.6f;
}  // namespace

void Makeship::Awake() {
  locationship.z = 40;
  StartRoutine(layRows());
}

rr::Routine Makeship::layRows() {
  co_await rr::Wait(1);
  locationship = {0, kCarY, 60};
  for (int i = 0; i < kRows; ++i) {
    // Set afresh from the row number, so the cars layTrain adds do not push later rows: five cars
    // from 0 stand at 0 to 32, and the next train starts at 40.
    locationship.z = datalocation + kRowLength * static_cast<float>(i);
    if (i % 5 == 0) layTrain();
    co_await rr::Wait(0.01);
  }
  datalocation = locationship.z;
}

void Makeship::layTrain() {
  randumlocation = DailyRun::Range(0, 3);
  rr::Log::Info("cho ra " + std::to_string(randumlocation));
  locationz = DailyRun::Range(0, 3);
  static constexpr float kLaneX[3] = {0, -2.5f, 2.5f};
  const float x = kLaneX[locationz];
  const int cars = randumlocation == 0 ? 1 : randumlocation == 1 ? 3 : 5;
  // The two draws above are used up even without a train car.
  if (!ship) return;
  for (int c = 0; c < cars; ++c) {
    if (c > 0) locationship.z += kRowLength;
    rr::Instantiate(ship, {x, kCarY, locationship.z}, transform().rotation());
  }
}

}  // namespace game
