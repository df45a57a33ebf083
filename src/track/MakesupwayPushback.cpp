// The track's answer to a crash the run survives (a revive paid with keys, a board breaking) and
// to the reset after the revive offer ran out: every pooled obstacle goes 300 units back and
// hidden, the coins and items are cleared, and a fresh pattern and coin set are laid ahead.
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "runner/Playermuving.h"
#include "track/Makesupway.h"

namespace game {

namespace {

constexpr float kReviveCoinsAhead = 16;
// The waterfall piece has no lanes to restart in; a runner caught on it restarts past it.
constexpr float kWaterfallLength = 90;
constexpr float kResetPastWaterfall = 85;
constexpr float kContinuePastWaterfall = 90;

}  // namespace

rr::Routine Makesupway::MuvingbackAllemtyWendie() {
  if (!Playermuving::player) co_return;
  Playermuving::isplay = false;
  co_await rr::NextFrame();
  for (const auto& o : allemty)
    if (rr::GameObject* obstacle = o.get()) obstacle->transform().Translate({0, 0, muving}, rr::Space::Self);
  Enable();
  StartRoutine(Delaydestroi());
  randumtheemty();
  if (rr::GameObject* tutorial = MapHowToPlay.get()) tutorial->SetActive(false);
  Playermuving* runner = Playermuving::player;
  if (!runner) co_return;
  StartRoutine(CreateCoinWenDie(runner->transform().position().z + kReviveCoinsAhead));
  runner->StartRoutine(runner->backtotruposison());
  moveRunnerPastWaterfall(kResetPastWaterfall);
}

rr::Routine Makesupway::MuvingbackAllemtyWenhaveitemVan(bool checkvan) {
  if (!Playermuving::player || !alowback) co_return;
  alowback = false;
  if (!checkvan) Playermuving::isplay = false;
  co_await rr::Wait(0.02);
  for (const auto& o : allemty)
    if (rr::GameObject* obstacle = o.get()) obstacle->transform().Translate({0, 0, -300}, rr::Space::Self);
  co_await rr::Wait(0.2);
  Enable();
  StartRoutine(Delaydestroi());
  randumtheemty();
  Playermuving::isplay = true;
  if (rr::GameObject* tutorial = MapHowToPlay.get()) tutorial->SetActive(false);
  Playermuving* runner = Playermuving::player;
  if (runner) StartRoutine(CreateCoinWenDie(runner->transform().position().z + kReviveCoinsAhead));
  StartRoutine(delay(checkvan));
  if (!runner) co_return;
  runner->StartRoutine(runner->backtotruposison());
  moveRunnerPastWaterfall(kContinuePastWaterfall);
}

rr::Routine Makesupway::delay(bool) {
  co_await rr::Wait(0.2);
  alowback = true;
  Playermuving::isplay = true;
}

rr::Routine Makesupway::Delaydestroi() {
  for (const auto& o : hidecoin)
    if (rr::GameObject* hidden = o.get()) hidden->SetActive(false);
  co_await rr::NextFrame();
  for (const auto& c : ManagerAllcoin) rr::Destroy(c);
  ManagerAllcoin.clear();
  for (const auto& i : ManagerAllitem) rr::Destroy(i);
  ManagerAllitem.clear();
}

// The end of a flight changes nothing on the track: the trains stay as they are.
void Makesupway::Backshipitem() {}

void Makesupway::moveRunnerPastWaterfall(float past) {
  Playermuving* runner = Playermuving::player;
  const rr::GameObject* waterfall = Map4.get();
  if (!runner || !waterfall) return;
  const float wz = waterfall->transform().position().z;
  const rr::Vec3 p = runner->transform().position();
  if (p.z > wz && p.z < wz + kWaterfallLength) runner->transform().setPosition({0, p.y, wz + past});
}

}  // namespace game
