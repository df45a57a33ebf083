/*
 * Each frame puts its object at the target's x and z, at one of two fixed heights chosen by the
 * runner's own y.
 */
#include "track/shader.h"

#include "platform/engine/Transform.h"
#include "runner/Playermuving.h"

namespace game {

namespace {
constexpr float kRoofShadowY = 3;
constexpr float kGroundShadowY = -0.15f;
constexpr float kRoofLevel = 4;
}  // namespace

void shader::Update() {
  const Playermuving* runner = Playermuving::player;
  const rr::GameObject* target = playertaget.get();
  if (!runner || !target) return;
  const float y = runner->transform().position().y;
  const rr::Vec3 t = target->transform().position();
  // Exactly 4 counts as ground: y 4.1 gives height 3, y 4 gives -0.15.
  if (y > kRoofLevel) transform().setPosition({t.x, kRoofShadowY, t.z});
  if (y <= kRoofLevel) transform().setPosition({t.x, kGroundShadowY, t.z});
}

}  // namespace game
