#include "content/SneakersSpring.h"

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Rigidbody.h"
#include "runner/Onhaveitemgiay.h"

namespace content {

// Deep enough that it stays in the ground through a stride and through its own small rebound:
// it springs once a landing, never on every step.
rr::GameObject& BuildSneakersSpring(rr::GameObject& sneaker) {
  rr::GameObject& spring = rr::GameObject::Create("giayspring", &sneaker);
  // The runner's own body shares the tag and never sets it off.
  spring.setTag("Player");
  auto& box = spring.AddComponent<rr::BoxCollider>();
  box.setIsTrigger(true);
  box.setSize({0.4f, 1.4f, 0.5f});
  box.setCenter({0, -0.65f, 0});
  // Its own kinematic body keeps what it meets to itself: the runner does not take a pickup or
  // enter a camera volume through it.
  auto& body = spring.AddComponent<rr::Rigidbody>();
  body.setIsKinematic(true);
  body.setUseGravity(false);
  spring.AddComponent<game::Onhaveitemgiay>();
  return spring;
}

}  // namespace content
