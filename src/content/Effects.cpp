#include "content/Effects.h"

#include "content/TrackParts.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshBuilder.h"
#include "platform/engine/MeshRenderer.h"
#include "track/BollEffcts.h"
#include "track/effectcoin.h"

namespace content {

namespace {

rr::MeshId gSpark = rr::kNoMesh;

// A little golden star of three crossed slabs.
rr::Mesh sparkMesh() {
  rr::MeshBuilder b;
  const rr::Vec4 gold = TrackColor(0xFFE066);
  b.Box({0, 0, 0}, {0.5f, 0.08f, 0.08f}, gold);
  b.Box({0, 0, 0}, {0.08f, 0.5f, 0.08f}, gold);
  b.Box({0, 0, 0}, {0.08f, 0.08f, 0.5f}, gold);
  return b.Build();
}

}  // namespace

// The chime is the sound manager's own coin sound: the flash carries none of its own.
rr::Prefab CoinFlash() {
  return {"destroicoin", [](rr::GameObject& flash) {
            flash.AddComponent<game::effectcoin>();
            rr::GameObject& burst = rr::GameObject::Create("burst", &flash);
            auto& r = burst.AddComponent<rr::MeshRenderer>(SharedMesh(gSpark, sparkMesh), rr::Material{});
            r.material.emission = rr::Vec3(0.8f, 0.6f, 0.1f);
            burst.AddComponent<game::BollEffcts>();
          }};
}

}  // namespace content
