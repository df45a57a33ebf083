#include "runner/Onhaveitemgiay.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/Rigidbody.h"
#include "runner/Playermuving.h"

namespace game {

// Coins are taken, not landed on, and the runner's own parts share the carrier's tag.
void Onhaveitemgiay::OnTriggerEnter(rr::Collider& other) {
  if (!Playermuving::isplay) return;
  const rr::GameObject& o = other.gameObject();
  if (o.CompareTag("coin") || o.CompareTag(gameObject().tag())) return;
  Playermuving* runner = Playermuving::player;
  if (!runner || !runner->rb) return;
  runner->rb->setVelocity({0, 5, 0});
  rr::PhysicsWorld::setGravity({0, -15, 0});
}

}  // namespace game
