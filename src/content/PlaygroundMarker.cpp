/*
 * Turns the marker a little each frame, while an endless routine moves it after random waits and
 * counts the hops.
 */
#include "content/PlaygroundMarker.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace content {

void PlaygroundMarker::Start() {
  spinSpeed_ = rr::Random::Range(30.0f, 180.0f);
  StartRoutine(Hop());
}

// Scaling by the frame time keeps the speed in degrees per second at any frame rate.
void PlaygroundMarker::Update() { transform().Rotate(rr::Vec3(0, spinSpeed_ * rr::Time::deltaTime(), 0)); }

rr::Routine PlaygroundMarker::Hop() {
  while (true) {
    co_await rr::Wait(rr::Random::Range(0.2f, 1.5f));
    transform().setPosition(rr::Vec3(rr::Random::Range(-3, 4) * 2.5f, 0.8f, rr::Random::Range(0.0f, 60.0f)));
    ++hops_;
  }
}

}  // namespace content
