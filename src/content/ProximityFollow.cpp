#include "content/ProximityFollow.h"

#include "platform/engine/Transform.h"
#include "runner/Playermuving.h"

namespace content {

// Before each physics step too, so that what the runner reaches has always entered the volume.
void ProximityFollow::FixedUpdate() { follow(); }
void ProximityFollow::Update() { follow(); }

void ProximityFollow::follow() {
  const game::Playermuving* runner = game::Playermuving::player;
  if (!runner) return;
  const float z = runner->transform().position().z;
  if (transform().position().z != z) transform().setPosition({0, 0, z});
}

}  // namespace content
