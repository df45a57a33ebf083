#include "chaser/emty.h"

#include <algorithm>

#include "chaser/IkEmty.h"
#include "chaser/folow.h"
#include "platform/engine/Math.h"
#include "runner/Playermuving.h"
#include "track/Manageritem.h"
#include "ui/UImanager.h"

namespace game {

emty* emty::emtyplayer = nullptr;
bool emty::isactac = false;
int emty::die = 1;
bool emty::alowcallhere = true;

namespace {
// The approach steps of 0.2 would leave the distance a hair above 2 after forty of them from 10;
// the guard is close once he is within this of the mark.
constexpr float kStepSlack = 1e-4f;
// Far down the track a z carries less precision than the 2-unit mark needs; this much short of it
// still counts as caught up.
constexpr float kCaughtUpSlack = 0.01f;
constexpr int kApproachSteps = 100;
constexpr int kDropBackSteps = 100;
constexpr int kCloseTicks = 32;  // waits of 0.2 s: 6.4 s close behind
}  // namespace

emty::~emty() {
  if (emtyplayer == this) emtyplayer = nullptr;
}

void emty::Awake() {
  emtyplayer = this;
  alowcallhere = true;
  amin = gameObject().GetComponentInChildren<rr::Animator>(true);
  isactac = false;
  con = gameObject().FindChild("Dog");
  die = 1;
}

void emty::Update() {
  keepBeside();
  if (!isactac) return;
  rr::GameObject* runner = playertaget.get();
  if (!runner) return;
  if (transform().position().z >= runner->transform().position().z - kCloseDistance - kCaughtUpSlack) {
    setBool("play", false);
    isactac = false;
  }
}

void emty::keepBeside() {
  if (!beside_) return;
  const Playermuving* runner = Playermuving::player;
  if (!runner) return;
  folow::height1 = runner->transform().position().x <= kLeftLaneEdge ? kBeside : -kBeside;
}

void emty::actac() { isactac = true; }

void emty::startatact() {
  die += 1;
  if (die != 2) return;
  OnanimationCash();
  if (!Manageritem::van) {
    if (UImanager* ui = UImanager::uimanager) ui->Lost();
    if (Playermuving* runner = Playermuving::player) {
      runner->enterthedie();
      runner->StartRoutine(runner->DelaytoFixAnimation());
    }
  }
  die = 0;
}

rr::Routine emty::alowcalltheactact() {
  alowcallhere = false;
  co_await rr::Wait(0.1);
  alowcallhere = true;
}

rr::Routine emty::approach() {
  for (int step = 0; step < kApproachSteps; ++step) {
    co_await rr::Wait(0.0001);
    if (folow::distance <= kCloseDistance + kStepSlack) break;
    folow::distance -= kApproachStep;
  }
}

rr::Routine emty::intheplay() {
  showDog(true);
  beside_ = true;
  setBool("play", true);
  co_await approach();
}

rr::Routine emty::animationrunplay() {
  showDog(true);
  beside_ = true;
  co_await approach();
  setBool("play", true);
  for (int tick = 0;;) {
    co_await rr::Wait(0.2);
    if (tick >= kCloseTicks - 1 && Playermuving::isplay) break;
    if (++tick >= kCloseTicks) co_return;  // the run ended meanwhile: no fall-back
  }
  // Fall-back: the next counted hit only brings the guard close again.
  die = 0;
  co_await rr::Wait(2.0);
  co_await dropBack();
  // Far back he is no longer between the camera and the runner: back into the runner's lane.
  if (beside_ && folow::distance >= kFarDistance) {
    beside_ = false;
    folow::height1 = 0;
  }
  if (Playermuving::isplay) showDog(false);
}

// The guard falls back to his far distance, half as fast as he came. He stops falling back the
// moment a new hit makes him close again or the run stops (he may be holding the runner then).
rr::Routine emty::dropBack() {
  for (int step = 0; step < kDropBackSteps; ++step) {
    co_await rr::Wait(0.01);
    if (die == 0 && Playermuving::isplay && folow::distance < kFarDistance)
      folow::distance = std::min(kFarDistance, folow::distance + kDropBackStep);
    if (folow::distance >= kFarDistance) break;
  }
}

void emty::OnanimationCash() {
  beside_ = false;  // the grab places him itself
  setBool("cut", true);
  Playermuving* runner = Playermuving::player;
  if (runner) runner->StartRoutine(runner->OntheCasth());
  const float x = runner ? runner->transform().position().x : 0;
  folow::distance = kGrabDistance;
  if (x <= kLeftLaneEdge) {
    IkEmty::iklegth1 = 1;  // right hand
    folow::height1 = 0.5f;
    if (runner) runner->Inthecatch();
    transform().setEulerAngles({0, -160, 0});
  } else {
    IkEmty::iklegth = 1;  // left hand
    folow::height1 = -1.3f;
    if (runner) runner->Inthecatch();
    transform().setEulerAngles({0, 120, 0});
  }
}

void emty::ResutTranformemty() {
  beside_ = false;
  folow::distance = kFarDistance;
  IkEmty::iklegth = 0;
  IkEmty::iklegth1 = 0;
  folow::height1 = 0;
  transform().setEulerAngles({0, 0, 0});
  setBool("cut", false);
}

void emty::exittheactack() {
  die = 0;
  showDog(false);
}

void emty::Agan() {
  transform().Translate({0, 0, -kFarDistance}, rr::Space::Self);
  isactac = true;
  alowcallhere = true;
  die = 1;
}

void emty::jump() { setBool("jump", true); }

void emty::ExitJump() { setBool("jump", false); }

void emty::OnthePause() {
  if (amin) amin->setEnabled(false);
}

void emty::OntheResume() {
  if (amin) amin->setEnabled(true);
}

void emty::actacisfolowplayer() { setBool("play", true); }

void emty::showDog(bool shown) {
  if (rr::GameObject* dog = con.get()) dog->SetActive(shown);
}

void emty::setBool(const char* name, bool value) {
  if (amin) amin->SetBool(name, value);
}

}  // namespace game
