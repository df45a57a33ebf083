#include "content/Proximity.h"

#include "content/Effects.h"
#include "content/ProximityFollow.h"
#include "content/TrackParts.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshBuilder.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Rigidbody.h"
#include "runner/Playermuving.h"
#include "track/GoddCPUshow.h"
#include "track/Manageritem.h"
#include "track/goodCPU.h"

namespace content {

namespace {

// Wide enough for every lane and what stands beside them, tall enough for the jetpack trails.
constexpr float kWidth = 12;
constexpr float kBottom = -3, kTop = 19;

rr::MeshId gGlint = rr::kNoMesh;

rr::Mesh glintMesh() {
  rr::MeshBuilder b;
  b.Box({0, 0.55f, 0}, {0.12f, 0.12f, 0.12f}, TrackColor(0xFFFFFF));
  return b.Build();
}

// A trigger box from `behind` to `ahead` of the runner, on its own kinematic body so that the
// runner never "touches" what merely enters it.
rr::GameObject& volume(const char* name, float behind, float ahead) {
  rr::GameObject& o = rr::GameObject::Create(name);
  auto& box = o.AddComponent<rr::BoxCollider>();
  box.setIsTrigger(true);
  box.setSize({kWidth, kTop - kBottom, ahead + behind});
  box.setCenter({0, (kTop + kBottom) / 2, (ahead - behind) / 2});
  auto& body = o.AddComponent<rr::Rigidbody>();
  body.setIsKinematic(true);
  body.setUseGravity(false);
  o.AddComponent<ProximityFollow>();
  return o;
}

rr::GameObject& marker(const char* name) {
  rr::GameObject& m = rr::GameObject::Create(name);
  auto& r = m.AddComponent<rr::MeshRenderer>(SharedMesh(gGlint, glintMesh), rr::Material{});
  r.material.emission = rr::Vec3(1.0f);
  m.SetActive(false);
  return m;
}

}  // namespace

void BuildPickups(rr::GameObject& runner) {
  rr::GameObject::Create("Manageritem").AddComponent<game::Manageritem>();
  if (auto* p = runner.GetComponent<game::Playermuving>()) {
    p->destroicoin = CoinFlash();
    p->effectdie = DeathBurst();
  }

  auto& main = volume("goodCPU", kGoneBehind, kWakeAhead).AddComponent<game::goodCPU>();
  main.bum = marker("bum");
  main.bumleft = marker("bumleft");
  main.bumright = marker("bumright");
  volume("GoddCPUshow", kGoneBehind - 2, kWakeAhead + 4).AddComponent<game::GoddCPUshow>();
}

}  // namespace content
