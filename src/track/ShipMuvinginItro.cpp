/*
 * Moves a train along its own z axis each frame, in a direction picked by object name, and wraps
 * it on x.
 */
#include "track/ShipMuvinginItro.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace game {

void ShipMuvinginItro::Awake() {
  if (gameObject().name() == "Shipmuvingright") speed = -10;
  else if (gameObject().name() == "Shipmuvingleft") speed = 10;
}

void ShipMuvinginItro::Update() {
  rr::Transform& t = transform();
  t.Translate({0, 0, speed * rr::Time::deltaTime()}, rr::Space::Self);
  const rr::Vec3 p = t.position();
  // Subtracting keeps the overshoot: 10.3 becomes -89.7.
  if (p.x >= 10) t.setPosition({p.x - 100, p.y, p.z});
}

}  // namespace game
