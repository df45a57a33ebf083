#include "content/SneakersSpring.h"

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Rigidbody.h"
#include "runner/Onhaveitemgiay.h"

namespace content {

// A thin slab at the sole. It wears the tag of the track's floor ("wall"), so that the sneakers
// run flat along the floor and spring off what they land on above it: roofs, ramps, barriers.
// Coins never set it off; the runner's own body, always inside it, only as the sneakers go on.
rr::GameObject& BuildSneakersSpring(rr::GameObject& sneaker) {
  rr::GameObject& spring = rr::GameObject::Create("giayspring", &sneaker);
  spring.setTag("wall");
  auto& box = spring.AddComponent<rr::BoxCollider>();
  box.setIsTrigger(true);
  box.setSize({0.4f, 0.3f, 0.5f});
  box.setCenter({0, 0, 0});
  // Its own kinematic body keeps what it meets to itself: the runner does not take a pickup or
  // enter a camera volume through it.
  auto& body = spring.AddComponent<rr::Rigidbody>();
  body.setIsKinematic(true);
  body.setUseGravity(false);
  spring.AddComponent<game::Onhaveitemgiay>();
  return spring;
}

}  // namespace content
