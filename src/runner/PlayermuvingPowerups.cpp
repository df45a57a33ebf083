// The power-ups as the runner wears them: the sneakers, the magnet, the board breaking in a crash,
// everything dropped at death, and the two jetpack flights above the track.
#include <string_view>

#include "audio/Soundmanager.h"
#include "camera/Camerafolow.h"
#include "camera/Perencamera.h"
#include "chaser/IKanimation.h"
#include "chaser/IkEmty.h"
#include "chaser/emty.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "runner/Playermuving.h"
#include "runner/Powerup.h"
#include "track/Makesupway.h"
#include "track/Manageritem.h"
#include "ui/UImanager.h"

namespace game {

namespace {

// Both flights climb until y reaches this height, then set y to it exactly, so the last step's
// overshoot is gone: 14.8 plus a step of 0.14 gives 14.94, which is put back to 14.9.
constexpr float kCruiseY = 14.9f;

void show(const rr::Ref<rr::GameObject>& o, bool visible) {
  if (rr::GameObject* g = o.get()) g->SetActive(visible);
}

void playPickupSound(Powerup id) {
  if (Soundmanager* s = Soundmanager::soundmanager) (s->*PowerupOf(id).pickupSound)();
}

void guardDropsBack() {
  if (emty* guard = emty::emtyplayer) guard->exittheactack();
}

void rigFlies() {
  if (Perencamera* rig = Perencamera::managerscen) rig->GetItemFly();
}

void rigLands() {
  if (Perencamera* rig = Perencamera::managerscen) rig->DeleteIItemFly();
}

void rigEffects(bool on) {
  if (Perencamera* rig = Perencamera::managerscen) rig->ShowEffcts(on);
}

void cameraDip() {
  if (Camerafolow* cam = Camerafolow::camfolowplayer) cam->StartRoutine(cam->dowcamwenFly());
}

// The second princess rides her own board, shown apart from the rest.
size_t princess2Board() {
  // The index found here is used directly on skate, so skate must follow the order of
  // kCharacterKeys. Without a match the result is 0, still a usable index.
  for (size_t i = 0; i < Playermuving::kCharacterKeys.size(); ++i)
    if (std::string_view(Playermuving::kCharacterKeys[i]) == "princess2") return i;
  return 0;
}

void trackBackship() {
  if (Makesupway* m = Makesupway::makemap) m->Backshipitem();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Sneakers, magnet, the pickup flash

void Playermuving::GetGiay() {
  StartRoutine(EffectWenHavaeItem());
  playPickupSound(Powerup::Sneakers);
  setShortCollider();
  setBool("rungiay", true);
  show(giayleft, true);
  show(giayrigh, true);
}

// Also the magnet row's rewear in the power-up table, so a repeated call must do no harm: it
// writes fixed values and shows the same objects again.
void Playermuving::GetIkmagnet() {
  StartRoutine(EffectWenHavaeItem());
  playPickupSound(Powerup::Magnet);
  IKanimation::iklegth = 1;
  if (IKanimation* ik = IKanimation::IKMAGNET) ik->SetIKnamCham();
  for (const auto& m : magnet) show(m, true);
}

rr::Routine Playermuving::EffectWenHavaeItem() {
  show(itemeffct, true);
  co_await rr::Wait(0.6);
  show(itemeffct, false);
}

// ---------------------------------------------------------------------------------------------
// The board breaks: the track is cleared around the runner and the run goes on

rr::Routine Playermuving::checkhaveitemvan() {
  // One crash can start this routine twice, from dieContact and from solidBegins. alowcallvan goes
  // false before the first wait and comes back only at the end, so the second start leaves here.
  if (!Manageritem::van || !alowcallvan) co_return;
  if (Soundmanager* s = Soundmanager::soundmanager) s->PlayAgain();
  alowcallvan = false;
  // OnCollisionEnter ignores contacts while isplay is false. This routine doesn't set it true
  // again itself.
  isplay = false;
  transform().Translate({0, 0, -1}, rr::Space::World);
  if (Makesupway* m = Makesupway::makemap) m->StartRoutine(m->MuvingbackAllemtyWenhaveitemVan(true));
  {
    rr::Vec3 p = transform().position();
    p.y = 3.5f;
    transform().setPosition(p);
  }
  if (Camerafolow* cam = Camerafolow::camfolowplayer) cam->Intanceectff();

  co_await rr::Wait(0.01);
  setCameraHeight(3);
  // A flight turns the capsule and gravity off, so both are put back on for the run ahead.
  if (rr::CapsuleCollider* c = capsule()) c->setEnabled(true);
  setGravity(true);

  co_await rr::Wait(0.3);
  touchtheship = false;
  // Cleared only after the waits: solidBegins tests van after starting this routine, and with the
  // flag already false it would report the side hit to the guard.
  Manageritem::van = false;
  setBool("van", false);
  setModelRotation(gocquay);
  show(skate[princess2Board()], false);
  SetVan(false);
  if (Camerafolow* cam = Camerafolow::camfolowplayer) cam->StartRoutine(cam->delaycameraup(-0.1f));

  co_await rr::Wait(0.5);
  alowcallvan = true;
}

// Called by dieContact once neither a jetpack nor the board has saved the runner. It resets the IK
// values and hides what is worn, but writes no Manageritem flag itself.
void Playermuving::ExitAllItem() {
  IkEmty::iklegth1 = 0;
  IkEmty::iklegth = 0;
  IKanimation::iklegth = 0;
  for (const auto& m : magnet) show(m, false);
  SetFLyLong(false);
  show(baycao, false);
  show(giayleft, false);
  show(giayrigh, false);
  SetVan(false);
}

// ---------------------------------------------------------------------------------------------
// The short flight

void Playermuving::takeShortJetpack(rr::GameObject& pickup) {
  // Read before the pickup is destroyed, because the coin trail is placed from it: a pickup at z
  // 100 passes 140 to the track.
  const float z = pickup.transform().position().z;
  rr::Destroy(&pickup);
  StartRoutine(EffectWenHavaeItem());
  if (IKanimation* ik = IKanimation::IKMAGNET) ik->SetIKBay();
  IKanimation::iklegth1 = 1;
  IKanimation::iklegth = 1;
  playPickupSound(Powerup::Jetpack);
  setVelocity({0, 0, 0});
  // OnTriggerEnter takes a short jetpack only while this is true, so one touched in flight is left
  // lying. Landing sets it true again.
  allowcall = false;
  StartRoutine(delaydestroiitem());
  if (Makesupway* m = Makesupway::makemap) m->StartRoutine(m->creacoinforitemfly(z + 40));
  Manageritem::baycoin = true;
}

rr::Routine Playermuving::delaydestroiitem() {
  rigFlies();
  showChecks(false);
  // With the colliders off the climb meets neither obstacles nor coins. They come back at cruise
  // height, where takeCoin needs them: touching "coinend" is what starts exitdelaydestroiitem.
  setCollidersEnabled(false);
  show(baycao, true);
  setMass(0);
  setGravity(false);
  setBool("bay", true);
  setBool("down", false);
  guardDropsBack();
  Camerafolow::speed = 4;
  if (Manageritem::van) {
    setModelRotation(gocquay);
    Manageritem::van = false;
    setBool("van", false);
    SetVan(false);
  }
  // Only the shoes are hidden and the flag stays on, so the landing can show them again. The long
  // flight clears the flag instead.
  if (Manageritem::giay) {
    show(giayleft, false);
    show(giayrigh, false);
  }
  if (y() >= 4) cameraDip();

  for (int i = 0; i < 500; ++i) {
    co_await rr::Wait(0.001);
    if (y() < kCruiseY) {
      // The step scales with frame time: at 0.02 s a frame it is 0.14, so 14 units take 100
      // passes. The long flight's 20 gives 0.4, or 35 passes.
      transform().Translate({0, 7 * rr::Time::deltaTime(), 0}, rr::Space::World);
      continue;
    }
    rigLands();
    setVelocity({0, 0, 0});
    rr::Vec3 p = transform().position();
    p.y = kCruiseY;
    transform().setPosition(p);
    setCollidersEnabled(true);
    co_await rr::Wait(1);
    Camerafolow::speed = 1;
    co_return;
  }
  co_await rr::Wait(1);
  Camerafolow::speed = 1;
}

rr::Routine Playermuving::exitdelaydestroiitem() {
  trackBackship();
  delayleftright = true;
  showChecks(true);
  if (IKanimation* ik = IKanimation::IKMAGNET) ik->Deleteikbay();
  setBool("bay", false);
  // If a long flight has begun meanwhile, mass and gravity are left to it. Restoring them here
  // would pull the runner down in the middle of that flight.
  if (!Manageritem::baylongcoin) {
    setMass(1);
    setGravity(true);
  }
  show(baycao, false);
  co_await rr::NextFrame();
  // The flag is read at landing, not remembered from take-off, so sneakers that ended in the air
  // stay hidden.
  if (Manageritem::giay) {
    setBool("rungiay", true);
    show(giayleft, true);
    show(giayrigh, true);
  }
  co_await rr::Wait(1);
  // Held back a second after the landing, so another short jetpack can't be taken at once.
  allowcall = true;
  co_await rr::Wait(1);
}

// ---------------------------------------------------------------------------------------------
// The long flight

void Playermuving::takeLongJetpack(rr::GameObject& pickup) {
  const float z = pickup.transform().position().z;
  setBool("van", false);
  if (Makesupway* m = Makesupway::makemap) m->StartRoutine(m->createcoinforitemflylong(z + 50));
  if (Manageritem::baycoin) {
    // A short flight in progress becomes the long one.
    Manageritem::baycoin = false;
    if (IKanimation* ik = IKanimation::IKMAGNET) ik->Deleteikbay();
    setBool("bay", false);
    setMass(1);
    // Gravity stays off through the change of flights; delaydestroiitemlong then sets the mass to
    // 0 again.
    setGravity(false);
    show(baycao, false);
  }
  StartRoutine(EffectWenHavaeItem());
  playPickupSound(Powerup::LongJetpack);
  allowcall = false;
  rr::Destroy(&pickup);
  StartRoutine(delaydestroiitemlong());
}

rr::Routine Playermuving::delaydestroiitemlong() {
  if (rr::CapsuleCollider* c = capsule()) c->setEnabled(false);
  showChecks(false);
  Manageritem::baylongcoin = true;
  setBool("van", false);
  SetFLyLong(true);
  setBool("flylong", true);
  setBool("down", false);
  setMass(0);
  setGravity(false);
  if (Manageritem::van) {
    setModelRotation(gocquay);
    Manageritem::van = false;
    setBool("van", false);
    SetVan(false);
  }
  if (Manageritem::giay) {
    Manageritem::giay = false;
    show(giayleft, false);
    show(giayrigh, false);
  }
  if (y() >= 4) cameraDip();
  guardDropsBack();
  setVelocity({0, 0, 0});
  Camerafolow::speed = 4;
  rigEffects(true);
  // Raised for the climb only; both ways out of the loop put it back to 2.
  Perencamera::heightDamping = 100;
  speedmuving = 30;

  for (int i = 0; i < 500; ++i) {
    co_await rr::Wait(0.0005);
    // Repeated on each pass, so a board put on during the climb doesn't stay on.
    SetVan(false);
    setBool("van", false);
    if (y() < kCruiseY) {
      transform().Translate({0, 20 * rr::Time::deltaTime(), 0}, rr::Space::World);
      continue;
    }
    // Started at cruise height, so the climb uses up none of the meter's time.
    if (UImanager* ui = UImanager::uimanager) ui->StartRoutine(ui->delayslideritembay(0));
    rigLands();
    speedmuving = 30;
    rr::Vec3 p = transform().position();
    p.y = kCruiseY;
    transform().setPosition(p);
    setCollidersEnabled(true);
    setVelocity({0, 0, 0});
    Perencamera::heightDamping = 2;
    co_await rr::Wait(2);
    Camerafolow::speed = 1;
    co_return;
  }
  Perencamera::heightDamping = 2;
  co_await rr::Wait(2);
  Camerafolow::speed = 1;
}

// Started by the coin named "coinendtem2". It undoes the flight's mass, gravity and speed, and
// clears baylongcoin, which a late exitdelaydestroiitem tests before it restores gravity.
rr::Routine Playermuving::exitdelaydestroiitemlong() {
  delayleftright = true;
  setBool("flylong", false);
  trackBackship();
  rigEffects(false);
  showChecks(true);
  setMass(1);
  setGravity(true);
  SetFLyLong(false);
  Manageritem::baylongcoin = false;
  speedmuving = 15;
  allowcall = true;
  co_await rr::Wait(2);
}

}  // namespace game
