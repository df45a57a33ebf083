/*
 * Makes the templates for two short-lived effects, the coin flash and the death burst. Each
 * function returns a name and a lambda that fills in the object it is given: a game component on
 * the root, and a child that carries the star's renderer and a BollEffcts. Only the coin flash has
 * a sound source, and it sits on the root beside effectcoin.
 */
#include "content/Effects.h"

#include "content/TrackParts.h"
#include "content/sound/SoundClips.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshBuilder.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/audio/AudioSource.h"
#include "track/BollEffcts.h"
#include "track/Effectswendie.h"
#include "track/effectcoin.h"

namespace content {

namespace {

// Both start as kNoMesh and go to SharedMesh together with the function that builds the mesh.
rr::MeshId gSpark = rr::kNoMesh, gStar = rr::kNoMesh;

// A little golden star of three crossed slabs.
rr::Mesh sparkMesh() {
  rr::MeshBuilder b;
  const rr::Vec4 gold = TrackColor(0xFFE066);
  // The three slabs share one centre and each is long on a different axis, so the star shows arms
  // from every side.
  b.Box({0, 0, 0}, {0.5f, 0.08f, 0.08f}, gold);
  b.Box({0, 0, 0}, {0.08f, 0.5f, 0.08f}, gold);
  b.Box({0, 0, 0}, {0.08f, 0.08f, 0.5f}, gold);
  return b.Build();
}

// A white and red star, bigger than the coin's.
rr::Mesh starMesh() {
  rr::MeshBuilder b;
  const rr::Vec4 white = TrackColor(0xFFFFFF), red = TrackColor(0xE63946);
  // 2.4 times the coin star's span (1.2 against 0.5), with only the upright slab in red.
  b.Box({0, 0, 0}, {1.2f, 0.18f, 0.18f}, white);
  b.Box({0, 0, 0}, {0.18f, 1.2f, 0.18f}, red);
  b.Box({0, 0, 0}, {0.18f, 0.18f, 1.2f}, white);
  return b.Build();
}

}  // namespace

// The flash carries the coin's chime: each one plays it at the pitch the coins have climbed to.
rr::Prefab CoinFlash() {
  return {"destroicoin", [](rr::GameObject& flash) {
            auto& chime = flash.AddComponent<rr::AudioSource>();
            chime.setClip(SoundClips::Get().coin);
            chime.setVolume(SoundClips::kCoinVolume);
            flash.AddComponent<game::effectcoin>();
            rr::GameObject& burst = rr::GameObject::Create("burst", &flash);
            auto& r = burst.AddComponent<rr::MeshRenderer>(SharedMesh(gSpark, sparkMesh), rr::Material{});
            r.material.emission = rr::Vec3(0.8f, 0.6f, 0.1f);
            burst.AddComponent<game::BollEffcts>();
          }};
}

rr::Prefab DeathBurst() {
  return {"effectdie", [](rr::GameObject& burst) {
            burst.AddComponent<game::Effectswendie>();
            rr::GameObject& star = rr::GameObject::Create("star", &burst);
            // Lifted 0.4 above the burst's own origin.
            star.transform().setLocalPosition({0, 0.4f, 0});
            auto& r = star.AddComponent<rr::MeshRenderer>(SharedMesh(gStar, starMesh), rr::Material{});
            r.material.emission = rr::Vec3(0.9f, 0.5f, 0.4f);
            star.AddComponent<game::BollEffcts>();
          }};
}

}  // namespace content
