/*
 * Builds the fixed surroundings of a run: a long three-lane rail bed with a floor and side walls
 * to collide with, and a row of towers on the horizon. The tiles of the bed share one mesh and lie
 * end to end under a single ground object, whose one floor collider covers them all. The towers
 * hang under a holder that starts at the runner's position and takes the runner as its target.
 * Both meshes are kept in function statics, so building the scene again reuses them.
 */
#include "content/RunnerGround.h"

#include <string>

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshBuilder.h"
#include "platform/engine/MeshRenderer.h"
#include "runner/checkposisonplayer.h"

namespace content {

namespace {

rr::Vec4 C(uint32_t rgb) { return rr::Material::ColorFromRgb(rgb); }

constexpr float kGroundTop = -0.165f;  // where the standing runner's capsule ends
constexpr float kTileLength = 120;
constexpr int kTiles = 20;
constexpr float kFirstTileZ = -60;
constexpr float kWallInside = 3.9f;  // a runner held against it stands just inside the track's clamp

// One stretch of the bed: gravel, three lanes of sleepers and rails, grass verges.
rr::Mesh bedTile() {
  rr::MeshBuilder b;
  const float mid = kTileLength / 2;
  b.Box({0, kGroundTop - 0.05f, mid}, {8.4f, 0.1f, kTileLength}, C(0x9C8F7A));
  b.Box({-9.2f, kGroundTop - 0.04f, mid}, {10, 0.1f, kTileLength}, C(0x7CB342));
  b.Box({9.2f, kGroundTop - 0.04f, mid}, {10, 0.1f, kTileLength}, C(0x7CB342));
  for (float side : {-1.0f, 1.0f}) b.Box({side * (kWallInside + 0.2f), kGroundTop + 0.3f, mid}, {0.4f, 0.6f, kTileLength}, C(0xB8B8B0));
  for (float lane : {-2.5f, 0.0f, 2.5f}) {
    // From 0.6 in steps of 1.2 the last sleeper lies at 119.4, so the first one of the next tile,
    // at 120.6, keeps the spacing across the seam.
    for (float z = 0.6f; z < kTileLength; z += 1.2f) b.Box({lane, kGroundTop + 0.02f, z}, {1.9f, 0.05f, 0.32f}, C(0x6D4C41));
    b.Box({lane - 0.62f, kGroundTop + 0.07f, mid}, {0.09f, 0.09f, kTileLength}, C(0xB0BEC5));
    b.Box({lane + 0.62f, kGroundTop + 0.07f, mid}, {0.09f, 0.09f, kTileLength}, C(0xB0BEC5));
  }
  return b.Build();
}

// Pale towers far ahead; the fog melts them into the sky.
rr::Mesh skylineMesh() {
  rr::MeshBuilder b;
  uint32_t seed = 12345;  // the same skyline every time, whatever the game's seed
  // The top 24 bits of the state over 2^24 give a value from 0 up to, but not including, 1;
  // heights so run from 12 to 42 and widths from 6 to 11.
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / 16777216.0f;
  };
  for (float x = -140; x < 140; x += 9) {
    const float h = 12 + next() * 30;
    const float w = 6 + next() * 5;
    const uint32_t shade = next() < 0.5f ? 0xA9C4DE : 0xBFD3E6;
    b.Box({x, h / 2, next() * 20}, {w, h, 6}, C(shade));
  }
  return b.Build();
}

}  // namespace

void BuildRunnerGround() {
  static rr::MeshId tile = rr::kNoMesh;
  if (tile == rr::kNoMesh) tile = rr::Mesh::Add(bedTile());
  rr::GameObject& ground = rr::GameObject::Create("runnerground");
  auto& collider = ground.AddComponent<rr::BoxCollider>();
  collider.setSize({30, 1, kTileLength * kTiles});
  // Half a unit below kGroundTop brings the top of the 1-high box level with it. Along z the box
  // is centred at -60 + 1200 = 1140 and spans -60 to 2340, the same stretch as the twenty tiles.
  collider.setCenter({0, kGroundTop - 0.5f, kFirstTileZ + kTileLength * kTiles / 2});
  // Walls along both sides stop a push that would carry the runner off the track.
  for (float side : {-1.0f, 1.0f}) {
    rr::GameObject& wall = rr::GameObject::Create(side < 0 ? "runnergroundwallleft" : "runnergroundwallright", &ground);
    wall.setTag("wall");
    auto& box = wall.AddComponent<rr::BoxCollider>();
    box.setSize({0.4f, 30, kTileLength * kTiles});
    // The 0.2 is half the wall's thickness, so its inner face stands at 3.9, in line with the kerb
    // drawn in bedTile.
    box.setCenter({side * (kWallInside + 0.2f), 15 + kGroundTop, kFirstTileZ + kTileLength * kTiles / 2});
  }
  for (int i = 0; i < kTiles; ++i) {
    rr::GameObject& piece = rr::GameObject::Create("runnerground" + std::to_string(i), &ground);
    piece.transform().setLocalPosition({0, 0, kFirstTileZ + i * kTileLength});
    piece.AddComponent<rr::MeshRenderer>(tile, rr::Material{}).receivesShadows = true;
  }
}

void BuildSkyline(rr::GameObject& runner) {
  static rr::MeshId skyline = rr::kNoMesh;
  if (skyline == rr::kNoMesh) skyline = rr::Mesh::Add(skylineMesh());
  rr::GameObject& holder = rr::GameObject::Create("skyline");
  holder.transform().setPosition(runner.transform().position());
  holder.AddComponent<game::checkposisonplayer>().taget = runner;
  rr::GameObject& towers = rr::GameObject::Create("skylineTowers", &holder);
  // The -0.8 cancels the height of kRunnerStart, which the holder takes over, so the tower bases
  // rest at kGroundTop.
  towers.transform().setLocalPosition({0, -0.8f + kGroundTop, 140});
  towers.AddComponent<rr::MeshRenderer>(skyline, rr::Material{}).receivesShadows = false;
}

}  // namespace content
