#include "content/StartLine.h"

#include "content/ProximityFollow.h"
#include "content/TrackParts.h"
#include "content/TrackTemplates.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshBuilder.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/SphereCollider.h"
#include "track/HidecoinEffct.h"
#include "track/Makesupway.h"
#include "track/paintcans.h"
#include "track/quaydoituong.h"
#include "ui/Showhide.h"

namespace content {

namespace {

using rr::GameObject;
using rr::Vec3;

constexpr float kFirstCoinZ = 6, kCoinStep = 2;
constexpr int kStartCoins = 8;
constexpr float kCoinY = 0.8f;
constexpr float kMedallionY = 6.5f;
constexpr float kMedallionZ[] = {40, 70, 100};
constexpr float kPainterX = 5.6f, kPainterZ = 26;
constexpr float kSprayReach = 8;  // along the track, each side of the cans

rr::MeshId gCans = rr::kNoMesh, gSpray = rr::kNoMesh;

rr::Mesh cansMesh() {
  rr::MeshBuilder b;
  const uint32_t colours[] = {0xE63946, 0x4CC9F0, 0xFFB703, 0x2BB673};
  for (int i = 0; i < 4; ++i) {
    const float x = -0.45f + 0.3f * static_cast<float>(i);
    b.Cylinder({x, kGroundTop + 0.25f, (i % 2) * 0.3f}, 0.12f, 0.5f, TrackColor(colours[i]), 10);
  }
  b.Box({0, kGroundTop + 1.4f, 1.2f}, {2.6f, 2.8f, 0.2f}, TrackColor(0xB8B8B0));  // the wall it paints
  return b.Build();
}

// A cloud of coloured puffs toward the wall.
rr::Mesh sprayMesh() {
  rr::MeshBuilder b;
  const uint32_t colours[] = {0xFF8A5B, 0xB8F35A, 0x9B5DE5};
  for (int i = 0; i < 6; ++i) {
    const float t = static_cast<float>(i);
    b.Box({-0.6f + 0.25f * t, 1.0f + 0.2f * (i % 3), 0.7f + 0.05f * t}, Vec3(0.35f - 0.03f * t), TrackColor(colours[i % 3]));
  }
  return b.Build();
}

// A trigger box that travels with the runner, `z` from it along the track, on its own kinematic
// body (the runner itself never touches what merely enters it).
GameObject& follower(const char* name, const Vec3& size, float z) {
  GameObject& o = GameObject::Create(name);
  auto& box = o.AddComponent<rr::BoxCollider>();
  box.setIsTrigger(true);
  box.setSize(size);
  box.setCenter({0, size.y / 2 + kGroundTop, z});
  auto& body = o.AddComponent<rr::Rigidbody>();
  body.setIsKinematic(true);
  body.setUseGravity(false);
  o.AddComponent<ProximityFollow>();
  return o;
}

void layStartCoins() {
  const rr::Prefab coin = StartCoin();
  for (int i = 0; i < kStartCoins; ++i)
    rr::Instantiate(coin, Vec3(0, kCoinY, kFirstCoinZ + kCoinStep * static_cast<float>(i)), rr::Quat(1, 0, 0, 0));
}

// Hidden until the proximity volume reaches them ("hidecoin": it shows their first child), hidden
// again once the runner is past and at every push-back.
void hangMedallions() {
  // Just behind the runner: what has been passed goes out of sight.
  follower("HidecoinEffct", {12, 22, 2}, -4).AddComponent<game::HidecoinEffct>();
  GameObject* holder = GameObject::Find("Makesupway");
  game::Makesupway* track = holder ? holder->GetComponent<game::Makesupway>() : nullptr;
  bool first = true;
  for (float z : kMedallionZ) {
    GameObject& medallion = GameObject::Create("medallion");
    medallion.setTag("hidecoin");
    medallion.transform().setPosition({0, kMedallionY, z});
    auto& volume = medallion.AddComponent<rr::SphereCollider>();
    volume.setIsTrigger(true);
    volume.setRadius(1.2f);
    GameObject& look = GameObject::Create("medallionlook", &medallion);
    look.transform().setLocalScale(Vec3(3));
    auto& r = look.AddComponent<rr::MeshRenderer>(CoinLook(), rr::Material{});
    r.material.emission = Vec3(0.5f, 0.35f, 0.0f);
    look.SetActive(false);
    medallion.AddComponent<game::quaydoituong>();
    // The first one notes in the log when it comes into view.
    if (first) medallion.AddComponent<game::Showhide>();
    first = false;
    if (track) track->hidecoin.emplace_back(&medallion);
  }
}

void buildPainter() {
  GameObject& corner = GameObject::Create("paintcans");
  corner.transform().setPosition({kPainterX, 0, kPainterZ});
  corner.transform().setEulerAngles({0, -90, 0});
  AddLook(corner, SharedMesh(gCans, cansMesh));
  GameObject& spray = GameObject::Create("PHUN", &corner);
  AddLook(spray, SharedMesh(gSpray, sprayMesh));
  spray.SetActive(false);
  // The volume reaches across the lanes, where the runner's "pain" marker passes.
  GameObject& reach = GameObject::Create("paintreach");
  reach.transform().setPosition({0, 0, kPainterZ});
  auto& box = reach.AddComponent<rr::BoxCollider>();
  box.setIsTrigger(true);
  box.setSize({kTrackWidth, 6, 2 * kSprayReach});
  box.setCenter({0, 3 + kGroundTop, 0});
  reach.AddComponent<game::paintcans>().PHUN = &spray;
  // At the runner's feet, so that a tap on the runner reaches the runner.
  follower("pain", {1, 0.4f, 1}, 0);
}

}  // namespace

void BuildStartLine() {
  layStartCoins();
  hangMedallions();
  buildPainter();
}

}  // namespace content
