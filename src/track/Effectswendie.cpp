/*
 * Start schedules the object's own removal, so no Update counts time.
 */
#include "track/Effectswendie.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace game {

void Effectswendie::Start() { rr::Destroy(&gameObject(), 0.5); }

}  // namespace game
