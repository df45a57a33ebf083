#include "track/coin.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "runner/Playermuving.h"

namespace game {

void coin::Awake() { StartRoutine(beginSpin()); }

// Neighbouring coins start at different moments, so a row never spins in step.
rr::Routine coin::beginSpin() {
  co_await rr::Wait(rr::Random::Range(0.0f, 1.0f));
  rotaychidcoi = true;
}

void coin::Update() {
  if (rotaychidcoi)
    if (rr::GameObject* spin = rotaychidcoimian.get())
      spin->transform().Rotate({0, 150 * rr::Time::deltaTime(), 0}, rr::Space::World);
  const Playermuving* runner = Playermuving::player;
  if (!Playermuving::isplay && runner && runner->transform().position().z > 10) rr::Destroy(&gameObject());
}

}  // namespace game
