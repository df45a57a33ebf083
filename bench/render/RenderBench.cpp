// The renderer's benchmark: a fixed stretch of busy track seen from the chase camera, with the
// kinds and numbers of objects a hard moment of a run shows.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "app/WindowedRun.h"
#include "content/HouseAdScreen.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshBuilder.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screenshot.h"
#include "platform/engine/Time.h"
#include "platform/engine/Window.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/settings/Settings.h"

namespace rr::app {
namespace {

using Clock = std::chrono::steady_clock;

Vec4 rgb(uint32_t hex) { return Material::ColorFromRgb(hex); }

// Lane centres in x, 2.5 apart. Tracks, trains, barriers and coin rows all take their x from here,
// by lane number 0 to 2.
constexpr float kLanes[3] = {-2.5f, 0.0f, 2.5f};
// Height of the ground's surface. The slab and the grass are boxes centred half their thickness
// below it, so both tops meet at this y.
constexpr float kGroundTop = -0.165f;

// Mesh ids shared by all the objects of a kind. A far version has the same array index as its near
// one, and buildScene must pass the two with the same index or an object would change its look
// with distance.
struct BenchMeshes {
  MeshId groundSlab, laneTrack, grass, fence, pole, lamp, coin, runner, guard, bridge;
  MeshId cars[3], ramp, barrierLow, barrierHigh, barrierFull;
  MeshId buildings[3];
  MeshId crate, bush;
  // Far versions: what a few pixels can show.
  MeshId coinFar, carFar[3], buildingFar[3], laneTrackFar, lampFar;
};

MeshId trainCar(uint32_t body, uint32_t stripe) {
  MeshBuilder b;
  // Origin at the car's centre, 2.3 wide, 3.2 tall, 7.6 long.
  b.Box({0, -0.1f, 0}, {2.3f, 2.6f, 7.6f}, rgb(body));
  b.Box({0, 1.3f, 0}, {2.1f, 0.6f, 7.4f}, rgb(0xdfe3e8));                 // roof
  // The windows and the stripe are 2.34 wide against the body's 2.3, so they stand out 0.02 on
  // each side. Faces in the same plane as the body would flicker against it.
  b.Box({0, 0.35f, 0}, {2.34f, 0.7f, 6.6f}, rgb(0xbfe4ff));               // windows
  b.Box({0, -0.75f, 0}, {2.34f, 0.22f, 7.62f}, rgb(stripe));              // stripe
  b.Box({0, 0.1f, 3.81f}, {1.6f, 1.6f, 0.04f}, rgb(0x2b3440));            // front window
  for (float z : {-2.6f, 2.6f})
    for (float x : {-0.95f, 0.95f}) {
      // The cylinder's axis is y, so it is turned 90 degrees about z to lie along the axle, and
      // only then moved to its corner. The matrix product applies the rightmost factor first;
      // swapped, the rotation would swing the wheel's position too.
      b.SetTransform(glm::translate(Mat4(1), Vec3(x, -1.45f, z)) * glm::rotate(Mat4(1), glm::radians(90.0f), Vec3(0, 0, 1)));
      b.Cylinder({0, 0, 0}, 0.35f, 0.22f, rgb(0x3a3d42), 10);
      // The lights below are given in the car's own coordinates, so the wheel's transform must be
      // gone before they are added.
      b.ResetTransform();
    }
  b.Box({-0.7f, -0.75f, 3.82f}, {0.3f, 0.2f, 0.04f}, rgb(0xfff4c0));
  b.Box({0.7f, -0.75f, 3.82f}, {0.3f, 0.2f, 0.04f}, rgb(0xfff4c0));
  return Mesh::Add(b.Build());
}

// Body, roof and windows with the same sizes and colours as in trainCar, without stripe, wheels,
// front window and lights. Change a size or colour here and there together, or the car will
// visibly jump when the meshes switch.
MeshId trainCarFar(uint32_t body) {
  MeshBuilder b;
  b.Box({0, -0.1f, 0}, {2.3f, 2.6f, 7.6f}, rgb(body));
  b.Box({0, 1.3f, 0}, {2.1f, 0.6f, 7.4f}, rgb(0xdfe3e8));
  b.Box({0, 0.35f, 0}, {2.34f, 0.7f, 6.6f}, rgb(0xbfe4ff));
  return Mesh::Add(b.Build());
}

// The walls and roof of building without its windows. Both work out the height the same way and
// must stay in step, so that the outline holds when one replaces the other.
MeshId buildingFar(uint32_t wall, uint32_t roof, int floors) {
  MeshBuilder b;
  const float h = floors * 3.0f;
  b.Box({0, h / 2, 0}, {7, h, 9}, rgb(wall));
  b.Wedge({0, h + 1, 0}, {7.4f, 2, 9.4f}, rgb(roof));
  return Mesh::Add(b.Build());
}

// Stands on its origin, with 3 units to a floor. For 3 floors h is 9: the wall box is centred at
// 4.5, the roof wedge at 10 so that it spans 9 to 11, and three windows per floor give nine. The
// window boxes reach from x -3.55 to -3.49, just proud of the wall at -3.5.
MeshId building(uint32_t wall, uint32_t roof, int floors) {
  MeshBuilder b;
  const float h = floors * 3.0f;
  b.Box({0, h / 2, 0}, {7, h, 9}, rgb(wall));
  b.Wedge({0, h + 1, 0}, {7.4f, 2, 9.4f}, rgb(roof));
  for (int f = 0; f < floors; ++f)
    for (float z : {-2.8f, 0.0f, 2.8f}) b.Box({-3.52f, f * 3.0f + 1.6f, z}, {0.06f, 1.3f, 1.4f}, rgb(0x8fc8f0));
  return Mesh::Add(b.Build());
}

// One builder makes every mesh here in turn, which relies on Build() leaving it empty: otherwise
// each mesh would also hold the pieces of those before it. Pieces added between two Build() calls
// belong together, so a new shape must go between whole groups.
BenchMeshes buildMeshes() {
  BenchMeshes m{};
  MeshBuilder b;
  b.Box({0, kGroundTop - 0.15f, 0}, {8.6f, 0.3f, 10}, rgb(0xa39a8e));
  m.groundSlab = Mesh::Add(b.Build());

  // Ten sleepers 1 apart, from -4.5 to 4.5. The next segment stands 10 further on and its first
  // sleeper falls at 5.5, so the spacing carries on across the joint.
  for (int i = 0; i < 10; ++i) b.Box({0, kGroundTop + 0.05f, i - 4.5f}, {2.0f, 0.1f, 0.35f}, rgb(0x7b5533));
  for (float x : {-0.7f, 0.7f}) b.Box({x, kGroundTop + 0.17f, 0}, {0.12f, 0.14f, 10}, rgb(0xc9ced6));
  m.laneTrack = Mesh::Add(b.Build());
  // The far track swaps ten sleepers for one slab of the same width and height in a lighter brown,
  // and keeps the rails as they are. That is three boxes in place of twelve.
  b.Box({0, kGroundTop + 0.05f, 0}, {2.0f, 0.1f, 10}, rgb(0x8a6240));
  for (float x : {-0.7f, 0.7f}) b.Box({x, kGroundTop + 0.17f, 0}, {0.12f, 0.14f, 10}, rgb(0xc9ced6));
  m.laneTrackFar = Mesh::Add(b.Build());

  b.Box({0, kGroundTop - 0.1f, 0}, {24, 0.2f, 10}, rgb(0x7ccf5a));
  m.grass = Mesh::Add(b.Build());

  for (float z : {-4.0f, 0.0f, 4.0f}) b.Box({0, 0.5f, z}, {0.15f, 1.0f, 0.15f}, rgb(0xf2efe8));
  b.Box({0, 0.8f, 0}, {0.08f, 0.12f, 10}, rgb(0xf2efe8));
  b.Box({0, 0.4f, 0}, {0.08f, 0.12f, 10}, rgb(0xf2efe8));
  m.fence = Mesh::Add(b.Build());

  b.Cylinder({0, 3, 0}, 0.12f, 6, rgb(0x6c7077), 8);
  b.Box({0, 5.6f, 0}, {2.6f, 0.14f, 0.14f}, rgb(0x6c7077));
  m.pole = Mesh::Add(b.Build());

  b.Cylinder({0, 2, 0}, 0.08f, 4, rgb(0x3d4450), 6);
  b.Sphere({0, 4.1f, 0}, 0.25f, rgb(0xfff2b0), 8, 5);
  m.lamp = Mesh::Add(b.Build());
  b.Box({0, 2, 0}, {0.14f, 4, 0.14f}, rgb(0x3d4450));
  b.Box({0, 4.1f, 0}, {0.4f, 0.4f, 0.4f}, rgb(0xfff2b0));
  m.lampFar = Mesh::Add(b.Build());

  // A coin is a cylinder tipped 90 degrees about x so that its flat sides face along z. Its caps
  // lie at 0.05 from the middle and the discs at 0.051, a hair in front, so that they are not
  // drawn in the same plane.
  b.SetTransform(glm::rotate(Mat4(1), glm::radians(90.0f), Vec3(1, 0, 0)));
  b.Cylinder({0, 0, 0}, 0.35f, 0.1f, rgb(0xffcc22), 8);
  b.Disc({0, 0.051f, 0}, 0.24f, rgb(0xffe066), 6);
  b.SetTransform(glm::rotate(Mat4(1), glm::radians(-90.0f), Vec3(1, 0, 0)));  // the back face
  b.Disc({0, 0.051f, 0}, 0.24f, rgb(0xffe066), 6);
  b.ResetTransform();
  m.coin = Mesh::Add(b.Build());
  // The far coin keeps the radius and thickness but has six sides and no discs.
  b.SetTransform(glm::rotate(Mat4(1), glm::radians(90.0f), Vec3(1, 0, 0)));
  b.Cylinder({0, 0, 0}, 0.35f, 0.1f, rgb(0xffcc22), 6);
  b.ResetTransform();
  m.coinFar = Mesh::Add(b.Build());

  const uint32_t carColors[3][2] = {{0xe0473a, 0xf7d046}, {0x2f80d8, 0xffffff}, {0xf2b632, 0x3a7bd5}};
  for (int i = 0; i < 3; ++i) {
    m.cars[i] = trainCar(carColors[i][0], carColors[i][1]);
    m.carFar[i] = trainCarFar(carColors[i][0]);
  }

  // The ramp's origin stands at 0.6; its slope climbs from the ground to roof height.
  b.Wedge({0, 1.0f, 0}, {2.3f, 3.2f, 7.6f}, rgb(0x9aa3ad));
  for (float x : {-1.16f, 1.16f}) b.Box({x, 0.9f, 3.0f}, {0.04f, 1.0f, 1.2f}, rgb(0xf2c230));
  m.ramp = Mesh::Add(b.Build());

  for (float x : {-1.0f, 1.0f}) b.Box({x, 0.5f, 0}, {0.14f, 1.0f, 0.14f}, rgb(0x555b63));
  // Five boards 0.4 wide, centred from -0.8 to 0.8, join edge to edge and fill -1.0 to 1.0 between
  // the posts. Even ones are red, so both ends are red.
  for (int i = 0; i < 5; ++i)
    b.Box({-0.8f + i * 0.4f, 0.8f, 0}, {0.4f, 0.35f, 0.1f}, rgb(i % 2 ? 0xf4f4f4 : 0xe03a2e));
  m.barrierLow = Mesh::Add(b.Build());

  for (float x : {-1.05f, 1.05f}) b.Box({x, 1.3f, 0}, {0.16f, 2.6f, 0.16f}, rgb(0x555b63));
  // The same five boards hung higher: centred at 2.2 and 0.6 tall, they leave the way open below
  // 1.9.
  for (int i = 0; i < 5; ++i)
    b.Box({-0.8f + i * 0.4f, 2.2f, 0}, {0.4f, 0.6f, 0.12f}, rgb(i % 2 ? 0xf4f4f4 : 0xe03a2e));
  m.barrierHigh = Mesh::Add(b.Build());

  b.Box({0, 1.6f, 0}, {2.3f, 3.2f, 0.5f}, rgb(0x8a949e));
  // The stripes sit on the -z face only, the one turned to the camera, which looks along +z. They
  // reach from -0.28 to -0.24, across the wall's face at -0.25.
  for (int i = 0; i < 4; ++i) b.Box({0, 0.5f + i * 0.8f, -0.26f}, {2.0f, 0.3f, 0.04f}, rgb(i % 2 ? 0xf4f4f4 : 0xe03a2e));
  m.barrierFull = Mesh::Add(b.Build());

  // A runner and a guard: body, head, limbs.
  b.Capsule({0, 0.95f, 0}, 0.28f, 0.9f, rgb(0x3f7fe0));
  b.Sphere({0, 1.62f, 0}, 0.24f, rgb(0xf1c8a0));
  b.Cylinder({0, 1.82f, 0.05f}, 0.25f, 0.12f, rgb(0xe23b3b), 10);
  for (float x : {-0.14f, 0.14f}) b.Capsule({x, 0.3f, 0}, 0.1f, 0.6f, rgb(0x2c3440), 6, 2);
  for (float x : {-0.36f, 0.36f}) b.Capsule({x, 1.0f, 0}, 0.08f, 0.55f, rgb(0xf1c8a0), 6, 2);
  m.runner = Mesh::Add(b.Build());
  b.Capsule({0, 1.05f, 0}, 0.36f, 1.1f, rgb(0x2d3e6e));
  b.Sphere({0, 1.85f, 0}, 0.27f, rgb(0xe8b890));
  b.Cylinder({0, 2.08f, 0}, 0.3f, 0.14f, rgb(0x1d2540), 10);
  for (float x : {-0.17f, 0.17f}) b.Capsule({x, 0.32f, 0}, 0.12f, 0.65f, rgb(0x1d2540), 6, 2);
  m.guard = Mesh::Add(b.Build());

  // The pillars' inner faces are at 4.9 either side, outside the three lanes. The beam rests on
  // their tops at 6 and the parapet on the beam at 6.8.
  for (float x : {-5.5f, 5.5f}) b.Box({x, 3, 0}, {1.2f, 6, 1.6f}, rgb(0xc9b8a4));
  b.Box({0, 6.4f, 0}, {13, 0.8f, 2.2f}, rgb(0xb5a38e));
  b.Box({0, 7.0f, 0}, {13, 0.4f, 0.2f}, rgb(0x8c7b68));
  m.bridge = Mesh::Add(b.Build());

  b.Box({0, 0.45f, 0}, {0.9f, 0.9f, 0.9f}, rgb(0xc68a4a));
  b.Box({0, 0.45f, 0}, {0.95f, 0.12f, 0.95f}, rgb(0x8a5a2b));
  m.crate = Mesh::Add(b.Build());
  b.Sphere({0, 0.5f, 0}, 0.7f, rgb(0x4fae4a), 6, 4);
  b.Sphere({0.5f, 0.35f, 0.2f}, 0.45f, rgb(0x5cbf55), 6, 3);
  m.bush = Mesh::Add(b.Build());

  // Each row is wall colour, roof colour and number of floors. The floors share the unsigned type
  // of the colours, hence the casts below.
  const uint32_t houses[3][3] = {{0xf2b57c, 0xc0504d, 3}, {0x93cdb0, 0x4f6d8a, 2}, {0xeaa0b0, 0x6b5a9e, 4}};
  for (int i = 0; i < 3; ++i) {
    m.buildings[i] = building(houses[i][0], houses[i][1], static_cast<int>(houses[i][2]));
    m.buildingFar[i] = buildingFar(houses[i][0], houses[i][1], static_cast<int>(houses[i][2]));
  }
  return m;
}

// Makes one object with a mesh and hands it back so that the caller can adjust it. Yaw is in
// degrees. Without a far mesh lodMesh stays kNoMesh, though lodDistance is set to 45 for every
// object alike.
GameObject& place(std::string_view name, MeshId mesh, const Vec3& at, float yaw = 0, const Material& material = Material{},
                  MeshId far = kNoMesh) {
  GameObject& o = GameObject::Create(name);
  o.transform().setPosition(at);
  if (yaw != 0) o.transform().setEulerAngles(Vec3(0, yaw, 0));
  MeshRenderer& r = o.AddComponent<MeshRenderer>(mesh, material);
  r.lodMesh = far;
  r.lodDistance = 45;
  return o;
}

// The scene: 160 units of track ahead of the camera with trains, ramps, barriers, coin rows,
// poles, lamps, fences and houses; a runner and the guard behind him.
void buildScene(std::vector<GameObject*>& coins) {
  // Expects an emptied scene: RunRenderBench destroys what is there first, so that no second main
  // camera or stray object joins the count. Nothing here is random, so every run builds the same
  // scene.
  const BenchMeshes m = buildMeshes();
  RenderSettings::Reset();
  GameObject& camObject = GameObject::Create("Main Camera");
  camObject.setTag("MainCamera");
  camObject.transform().setPosition(Vec3(0, 4.6f, -5.5f));
  camObject.transform().setEulerAngles(Vec3(16, 0, 0));
  Camera& camera = camObject.AddComponent<Camera>();
  camera.fieldOfView = 60;
  camera.farClipPlane = 170;

  // Seventeen segments centred at z 0 to 160. Each is 10 long, so together they cover -5 to 165
  // without a gap.
  for (int seg = 0; seg < 17; ++seg) {
    const float z = seg * 10.0f;
    place("ground", m.groundSlab, {0, 0, z});
    for (float x : kLanes) place("track", m.laneTrack, {x, 0, z}, 0, Material{}, m.laneTrackFar);
    place("grass", m.grass, {-16.3f, 0, z});
    place("grass", m.grass, {16.3f, 0, z});
    place("fence", m.fence, {-4.6f, kGroundTop, z});
    place("fence", m.fence, {4.6f, kGroundTop, z});
    // The right side takes the next house in the list, so the two facing each other across the
    // track always differ. Near and far must use the same index.
    place("house", m.buildings[seg % 3], {-9.5f, kGroundTop, z}, 0, Material{}, m.buildingFar[seg % 3]);
    place("house", m.buildings[(seg + 1) % 3], {9.5f, kGroundTop, z}, 180, Material{}, m.buildingFar[(seg + 1) % 3]);
    place("pole", m.pole, {-1.25f, kGroundTop, z + 5});
    place("pole", m.pole, {1.25f, kGroundTop, z + 5});
    place("lamp", m.lamp, {-6.2f, kGroundTop, z + 2}, 0, Material{}, m.lampFar);
    place("lamp", m.lamp, {6.2f, kGroundTop, z + 2}, 0, Material{}, m.lampFar);
  }
  // Every third prop is a crate, which makes 20 crates and 40 bushes. They alternate sides, sit
  // 5.4 to 6.4 from the middle, and run from z 1 to about 160. The yaw only looks random: i = 3
  // gives 111 % 90 = 21 degrees.
  for (int i = 0; i < 60; ++i) {
    const float side = i % 2 ? 1.0f : -1.0f;
    const float z = 1 + i * 2.7f;
    place(i % 3 ? "bush" : "crate", i % 3 ? m.bush : m.crate, {side * (5.4f + (i % 5) * 0.25f), kGroundTop, z},
          static_cast<float>(i * 37 % 90));
  }
  place("bridge", m.bridge, {0, kGroundTop, 60});
  place("bridge", m.bridge, {0, kGroundTop, 130});

  // Trains: runs of cars 8 apart, a ramp in front of some.
  struct Train { int lane; float z; int cars; bool ramp; };
  // z is where the train begins, ramp included. The first entry puts its ramp at 18 and its cars
  // at 26, 34 and 42; without a ramp the first car would stand at 18 itself.
  const Train trains[] = {{0, 18, 3, true}, {2, 30, 4, false}, {1, 52, 2, false}, {0, 76, 4, false},
                          {2, 84, 3, true}, {1, 104, 3, false}, {0, 128, 3, false}, {2, 140, 2, false}};
  // Counts on across trains, so the three car colours keep rotating instead of each train starting
  // with the first. With 24 cars in all, each colour appears 8 times.
  int carIndex = 0;
  for (const Train& t : trains) {
    float z = t.z;
    if (t.ramp) {
      // The ramp's wedge reaches from -0.6 to 2.6 about its origin, so at y 0.6 it runs from 0 up
      // to 3.2. A car placed at 1.6 has its roof top at 3.2 as well, and the two meet level.
      place("ramp", m.ramp, {kLanes[t.lane], 0.6f, z});
      z += 8;
    }
    for (int c = 0; c < t.cars; ++c, z += 8, ++carIndex)
      place("car", m.cars[carIndex % 3], {kLanes[t.lane], 1.6f, z}, 0, Material{}, m.carFar[carIndex % 3]);
  }
  // Barriers of the three kinds.
  const MeshId kinds[3] = {m.barrierLow, m.barrierHigh, m.barrierFull};
  // Lane and kind both step by one each time, as 7 leaves 1 when divided by 3. Each kind therefore
  // keeps to one lane: low in lane 1, high in lane 2, full in lane 0.
  for (int i = 0; i < 18; ++i) {
    const float z = 12 + i * 8.5f;
    const int lane = (i * 7 + 1) % 3;
    place("barrier", kinds[i % 3], {kLanes[lane], kGroundTop, z});
  }
  // Coin rows along the lanes, some on roofs.
  for (int row = 0; row < 22; ++row) {
    // Steps through the lanes in the order 0, 2, 1. Rows start 7 apart but are 9.6 long, so each
    // overlaps the start of the next.
    const int lane = (row * 5) % 3;
    const float z0 = 4 + row * 7.0f;
    for (int i = 0; i < 9; ++i) {
      // Rows 3, 7, 11, 15 and 19 float at 3.6, which is 0.4 above the car roofs at 3.2. Odd rows
      // run straight along their lane, while even ones swing from 2.5 left of it to 2.5 right
      // every three coins.
      const float y = row % 4 == 3 ? 3.6f : 0.9f;
      GameObject& coin = place("coin", m.coin, {kLanes[lane] + (row % 2 ? 0.0f : (i % 3 - 1) * 2.5f), y, z0 + i * 1.2f},
                               static_cast<float>(i * 20), Material::Rgb(0xffffff, 0.25f), m.coinFar);
      // Overwrites the colour that Material::Rgb set, so only the other settings of that material
      // remain.
      coin.GetComponent<MeshRenderer>()->material.color = Vec4(1);
      // The timing loop in RunRenderBench turns the coins through these pointers. They do not own
      // the objects and must not be used once the scene is destroyed.
      coins.push_back(&coin);
    }
  }
  GameObject& runner = place("runner", m.runner, {0, kGroundTop, 2});
  runner.GetComponent<MeshRenderer>()->castsShadow = true;
  GameObject& guard = place("guard", m.guard, {0.6f, kGroundTop, -1.5f});
  guard.GetComponent<MeshRenderer>()->castsShadow = true;
}

// The game's own screen as a player reaches it from launch: the loading screen part-way through
// its bar, or the main menu with the advert it opens on closed. False if it never shows.
bool stageGameScreen(int firstScene, bool menu) {
  SceneManager::LoadScene(firstScene);
  SceneManager::ProcessPending();
  auto shown = [](const char* panel) {
    const std::vector<std::string> panels = ui::ShownPanels();
    return std::find(panels.begin(), panels.end(), panel) != panels.end();
  };
  constexpr double kLimit = 60;  // seconds of game time, for the fixed loading pace too
  // The limit is in game time and each pass asks for one fixed frame, so the number of steps does
  // not depend on how fast the machine is.
  while (Time::time() < kLimit) {
    Engine::Frame(Time::kFixedFrame);
    // The loading screen gets one look, at the first frame at or past 0.2 s: if its panel is not
    // up by then, the result is false with no further waiting. The menu instead waits until its
    // panel is up and the loading panel has gone.
    if (!menu && Time::time() >= 0.2) return shown("panelloadingscene");
    if (menu && shown("panelmain") && !shown("paneloading")) break;
  }
  if (!menu || Time::time() >= kLimit) return false;
  // One more frame runs after the card is closed, so that what gets timed is the menu as it stands
  // without it.
  content::HouseAdScreen::Instance().CloseCard();
  Engine::Frame(Time::kFixedFrame);
  return true;
}

// A full-screen house advert as the run shows one, laid out over the busy scene.
void showAdvert() {
  // Takes the first creative, so the list must not be empty. The draw list is built by hand
  // because no Engine::Frame runs for the busy scene.
  content::HouseAdScreen::Instance().ShowCard(HouseAdNetwork::Creatives().front(), {}, {});
  ui::UiSystem::BuildDrawList();
}

// The frame's load as bench/rr_floor reads it (bench/floor/LoadFile.h says the layout): the window's
// size, the camera, every mesh the frame drew (positions and colours), its batches with their
// instances, and the UI quads drawn.
class LoadWriter {
 public:
  explicit LoadWriter(std::FILE* f) : f_(f) {}
  void ints(std::initializer_list<int32_t> v) {
    for (int32_t i : v) put(&i, sizeof i);
  }
  void floats(const float* v, size_t n) { put(v, n * sizeof(float)); }
  // After the first failed write the rest are skipped and ok() stays false, so writeLoad can write
  // everything and ask once at the end.
  void put(const void* p, size_t n) { ok_ = ok_ && std::fwrite(p, 1, n, f_) == n; }
  bool ok() const { return ok_; }

 private:
  std::FILE* f_;
  bool ok_ = true;
};

bool writeLoad(const std::string& path, int w, int h, const FrameRecord& frame, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write " + path;
    return false;
  }
  LoadWriter out(f);
  out.put("RRLOAD1\n", 8);
  out.ints({w, h, frame.scene ? 1 : 0});
  out.floats(frame.view, 16);
  out.floats(frame.projection, 16);
  // The meshes in the order the batches first name them.
  std::vector<int32_t> meshes;
  // The position in this list becomes the mesh's number in the file. Batches with mesh ids 7, 3, 7
  // give the list 7, 3, and the batches are written with 0, 1, 0.
  for (const FrameRecord::Batch& b : frame.batches)
    if (std::find(meshes.begin(), meshes.end(), b.mesh) == meshes.end()) meshes.push_back(b.mesh);
  out.ints({static_cast<int32_t>(meshes.size())});
  for (const int32_t id : meshes) {
    const Mesh* mesh = Mesh::Get(id);
    // A mesh that Mesh::Get does not find is still written, with no vertices and no indices.
    // Leaving it out would shift the numbers of all the meshes after it.
    const int32_t vertices = mesh ? static_cast<int32_t>(mesh->vertices.size()) : 0;
    out.ints({vertices});
    for (int32_t i = 0; i < vertices; ++i) {
      const MeshVertex& v = mesh->vertices[static_cast<size_t>(i)];
      out.floats(&v.position[0], 3);
      out.put(&v.color, sizeof v.color);
    }
    const int32_t indices = mesh ? static_cast<int32_t>(mesh->indices.size()) : 0;
    out.ints({indices});
    if (indices) out.put(mesh->indices.data(), static_cast<size_t>(indices) * sizeof(uint32_t));
  }
  out.ints({static_cast<int32_t>(frame.batches.size())});
  for (const FrameRecord::Batch& b : frame.batches) {
    // The search always succeeds, since the first loop put every batch's mesh into the list.
    const int32_t mesh = static_cast<int32_t>(std::find(meshes.begin(), meshes.end(), b.mesh) - meshes.begin());
    out.ints({mesh, b.seeThrough ? 1 : 0, static_cast<int32_t>(b.count)});
    // A batch is a slice of the frame's one instance array, from first on for count entries. The
    // 16 and 4 floats here must match the 20 per instance that ReadLoad takes.
    for (uint32_t i = b.first; i < b.first + b.count; ++i) {
      out.floats(frame.instances[i].model, 16);
      out.floats(frame.instances[i].color, 4);
    }
  }
  out.ints({static_cast<int32_t>(frame.ui.size())});
  for (const FrameRecord::Quad& q : frame.ui) {
    out.floats(q.rect, 4);
    out.floats(q.clip, 4);
    out.floats(q.color, 4);
    out.ints({q.blended ? 1 : 0});
  }
  const bool ok = out.ok() && std::fclose(f) == 0;
  if (!ok) error = "cannot write " + path;
  return ok;
}

// Picks the nearest sample instead of blending two; an empty list gives 0. With 300 samples, p 50
// gives 149.5 + 0.5 = 150 and so v[150], and p 99 gives 296.51, cut to v[296]. The list is taken
// by value, so sorting leaves the caller's order alone.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p / 100.0 * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

}  // namespace

// Opens the window before starting the renderer, since the renderer needs its GL context, then
// sets up one scene and times it. Returns 0 when done and 1 on any failure, with the reason on
// stderr.
int RunRenderBench(const AppOptions& options, int firstScene) {
  const int frames = options.benchRenderFrames.value_or(300);
  WindowConfig config;
  config.width = options.width;
  config.height = options.height;
  // The page draws into its canvas: a browser has no offscreen display of its own.
#if !defined(__EMSCRIPTEN__)
  config.offscreen = true;
#endif
  config.resizable = false;
  // Waiting for the display's refresh would hide how long a frame really takes.
  config.vsync = false;
  // The renderer smooths (or not) through its own buffer, as in the window.
  config.multisamples = 0;
  Window window;
  std::string error;
  if (window.Open(config, error) != Window::OpenResult::Ok) {
    std::fprintf(stderr, "railrush: the render benchmark needs offscreen GL: %s\n", error.c_str());
    return 1;
  }
  Renderer renderer;
  if (!renderer.Init(error)) {
    std::fprintf(stderr, "railrush: the renderer cannot start: %s\n", error.c_str());
    return 1;
  }
  const int w = window.drawableWidth(), h = window.drawableHeight();
  const std::string& scene = options.benchScene;
  // Any other name goes to stageGameScreen: "menu" asks for the main menu and everything else for
  // the loading screen.
  const bool busyScene = scene == "run" || scene == "ad-over-run";
  std::vector<GameObject*> coins;
  if (busyScene) {
    Engine::DestroyAllInScene(true);
    buildScene(coins);
    if (scene == "ad-over-run") showAdvert();
  } else if (!stageGameScreen(firstScene, scene == "menu")) {
    std::fprintf(stderr, "railrush: the %s screen never showed\n", scene.c_str());
    return 1;
  }

  // The window's smoothing on this renderer (msaa_samples, auto unless set). The scene is timed
  // straight into the framebuffer, then smoothed: as the window draws it when it smooths, else 4x,
  // the figure for a player who turns smoothing on here.
  const int windowSamples = renderer.SetMultisamplesFor(Settings::Current().msaaSamples);
  // If the window would draw unsmoothed, windowSamples is 0 and the second pass uses 4; if it
  // would use 2, the second pass uses 2.
  const int smoothedSamples = windowSamples > 0 ? windowSamples : 4;
  for (const int samples : {0, smoothedSamples}) {
    // The game's own screens are timed as the window here draws them.
    if (samples != 0 && scene != "run") break;
    renderer.SetMultisamples(samples);
    std::vector<double> times;
    times.reserve(static_cast<size_t>(frames));
    // The first ten frames are drawn but not counted, so that one-off costs at the start stay out
    // of the figures.
    constexpr int kWarmup = 10;
    RenderStats last;
    // The coins spin, as they do in the game; behind a full-screen advert the run is paused and
    // they stand still.
    const bool spinning = scene == "run";
    for (int f = 0; f < kWarmup + frames; ++f) {
      // The angle depends only on the frame and the coin's number, so every run draws the same
      // pictures. Coin 9 starts at 180 degrees. This happens before the clock starts and is not
      // part of the time.
      for (size_t i = 0; i < coins.size() && spinning; ++i)
        coins[i]->transform().setEulerAngles(Vec3(0, static_cast<float>((f * 3 + i * 20) % 360), 0));
      const Clock::time_point start = Clock::now();
      renderer.Render(w, h);
      // The clock stops only after Finish, so its wait counts towards the frame. Writing the load,
      // the screenshot and the swap all come after and do not.
      renderer.Finish();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      if (f >= kWarmup) times.push_back(ms);
      last = renderer.stats();
      // Only the last frame of the unsmoothed pass is written, f = 309 with 300 frames, so the
      // load and the screenshot show the same frame as the printed counts.
      if (samples == 0 && f == kWarmup + frames - 1 && !options.benchLoadPath.empty()) {
        FrameRecord frame;
        renderer.Record(frame);
        if (!writeLoad(options.benchLoadPath, w, h, frame, error)) {
          std::fprintf(stderr, "railrush: %s\n", error.c_str());
          return 1;
        }
      }
      // Must come before Swap, as GL leaves the back buffer undefined after one.
      if (samples == 0 && f == kWarmup + frames - 1 && !options.screenshotPath.empty()) {
        std::vector<uint8_t> pixels;
        if (!renderer.ReadPixels(w, h, pixels) || !Screenshot::SavePng(options.screenshotPath, w, h, pixels, error)) {
          // ReadPixels has no error text to fill, so an empty string means that reading was the
          // step that failed.
          std::fprintf(stderr, "railrush: screenshot: %s\n", error.empty() ? "cannot read the frame" : error.c_str());
          return 1;
        }
      }
      window.Swap();
    }
    if (samples == 0)
      std::printf("render bench %s %dx%d, %d frames: %d objects drawn, %d culled, %d triangles, %d shadows, %d UI quads, "
                  "%d draw calls; frame median %.2f ms, p99 %.2f ms\n",
                  scene.c_str(), w, h, frames, last.instances, last.culled, last.triangles, last.shadows, last.uiQuads,
                  last.drawCalls, percentile(times, 50), percentile(times, 99));
    else
      std::printf("render bench smoothed %dx%s%s: frame median %.2f ms, p99 %.2f ms\n", samples,
                  windowSamples > 0 ? " as in the window" : " (the window here draws unsmoothed)",
                  renderer.smoothing() ? "" : " (not available, drawn unsmoothed)", percentile(times, 50),
                  percentile(times, 99));
  }
  std::fflush(stdout);
  // The objects go while the window and the renderer still exist; both are locals and are
  // destroyed on return, the renderer first.
  Engine::DestroyAllInScene(true);
  return 0;
}

}  // namespace rr::app
