/*
 * Enlarges and turns its object each frame until the removal scheduled in Start.
 */
#include "track/BollEffcts.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace game {

void BollEffcts::Start() { rr::Destroy(&gameObject(), 1); }

void BollEffcts::Update() {
  rr::Transform& t = transform();
  // Scaled by frame time: at speed 5, each axis gains 5 per second.
  t.setLocalScale(t.localScale() + rr::Vec3(speed * rr::Time::deltaTime()));
  t.Rotate({5, 5, 5}, rr::Space::Self);
}

}  // namespace game
