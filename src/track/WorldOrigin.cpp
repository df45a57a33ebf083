#include "track/WorldOrigin.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/WorldShift.h"
#include "replay/Ghost.h"
#include "runner/Playermuving.h"
#include "track/Makesupway.h"

namespace game {

double WorldOrigin::offset_ = 0;
double WorldOrigin::moved_ = 0;
int64_t WorldOrigin::shifts_ = 0;
bool WorldOrigin::enabled_ = true;

void WorldOrigin::Install() { rr::Engine::AddFrameStartSystem([] { Check(); }); }

void WorldOrigin::Reset() {
  offset_ = 0;
  moved_ = 0;
  shifts_ = 0;
}

void WorldOrigin::Check() {
  if (!enabled_) return;
  const Playermuving* runner = Playermuving::player;
  if (!runner) return;
  const float z = runner->transform().position().z;
  if (!(z >= kRebaseFrom)) return;
  // One step as a run goes; a world put far out at once comes back at once.
  const double steps = std::floor((static_cast<double>(z) - kRebaseFrom) / kShift) + 1;
  ShiftBack(static_cast<float>(steps * kShift));
}

void WorldOrigin::ShiftBack(float by) {
  moveAll(-by);
  offset_ += by;
  ++shifts_;
}

void WorldOrigin::PutFurtherOn(float by) {
  moveAll(by);
  // The score counts the run, not the move.
  if (Playermuving* runner = Playermuving::player) runner->scoreStartOffset += by;
}

void WorldOrigin::moveAll(float by) {
  rr::WorldShift::MoveAll({0, 0, by});
  moved_ += by;
  // The z values kept outside the objects' transforms.
  if (Makesupway* track = Makesupway::makemap) track->OnWorldShift(-by);
  if (Playermuving* runner = Playermuving::player) runner->OnWorldShift(-by);
  if (Ghost* ghost = Ghost::instance) ghost->OnWorldShift(-by);
}

}  // namespace game
