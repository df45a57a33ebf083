/*
 * Each frame compares the runner's z with this object's, the home, to drive the child body or send
 * it back.
 */
#include "track/Shipmuving.h"

#include <glm/geometric.hpp>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "runner/Playermuving.h"

namespace game {

void Shipmuving::Awake() {
  if (rr::Transform* body = transform().Find("tauchetdi")) con = &body->gameObject();
}

void Shipmuving::OnEnable() { sendHome(); }

void Shipmuving::Update() {
  const Playermuving* runner = Playermuving::player;
  rr::GameObject* body = con.get();
  if (!runner || !Playermuving::isplay || !body) return;
  const float r = runner->transform().position().z;
  const float h = transform().position().z;
  // With home at z 500, the body drives while the runner is between 450 and 580.
  if (r > h - kWakeAhead && r < h + kSleepBehind && Playermuving::speedmuving > kMinRunnerSpeed)
    body->transform().Translate({0, 0, -kDrive * rr::Time::deltaTime()}, rr::Space::Self);
  if (glm::distance(body->transform().position(), transform().position()) > kLeash) sendHome();
  else if (r > h + kSleepBehind - 2 && r < h + kSleepBehind) sendHome();
}

void Shipmuving::sendHome() {
  rr::GameObject* body = con.get();
  if (body && body->transform().position() != transform().position()) body->transform().setPosition(transform().position());
}

}  // namespace game
