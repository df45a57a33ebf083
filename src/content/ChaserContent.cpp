/*
 * Sets up the pursuit around a runner that already exists: a guard with his dog behind it, points
 * for hands to reach for, the camera rig, and an entry in the state dump. BuildChaserAndCamera
 * runs the other builders in turn. They look up the runner's Playermuving and its Allplayer
 * models, so those must be in place first; without them the grab points stay empty and no model
 * gets a hand reach.
 */
#include "content/ChaserContent.h"

#include <nlohmann/json.hpp>

#include "chaser/IKanimation.h"
#include "chaser/IkEmty.h"
#include "chaser/emty.h"
#include "chaser/folow.h"
#include "content/CameraRigContent.h"
#include "content/ChaserHandReach.h"
#include "content/GuardModels.h"
#include "platform/engine/Animator.h"
#include "platform/engine/StateDump.h"
#include "runner/Playermuving.h"
#include "track/WorldOrigin.h"

namespace content {

namespace {

// Where the guard takes hold of a character: the back of the collar, in the torso's own units.
constexpr rr::Vec3 kCollar{0, 0.5f, -0.05f};

// Hand points of the runner, around its reference point: the jetpack's straps at the chest, and
// the magnet held up and forward.
constexpr rr::Vec3 kRightStrap{0.2f, 0.2f, 0.2f};
constexpr rr::Vec3 kLeftStrap{-0.2f, 0.2f, 0.2f};
constexpr rr::Vec3 kMagnetHold{0.3f, 0.85f, 0.45f};

// Returns the first model whose name equals the key. Empty slots are skipped, and null means that
// no model matched.
rr::GameObject* modelNamed(const game::Playermuving& p, std::string_view key) {
  for (const auto& m : p.Allplayer)
    if (rr::GameObject* g = m.get(); g && g->name() == key) return g;
  return nullptr;
}

// A missing Playermuving, model or torso gives an empty Ref rather than a failure. The point is a
// child of the torso, so it moves with the character's lean and tumble instead of staying at a
// fixed height.
rr::Ref<rr::GameObject> grabPoint(const game::Playermuving* p, std::string_view key) {
  rr::GameObject* model = p ? modelNamed(*p, key) : nullptr;
  rr::Transform* torso = model ? model->transform().FindDeep("torso") : nullptr;
  if (!torso) return {};
  rr::GameObject& point = rr::GameObject::Create("grabpoint", &torso->gameObject());
  point.transform().setLocalPosition(kCollar);
  return point;
}

rr::GameObject& point(const char* name, rr::GameObject& parent, const rr::Vec3& at) {
  rr::GameObject& o = rr::GameObject::Create(name, &parent);
  o.transform().setLocalPosition(at);
  return o;
}

}  // namespace

rr::GameObject& BuildChaser(rr::GameObject& runner) {
  rr::GameObject& chaser = rr::GameObject::Create("Chaser");
  // The guard starts 20 behind and 1 below the reference point: a runner at (0, 1, 0) puts him at
  // (0, 0, -20).
  chaser.transform().setPosition(runner.transform().position() + rr::Vec3(0, kGuardBelowRunner, -20));
  // The follower sits on the guard's own object: he keeps pace with the runner, which the
  // approach check needs.
  auto& follower = chaser.AddComponent<game::folow>();
  follower.target = runner;
  follower.height = kGuardBelowRunner;
  rr::GameObject& guard = BuildGuardFigure(chaser);
  rr::GameObject& dog = BuildDogFigure(chaser, kDogBesideGuard);
  dog.SetActive(false);  // it joins the chase when a run starts
  auto& chase = chaser.AddComponent<game::emty>();
  chase.playertaget = runner;

  auto& reach = chaser.AddComponent<game::IkEmty>();
  // The animator belongs to the guard figure, a child, while the reach component sits on the
  // chaser object itself.
  reach.animationPlayer = guard.GetComponent<rr::Animator>();
  const auto* p = runner.GetComponent<game::Playermuving>();
  reach.positionmangnetl = grabPoint(p, "nvchinh");
  reach.positionmangnetlgirl = grabPoint(p, "nvgirl");
  reach.positionmangnetlgau = grabPoint(p, "nvgau");
  return chaser;
}

void BuildRunnerHandReach(rr::GameObject& runner) {
  rr::GameObject& hands = rr::GameObject::Create("ikhands", &runner);
  auto& ik = hands.AddComponent<game::IKanimation>();
  ik.positionRighHand = point("positionRighHand", hands, kRightStrap);
  ik.positionLeftHand = point("positionLeftHand", hands, kLeftStrap);
  ik.positionmangnetl = point("positionmangnetl", hands, kMagnetHold);
  if (auto* p = runner.GetComponent<game::Playermuving>()) {
    // Only the animator of the model shown at build time is wired here, whereas the loop below
    // gives every model its own reach component.
    if (rr::GameObject* shown = p->playermodol.get()) ik.animationPlayer = shown->GetComponent<rr::Animator>();
    for (const auto& m : p->Allplayer)
      if (rr::GameObject* model = m.get()) model->AddComponent<ChaserHandReach>();
  }
}

void BuildChaserAndCamera(rr::GameObject& runner) {
  BuildRunnerHandReach(runner);
  BuildChaser(runner);
  BuildCameraRig(runner);
  RegisterChaserState();
}

void RegisterChaserState() {
  rr::StateDump::Register("chaser", [] {
    nlohmann::json j;
    j["die"] = game::emty::die;
    j["alowcallhere"] = game::emty::alowcallhere;
    j["isactac"] = game::emty::isactac;
    j["distance"] = game::folow::distance;
    if (game::emty* guard = game::emty::emtyplayer) {
      const rr::Vec3 pos = guard->transform().position();
      // Only z has the world origin's offset added: a guard at scene z 30 with an offset of 500 is
      // reported at 530.
      j["position"] = {pos.x, pos.y, game::WorldOrigin::offsetZ() + pos.z};
      rr::GameObject* dog = guard->con.get();
      j["dog"] = dog && dog->activeSelf();
    } else {
      // With no guard both keys are still written, so a reader of the dump finds the same fields
      // either way.
      j["position"] = nullptr;
      j["dog"] = false;
    }
    return j;
  });
}

}  // namespace content
