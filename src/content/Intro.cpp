#include "content/Intro.h"

#include "content/TrackParts.h"
#include "content/TrackTemplates.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshBuilder.h"
#include "platform/engine/MeshRenderer.h"
#include "track/ShipMuvinginItro.h"
#include "track/mapitro.h"

namespace content {

namespace {

using rr::Vec3;

constexpr float kCrossingZ = -52;
constexpr int kIntroCars = 4;
constexpr float kCarY = 1.6f;

rr::MeshId gCrossing = rr::kNoMesh, gSignal = rr::kNoMesh, gRed = rr::kNoMesh, gGreen = rr::kNoMesh;

// A cross track from well off to the left to well off to the right, on its own gravel.
rr::Mesh crossingMesh() {
  rr::MeshBuilder b;
  b.Box({0, kGroundTop - 0.03f, 0}, {160, 0.1f, 4.4f}, TrackColor(0x9C8F7A));
  for (float x = -80; x < 80; x += 1.2f) b.Box({x, kGroundTop + 0.03f, 0}, {0.32f, 0.05f, 1.9f}, TrackColor(0x6D4C41));
  for (float z : {-0.62f, 0.62f}) b.Box({0, kGroundTop + 0.08f, z}, {160, 0.09f, 0.09f}, TrackColor(0xB0BEC5));
  return b.Build();
}

rr::Mesh signalMesh() {
  rr::MeshBuilder b;
  b.Box({0, 1.4f, 0}, {0.18f, 2.8f, 0.18f}, TrackColor(0x37474F));
  b.Box({0, 2.9f, 0}, {0.5f, 0.9f, 0.3f}, TrackColor(0x263238));
  return b.Build();
}

rr::Mesh lampMesh(uint32_t rgb) {
  rr::MeshBuilder b;
  b.Box({0, 0, 0}, {0.26f, 0.26f, 0.06f}, TrackColor(rgb));
  return b.Build();
}

rr::GameObject& lamp(rr::GameObject& parent, const char* name, rr::MeshId mesh, float y, const Vec3& glow) {
  rr::GameObject& l = rr::GameObject::Create(name, &parent);
  l.transform().setLocalPosition({0, y, 0.17f});
  auto& r = l.AddComponent<rr::MeshRenderer>(mesh, rr::Material{});
  r.material.emission = glow;
  return l;
}

}  // namespace

rr::GameObject& BuildIntroStretch() {
  rr::GameObject& stretch = rr::GameObject::Create("mapitro");
  // The line runs on behind the start, as far as the menu view reaches.
  for (int i = 1; i <= 3; ++i)
    rr::Instantiate(RailPiece(), Vec3(0, 0, -kRailPieceLength * static_cast<float>(i)), rr::Quat(1, 0, 0, 0), &stretch);

  rr::GameObject& crossing = rr::GameObject::Create("crossing", &stretch);
  crossing.transform().setPosition({0, 0, kCrossingZ});
  AddLook(crossing, SharedMesh(gCrossing, crossingMesh));

  // The train waits left of the line, facing across it; the cars trail behind its front.
  rr::GameObject& trains = rr::GameObject::Create("Shipmuvingleft", &stretch);
  trains.transform().setPosition({-12, kCarY, kCrossingZ});
  trains.transform().setEulerAngles({0, 90, 0});
  for (int c = 0; c < kIntroCars; ++c) {
    rr::GameObject& car = rr::Instantiate(StationaryTrain(c % 2), Vec3(0), rr::Quat(1, 0, 0, 0), &trains);
    car.transform().setLocalPosition({0, 0, -8.0f * static_cast<float>(c)});
  }
  trains.AddComponent<game::ShipMuvinginItro>().setEnabled(false);

  // The crossing signal: red while the train waits, green once it goes.
  rr::GameObject& signal = rr::GameObject::Create("signal", &stretch);
  signal.transform().setPosition({4.6f, kGroundTop, kCrossingZ + 3});
  signal.transform().setEulerAngles({0, 180, 0});
  AddLook(signal, SharedMesh(gSignal, signalMesh));
  rr::GameObject& red = lamp(signal, "CSSidie", SharedMesh(gRed, [] { return lampMesh(0xE63946); }), 3.1f, Vec3(0.9f, 0.1f, 0.1f));
  rr::GameObject& green = lamp(signal, "CSSrun", SharedMesh(gGreen, [] { return lampMesh(0x2A9D8F); }), 2.7f, Vec3(0.1f, 0.8f, 0.4f));

  auto& intro = stretch.AddComponent<game::mapitro>();
  intro.muvingship = trains;
  intro.CSSidie = red;
  intro.CSSrun = green;
  intro.mapitroativer = stretch;
  return stretch;
}

}  // namespace content
