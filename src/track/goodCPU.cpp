#include "track/goodCPU.h"

#include "camera/Camerafolow.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "runner/Playermuving.h"
#include "runner/Powerup.h"
#include "track/Chekdestroi.h"
#include "track/Intheitem.h"
#include "track/ObstacleFace.h"

namespace game {

goodCPU* goodCPU::intance = nullptr;

namespace {

constexpr float kLaneEdge = 0.1f;
// Obstacles passed this close to the start line stay: the first groups are laid around it.
constexpr float kHideFrom = 30;
constexpr float kFarClip = 100;

void showFirstChild(rr::GameObject& o) {
  const auto& children = o.transform().children();
  if (!children.empty()) children.front()->gameObject().SetActive(true);
}

}  // namespace

bool goodCPU::isItemTag(std::string_view tag) {
  const PowerupKind* kind = PowerupByTag(tag);
  return kind && kind->wokenNear;
}

bool goodCPU::isObstacleTag(std::string_view tag) {
  const ObstacleFace* face = ObstacleFaceOf(tag);
  return face && face->hiddenBehind;
}

goodCPU::~goodCPU() {
  if (intance == this) intance = nullptr;
}

void goodCPU::Awake() { intance = this; }

void goodCPU::GetStartrotay(bool value) {
  if (auto* box = GetComponent<rr::Collider>()) box->setEnabled(value);
  if (!value) return;
  if (Camerafolow* cam = Camerafolow::camfolowplayer)
    if (auto* lens = cam->GetComponent<rr::Camera>()) lens->farClipPlane = kFarClip;
}

void goodCPU::OnTriggerEnter(rr::Collider& other) {
  rr::GameObject& o = other.gameObject();
  const std::string_view tag = o.tag();
  if (tag == "hidecoin") showFirstChild(o);
  else if (tag == "coin") wakeCoin(o);
  else if (isItemTag(tag))
    if (auto* item = o.GetComponent<Intheitem>()) item->setEnabled(true);
}

void goodCPU::wakeCoin(rr::GameObject& coin) {
  if (auto* behaviour = coin.GetComponent<Chekdestroi>()) behaviour->setEnabled(true);
  showFirstChild(coin);
  markLane(coin);
}

void goodCPU::markLane(const rr::GameObject& coin) {
  const rr::Vec3 p = coin.transform().position();
  rr::GameObject* marker = nullptr;
  if (p.x < -kLaneEdge) marker = bumleft.get();
  else if (p.x > kLaneEdge) marker = bumright.get();
  else if (p.x > -kLaneEdge && p.x < kLaneEdge) marker = bum.get();
  if (!marker) return;
  marker->SetActive(true);
  marker->transform().setPosition(p);
}

void goodCPU::OnTriggerExit(rr::Collider& other) {
  rr::GameObject& o = other.gameObject();
  const std::string_view tag = o.tag();
  // Double coins go too: nothing else would ever remove one passed by, and a long run would
  // gather them behind it.
  if (tag == "coin" || PowerupByTag(tag)) rr::Destroy(&o);
  else if (isObstacleTag(tag)) hidePassedObstacle(o);
}

void goodCPU::hidePassedObstacle(rr::GameObject& part) {
  const Playermuving* runner = Playermuving::player;
  if (!runner || runner->transform().position().z <= kHideFrom) return;
  // Only what falls out of the back: a runner nudged back a hair (a climb, a bump) takes the
  // volume's front edge with it, and a train just coming into view there must not vanish.
  if (part.transform().position().z > runner->transform().position().z) return;
  rr::GameObject* top = &part;
  while (rr::GameObject* up = top->parent()) top = up;
  // Obstacles that belong to a base-track piece stay with it.
  const std::string& name = top->name();
  if (name == "map4" || name == "mainmap" || name == "maphd") return;
  if (top->activeSelf()) top->SetActive(false);
}

}  // namespace game
