/*
 * Turns the "conitem" child about its own z axis at a rate independent of the frame rate, and
 * destroys the object once Playermuving::isplay is false.
 */
#include "track/Intheitem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "runner/Playermuving.h"

namespace game {

void Intheitem::Awake() {
  if (rr::Transform* child = transform().Find("conitem")) con = &child->gameObject();
}

void Intheitem::Update() {
  if (rr::GameObject* turn = con.get()) turn->transform().Rotate({0, 0, 50 * rr::Time::deltaTime()}, rr::Space::Self);
  if (!Playermuving::isplay) rr::Destroy(&gameObject());
}

}  // namespace game
