/*
 * Animates the dog from its own movement between frames. Above 0.5 units a second the legs swing
 * and the body bobs and pitches; otherwise the legs hang straight while tail and head keep moving.
 */
#include "content/DogRig.h"

#include <cmath>

#include "platform/engine/Time.h"

namespace content {

namespace {
constexpr float kTwoPi = 6.2831853f;

void turn(const rr::Ref<rr::GameObject>& part, const rr::Vec3& degrees) {
  if (rr::GameObject* g = part.get()) g->transform().setLocalEulerAngles(degrees);
}
}  // namespace

void DogRig::Update() {
  const float dt = rr::Time::deltaTime();
  const rr::Vec3 here = transform().position();
  // The first frame has no earlier position and a zero dt cannot be divided by; both count as
  // standing still.
  const float pace = placed_ && dt > 0 ? glm::length(here - lastPosition_) / dt : 0;
  lastPosition_ = here;
  placed_ = true;
  clock_ += dt;
  // Short legs: the gallop quickens with the pace, and the dog sits panting when it stops.
  const bool running = pace > 0.5f;
  phase_ = std::fmod(phase_ + dt * (running ? 15.0f : 0.0f), kTwoPi);
  const float s = std::sin(phase_);
  const float c = std::cos(phase_);
  if (rr::GameObject* b = body.get()) {
    b->transform().setLocalPosition({0, bodyHeight + (running ? 0.07f * std::fabs(c) : 0.0f), 0});
    b->transform().setLocalEulerAngles({running ? 8 * s : 0.0f, 0, 0});
  }
  const float reach = running ? 50.0f : 0.0f;
  turn(legFrontLeft, {reach * s, 0, 0});
  turn(legFrontRight, {reach * std::sin(phase_ + 0.4f), 0, 0});
  turn(legBackLeft, {-reach * s, 0, 0});
  turn(legBackRight, {-reach * std::sin(phase_ + 0.4f), 0, 0});
  // Driven by clock_, not phase_, which stops advancing when the dog does.
  turn(tail, {-35, 30 * std::sin(clock_ * 14), 0});
  turn(head, {running ? -6 * c : 4 * std::sin(clock_ * 6), 0, 0});
}

}  // namespace content
