/*
 * Each frame sets the look-at point's z straight from the runner, while x and y close only a share
 * of their gap.
 */
#include "camera/TagetLockAT.h"

#include "platform/engine/Math.h"
#include "platform/engine/Time.h"

namespace game {

void TagetLockAT::Update() {
  rr::GameObject* runner = TAGETPLAYER.get();
  if (!runner) return;
  const rr::Vec3 aim = runner->transform().position();
  const rr::Vec3 here = transform().position();
  const float dt = rr::Time::deltaTime();
  // Capping the share at 1 stops a long frame from overshooting.
  const float y = rr::Lerp(here.y, aim.y + height, rr::Clamp(heightDamping * dt, 0, 1));
  const float x = rr::Lerp(here.x, aim.x + height1, rr::Clamp(heightDamping1 * dt, 0, 1));
  transform().setPosition({x, rr::Clamp(y, kLowest, kHighest), aim.z});
}

}  // namespace game
