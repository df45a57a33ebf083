// What the runner does when it touches something, decided by the other object's tag: landings,
// the stumble and its bounce back to the lane, the deadly faces, the pickups, the camera volumes;
// and the death of the runner with the steps of being caught by the guard.
#include <string_view>

#include "audio/Soundmanager.h"
#include "camera/Camerafolow.h"
#include "camera/Perencamera.h"
#include "chaser/emty.h"
#include "data/managerdata.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "runner/Playermuving.h"
#include "runner/Powerup.h"
#include "track/Makesupway.h"
#include "track/ObstacleFace.h"
#include "track/Manageritem.h"
#include "ui/UImanager.h"

namespace game {

namespace {

void show(const rr::Ref<rr::GameObject>& o, bool visible) {
  if (rr::GameObject* g = o.get()) g->SetActive(visible);
}

Soundmanager* sound() { return Soundmanager::soundmanager; }

void playPolice() {
  if (Soundmanager* s = sound()) s->PlayPoliceSound();
}

void cameraUp(float value) {
  if (Camerafolow* cam = Camerafolow::camfolowplayer) cam->StartRoutine(cam->delaycameraup(value));
}

void cameraDown(const char* value) {
  if (Camerafolow* cam = Camerafolow::camfolowplayer) cam->StartRoutine(cam->dowcamera(value));
}

void cameraShake() {
  if (Camerafolow* cam = Camerafolow::camfolowplayer) cam->StartRoutine(cam->Effect());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Solid contacts

void Playermuving::OnCollisionEnter(const rr::Collision& other) {
  // Menus, the start ramp and death: what the runner bumps into then is no part of the run.
  if (!isplay) return;
  solidBegins(other);
}

void Playermuving::solidBegins(const rr::Collision& other) {
  const std::string_view tag = other.tag;
  const float h = y();
  if (h < 5) delayleftright = false;
  // Every touch is a landing.
  alowjupm = true;
  setBool("down", true);
  if (tag == "wall") runamin();
  // High above the track (a flight, a sneakers jump) a touch only counts as a landing.
  if (h >= 7) return;

  if (tag == "mai") {
    runamin();
    Manageritem::baycoin = false;
  }
  const ObstacleFace* face = ObstacleFaceOf(tag);
  if (face && face->deadly) dieContact();
  const bool side = face && face->sideHit;
  if (side) sideHit();
  if (side || tag == "headship") {
    Manageritem::baylongcoin = false;
    if (!Manageritem::van) StartRoutine(backtotruposison());
    if (side) StartRoutine(checkhaveitemvan());
  }
  if (tag == "upcamera") {
    backtodie();
    setGravity(false);
    cameraUp(0.1f);
  }
  if (side && !jetpackFlies() && emty::emtyplayer && emty::alowcallhere) {
    playPolice();
    if (!Manageritem::van) reportHit();
  }
}

void Playermuving::dieContact() {
  playPolice();
  if (jetpackFlies()) return;
  show(downvan, false);
  if (Manageritem::van) {
    StartRoutine(checkhaveitemvan());
    return;
  }
  ExitAllItem();
  cameraShake();
  reportHit();
  enterthedie();
}

// Knocked back the way it came: the push is reversed and a routine stops it on the old lane.
void Playermuving::sideHit() {
  cameraShake();
  StartRoutine(delayanimationwentouchtheship());
  setVelocity({0, 0, 0});
  setVelocity({-lastvectoryx, 0, 0});
  if (lastvectoryx > 0) StartRoutine(backlastpositionright());
  if (lastvectoryx < 0) StartRoutine(backlastpositionleft());
  touchtheship = true;
}

void Playermuving::reportHit() {
  emty* guard = emty::emtyplayer;
  if (!guard) return;
  guard->startatact();
  // The catch may have ended the scene's guard; ask again.
  guard = emty::emtyplayer;
  if (!guard) return;
  guard->StartRoutine(guard->alowcalltheactact());
  guard->StartRoutine(guard->animationrunplay());
}

void Playermuving::OnCollisionStay(const rr::Collision& other) {
  const std::string_view tag = other.tag;
  if (tag == "wall" || tag == "headship") {
    alowjupm = true;
    runamin();
  }
  if (tag == "taungang") {
    cameraUp(0.1f);
    backtodie();
  }
}

void Playermuving::OnCollisionExit(const rr::Collision& other) {
  const std::string_view tag = other.tag;
  if (tag == "headship" || tag == "taungang") {
    positionchekdowcameray = y();
    StartRoutine(Checkcameradown());
  }
  if (tag == "upcamera") setGravity(true);
}

// ---------------------------------------------------------------------------------------------
// Trigger volumes: pickups and camera volumes, at any time

void Playermuving::OnTriggerEnter(rr::Collider& other) {
  rr::GameObject& o = other.gameObject();
  // A pickup already taken this frame (the body and the head both meet it) counts once.
  if (o.destroyPending()) return;
  const std::string_view tag = o.tag();
  if (tag == "backmap") {
    setCameraHeight(3);
    if (Makesupway* m = Makesupway::makemap) m->StartRoutine(m->CreaTeCoinInmap5());
  } else if (tag == "down") {
    setBool("jump", true);
  } else if (tag == "coin") {
    takeCoin(o);
  } else if (const PowerupKind* kind = PowerupByTag(tag)) {
    takePowerup(*kind, o);
  } else if (tag == "dowleft") {
    cameraDown("down");
    setCameraHeight(0);
  }
}

void Playermuving::takePowerup(const PowerupKind& kind, rr::GameObject& pickup) {
  UImanager* ui = UImanager::uimanager;
  auto pickupSound = [&kind] {
    if (Soundmanager* s = sound()) (s->*kind.pickupSound)();
  };
  switch (kind.id) {
    case Powerup::Sneakers:
      GetGiay();
      rr::Destroy(&pickup);
      if (ui) ui->StartRoutine(ui->delayslideritemgiay(0));
      break;
    case Powerup::DoubleCoins:
      StartRoutine(EffectWenHavaeItem());
      pickupSound();
      rr::Destroy(&pickup);
      if (ui) ui->StartRoutine(ui->delayslideritemx2(0));
      break;
    case Powerup::Magnet:
      GetIkmagnet();
      rr::Destroy(&pickup);
      if (ui) ui->StartRoutine(ui->delayslideritemhut(0));
      break;
    case Powerup::Jetpack:
      if (allowcall) takeShortJetpack(pickup);
      break;
    case Powerup::LongJetpack:
      takeLongJetpack(pickup);
      break;
    case Powerup::MysteryBox:
      StartRoutine(EffectWenHavaeItem());
      pickupSound();
      Manageritem::box = true;
      rr::Destroy(&pickup);
      break;
    case Powerup::Key:
      pickupSound();
      StartRoutine(EffectWenHavaeItem());
      if (managerdata* data = managerdata::manager) data->savekey(1);
      rr::Destroy(&pickup);
      break;
    case Powerup::Hoverboard:
      StartRoutine(EffectWenHavaeItem());
      pickupSound();
      if (managerdata* data = managerdata::manager) data->savevan(1);
      StartRoutine(delayfordestroiitemmain());
      rr::Destroy(&pickup);
      break;
  }
}

void Playermuving::takeCoin(rr::GameObject& coin) {
  if (Soundmanager* s = sound()) s->PlayCoinSound();
  if (destroicoin) rr::Instantiate(destroicoin, coin.transform().position(), transform().rotation(), &gameObject());
  // The last coins of a trail bring the runner down from its flight.
  if (coin.name() == "coinend") StartRoutine(exitdelaydestroiitem());
  if (coin.name() == "coinendtem2") StartRoutine(exitdelaydestroiitemlong());
  rr::Destroy(&coin);
  UImanager::coin += Manageritem::x2coin ? 2 : 1;
}

void Playermuving::OnTriggerStay(rr::Collider& other) {
  rr::GameObject& o = other.gameObject();
  if (o.CompareTag("backmap")) setCameraHeight(3);
  // A coin still touching after it was counted goes, uncounted.
  if (o.CompareTag("coin")) rr::Destroy(&o);
}

void Playermuving::OnTriggerExit(rr::Collider& other) {
  rr::GameObject& o = other.gameObject();
  if (o.CompareTag("backmap")) setCameraHeight(3);
  if (o.CompareTag("dowleft")) {
    cameraDown("up");
    setCameraHeight(3);
  }
  if (o.CompareTag("coin")) rr::Destroy(&o);
}

// ---------------------------------------------------------------------------------------------
// The bounce back after a side hit

rr::Routine Playermuving::backlastpositionright() {
  for (int i = 0; i < 1000; ++i) {
    co_await rr::Wait(0.001);
    const float clamped = rr::Clamp(x(), poinstart, poinstart + kLaneWidth);
    if (clamped != x()) setX(clamped);
    if (x() <= poinstart) {
      setVelocity({0, 0, 0});
      co_return;
    }
  }
  setVelocity({0, 0, 0});
}

rr::Routine Playermuving::backlastpositionleft() {
  for (int i = 0; i < 1000; ++i) {
    co_await rr::Wait(0.001);
    const float clamped = rr::Clamp(x(), poinstart - kLaneWidth, poinstart);
    if (clamped != x()) setX(clamped);
    if (x() >= poinstart) {
      setVelocity({0, 0, 0});
      co_return;
    }
  }
  setVelocity({0, 0, 0});
}

rr::Routine Playermuving::delayanimationwentouchtheship() {
  setBool("touchship", true);
  co_await rr::Wait(0.1);
  setBool("touchship", false);
}

// ---------------------------------------------------------------------------------------------
// Death and the catch

void Playermuving::enterthedie() {
  if (effectdie) rr::Instantiate(effectdie, transform().position(), transform().rotation());
  setVelocity({0, 0, 0});
  setCameraHeight(3);
  isplay = false;
  if (emty* guard = emty::emtyplayer) guard->OnanimationCash();
  if (UImanager* ui = UImanager::uimanager) ui->Lost();
  setBool("die", true);
  setBool("jump", false);
  setBool("cut", false);
  setBool("again", false);
}

// The revive countdown's death: the run is already stopped and the game over already shown.
void Playermuving::Enterdieinfart() {
  setCameraHeight(3);
  isplay = false;
  if (emty* guard = emty::emtyplayer) guard->OnanimationCash();
  setBool("die", true);
  setBool("jump", false);
  setBool("cut", false);
  setBool("again", false);
}

void Playermuving::Inthecatch() {
  setModelRotation({0, 180, 0});
  const rr::Vec3 p = transform().position();
  placeModel({p.x - 0.5f, p.y - 1, p.z - 0.6f});
}

rr::Routine Playermuving::OntheCasth() {
  setBool("cash", true);
  co_await rr::NextFrame();
}

void Playermuving::OurtCut() { setBool("cash", false); }

// Holds the death pose against the animator's own transitions, unless the run goes on again.
rr::Routine Playermuving::DelaytoFixAnimation() {
  for (int i = 0; i < 10; ++i) {
    if (isplay) co_return;
    co_await rr::Wait(0.1);
    setBool("cut", true);
    setBool("die", true);
    setBool("again", false);
  }
}

void Playermuving::backtodie() {
  if (rr::GameObject* c = checkdie.get()) c->transform().setPosition(transform().position());
}

// After leaving a roof: once the runner has dropped half a unit below it, the camera comes down.
rr::Routine Playermuving::Checkcameradown() {
  if (y() < 3.44f) co_return;
  for (int i = 0; i < 100; ++i) {
    if (y() < positionchekdowcameray - 0.5f) {
      cameraUp(-0.1f);
      co_return;
    }
    co_await rr::Wait(0.01);
  }
}

// ---------------------------------------------------------------------------------------------
// Helpers of the contact table

void Playermuving::setCameraHeight(float h) {
  if (Perencamera* rig = Perencamera::managerscen) rig->height = h;
}

void Playermuving::setGravity(bool on) {
  if (rb) rb->setUseGravity(on);
}

void Playermuving::setMass(float m) {
  if (rb) rb->setMass(m);
}

void Playermuving::setCollidersEnabled(bool on) {
  if (rr::CapsuleCollider* c = capsule()) c->setEnabled(on);
  if (rr::GameObject* h = head.get())
    if (auto* c = h->GetComponent<rr::Collider>()) c->setEnabled(on);
}

void Playermuving::showChecks(bool visible) {
  show(Rightcheck, visible);
  show(LeftCheck, visible);
}

}  // namespace game
