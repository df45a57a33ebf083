/*
 * Turns its object 50 degrees a second about the world's vertical.
 */
#include "track/quaydoituong.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace game {

void quaydoituong::Update() { transform().Rotate({0, 50 * rr::Time::deltaTime(), 0}, rr::Space::World); }

}  // namespace game
