/*
 * Starts a run and moves the camera rig after the runner. playallgame launches the start routines:
 * slowStart sets the time scale and starts folowTaget, while startCheck raises isfolowwenstartnew
 * a frame later. From then on LateUpdate eases the rig toward the target on each axis. On a fresh
 * start folowTaget raises the forward easing until isfolowsoll drops, and the rig then keeps an
 * exact distance behind the target. Awake has to run first, since it sets managerscen and resets
 * the follow state.
 */
#include "camera/Perencamera.h"

#include "chaser/emty.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "platform/store/KeyValueStore.h"
#include "runner/Playermuving.h"
#include "track/Manageritem.h"
#include "track/mapitro.h"
#include "ui/UImanager.h"

namespace game {

Perencamera* Perencamera::managerscen = nullptr;
float Perencamera::heightDamping = 2;
float Perencamera::heightDamping2 = 3;
bool Perencamera::isfolowwenstartnew = false;

namespace {
constexpr float kNormalStartScale = 0.8f;
constexpr float kTutorialStartScale = 0.6f;
constexpr int kFirstSpeedUp = 1000;
constexpr float kRunSpeed = 15;        // the ramp adds 1 while the speed is at most this
constexpr float kLockedEasing = 20;    // the forward easing at which the rig locks on
constexpr float kEasingCeiling = 25;
constexpr int kRampSteps = 100;

// The clamp makes a long frame land on the target instead of passing it. A rate of 2 over 0.1 s
// covers 20% of the gap.
float Ease(float from, float to, float rate, float dt) { return rr::Lerp(from, to, rr::Clamp(rate * dt, 0, 1)); }
}  // namespace

Perencamera::~Perencamera() {
  if (managerscen == this) managerscen = nullptr;
}

void Perencamera::Awake() {
  managerscen = this;
  amin = GetComponent<rr::Animator>();
  alow = true;
  isfolowwenstartnew = false;
  distance = 5;
  isfolowsoll = true;
  heightDamping2 = 3;
}

void Perencamera::LateUpdate() {
  Playermuving* runner = Playermuving::player;
  rr::GameObject* t = target.get();
  if (!runner || !Playermuving::isplay || !t || !isfolowwenstartnew) return;

  // In flight the height is left alone. Otherwise, below kRoofHeight neither branch applies and
  // the last value stays.
  if (!Manageritem::baycoin && !Manageritem::baylongcoin) {
    const float y = runner->transform().position().y;
    if (y > kHighAbove) height = 2;
    else if (y >= kRoofHeight) height = 3;
  }

  const rr::Vec3 aim = t->transform().position();
  const rr::Vec3 wanted{aim.x + height1, aim.y + height, aim.z + height2};
  const rr::Vec3 here = transform().position();
  const float dt = rr::Time::deltaTime();
  const float y = Ease(here.y, wanted.y, heightDamping, dt);
  const float x = Ease(here.x, wanted.x, heightDamping1, dt);
  const float easedZ = Ease(here.z, wanted.z, heightDamping2, dt);
  // Easing always trails a moving target, so once isfolowsoll is false z is set directly, with no
  // lag.
  transform().setPosition({x, y, isfolowsoll ? easedZ : aim.z - distance});
}

void Perencamera::playallgame() {
  // Ignores repeated calls while a start is under way; slowStart reopens this 1.5 s into its wait.
  if (!alow) return;
  managerscen->height = 3;
  amin = GetComponent<rr::Animator>();
  if (Playermuving* runner = Playermuving::player) runner->intheplaysceenmain();
  if (emty* guard = emty::emtyplayer) guard->StartRoutine(guard->animationrunplay());
  StartRoutine(slowStart());
  StartRoutine(startCheck());
  alow = false;
}

rr::Routine Perencamera::slowStart() {
  // Only the presence of the key counts, not its value: 0.8 with it, 0.6 without.
  const bool tutorialDone = rr::KeyValueStore::Current().HasKey("hd");
  rr::Time::setTimeScale(tutorialDone ? kNormalStartScale : kTutorialStartScale);
  StartRoutine(folowTaget());
  UImanager::coinforuplv = kFirstSpeedUp;
  co_await rr::Wait(1.5);
  if (amin) amin->setEnabled(false);
  alow = true;
  co_await rr::Wait(3.0);
}

rr::Routine Perencamera::startCheck() {
  co_await rr::NextFrame();
  // LateUpdate here and the flight-point hold in Camerafolow both wait for this flag.
  isfolowwenstartnew = true;
}

rr::Routine Perencamera::folowTaget() {
  Playermuving* runner = Playermuving::player;
  if (runner && runner->transform().position().z >= kRestartZ) {
    // A restart where the last run ended: the view starts further back and closes in.
    runner->transform().Translate({0, 0, -5}, rr::Space::Self);
    transform().Translate({0, 0, -7}, rr::Space::Self);
    distance = 15;
    for (int step = 0; step < kRampSteps; ++step) {
      co_await rr::Wait(0.001);
      // 100 steps of 0.1 bring the distance from 15 back to 5, the value Awake sets, so kRampSteps
      // and this step belong together. The run speed is not touched on this path.
      distance -= 0.1f;
    }
    co_return;
  }
  for (int step = 0; step < kRampSteps; ++step) {
    co_await rr::Wait(0.002);
    // The test comes before the addition, so whole speeds climb to 16 and stop there.
    if (Playermuving::speedmuving <= kRunSpeed) Playermuving::speedmuving += 1;
    if (heightDamping2 <= kEasingCeiling) {
      heightDamping2 += 1;
      // An equality test, so the easing must start from a whole number below 20. From the 3 set in
      // Awake it locks on the 17th step, which also ends the speed ramp.
      if (heightDamping2 == kLockedEasing) {
        isfolowsoll = false;
        heightDamping2 = kLockedEasing;
        co_return;
      }
    }
  }
}

// A lower rate makes the rig's height trail more in flight: about 1.7% of the gap per 1/60 s
// frame, against 8.3% at the 5 that easeAfterFlight sets.
void Perencamera::GetItemFly() { heightDamping = 1; }

void Perencamera::DeleteIItemFly() { StartRoutine(easeAfterFlight()); }

rr::Routine Perencamera::easeAfterFlight() {
  // The slow height easing stays for two seconds after the call, so the rig does not snap down at
  // once.
  co_await rr::Wait(2.0);
  heightDamping = 5;
}

void Perencamera::ShowEffcts(bool value) {
  if (rr::GameObject* effect = EffctsFly.get()) effect->SetActive(value);
}

rr::Routine Perencamera::delayfolowcameradie() { co_await rr::Wait(1.0); }

void Perencamera::locktheagain() {
  if (amin) amin->SetBool("again", false);
}

void Perencamera::HidemapItro() {
  // Without an intro, or once its object is gone, there is nothing to hide and the call does
  // nothing.
  if (mapitro* intro = mapitro::instance)
    if (rr::GameObject* stretch = intro->mapitroativer.get()) stretch->SetActive(false);
}

void Perencamera::OpenUIAnimation() {
  if (UImanager* ui = UImanager::uimanager)
    if (auto* animator = ui->GetComponent<rr::Animator>()) animator->setEnabled(true);
}

}  // namespace game
