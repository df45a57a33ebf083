#include "chaser/folow.h"

#include "platform/engine/Math.h"
#include "platform/engine/Time.h"

namespace game {

float folow::distance = 7;
float folow::height1 = 0;

void folow::Awake() {
  // A new scene starts with the guard far back, out of the menu's view.
  distance = 20;
  height1 = 0;
}

void folow::Update() {
  rr::GameObject* t = target.get();
  if (!t) return;
  const rr::Vec3 aim = t->transform().position();
  const rr::Vec3 here = transform().position();
  const float dt = rr::Time::deltaTime();
  const float wantedHeight = aim.y + height;
  const float wantedX = aim.x + height1;
  const float y = rr::Lerp(here.y, wantedHeight, rr::Clamp(heightDamping * dt, 0, 1));
  const float x = rr::Lerp(here.x, wantedX, rr::Clamp(heightDamping1 * dt, 0, 1));
  transform().setPosition({x, rr::Clamp(y, kLowest, kHighest), aim.z - distance});
}

}  // namespace game
