#include "runner/input.h"

#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "runner/Playermuving.h"
#include "track/Manageritem.h"
#include "ui/UImanager.h"

namespace game {

namespace {
constexpr float kDoubleTapSeconds = 0.2f;
}

void input::Update() {
  if (Playermuving::isplay && Playermuving::player && !Manageritem::van) getinputitemvan();
}

void input::getinputitemvan() {
  const float dt = rr::Time::deltaTime();
  delaytimerforitemvan += dt;
  const rr::Vec3 p = Playermuving::player->transform().position();
  // Not while paused (no frame time), flying, or before the run has properly begun.
  if (Manageritem::van || Manageritem::baycoin || p.y >= 11 || p.z <= -2 || !UImanager::getvan || dt == 0) return;

  // A press a button took (PLAY AGAIN, pause) is no tap of the runner's, nor is the release of a
  // press this recogniser never saw: only press, release, press makes a double tap.
  const bool press = rr::Input::GetMouseButtonDown(0) && !rr::Input::pressTakenByUi();
  if (press && alow == 1 && alow1 == 1) {
    secontme = delaytimerforitemvan;
    if (delaytimerforitemvan - lasttimer > kDoubleTapSeconds || Manageritem::baycoin) StartRoutine(delayclicagain());
    else StartRoutine(inthevanite());
    return;
  }
  if (press && alow == 0) {
    alow = 1;
    lasttimer = delaytimerforitemvan;
    return;
  }
  if (rr::Input::GetMouseButtonUp(0) && alow == 1 && alow1 == 0) alow1 = 1;
}

rr::Routine input::inthevanite() {
  co_await rr::NextFrame();
  if (Playermuving* runner = Playermuving::player) runner->StartRoutine(runner->delayfordestroiitemmain());
}

rr::Routine input::delayclicagain() {
  co_await rr::Wait(1);
  alow = 0;
  alow1 = 0;
}

}  // namespace game
