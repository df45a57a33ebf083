/*
 * Copies the target's y and z in Update, leaving the object where it was when no run is live or
 * the target is missing.
 */
#include "runner/checkposisonplayer.h"

#include "runner/Playermuving.h"

namespace game {

void checkposisonplayer::Update() {
  if (!Playermuving::isplay) return;
  rr::GameObject* target = taget.get();
  if (!target) return;
  const rr::Vec3 t = target->transform().position();
  transform().setPosition({transform().position().x, t.y, t.z});
}

}  // namespace game
