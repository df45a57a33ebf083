#include "content/TrackTemplates.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "content/TrackParts.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshBuilder.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/SphereCollider.h"
#include "track/Chekdestroi.h"
#include "track/Cotdien.h"
#include "track/Intheitem.h"
#include "track/Shipmuving.h"
#include "track/coin.h"

namespace content {

namespace {

using rr::Vec3;
using rr::Vec4;

Vec4 C(uint32_t rgb) { return TrackColor(rgb); }

constexpr float kHalfCar = kCarLength / 2;
constexpr float kHalfWidth = kCarWidth / 2;

// ------------------------------------------------------------------------------------------
// Trains. A car's origin is its centre, 1.6 above the ground; its roof is at +1.6.

struct CarColors {
  uint32_t body, stripe, roof, window, face;
};

void carBody(rr::MeshBuilder& b, const CarColors& c, float bottom) {
  const float ground = kGroundTop - 1.6f;
  // Bogies and the underframe.
  for (float z : {-2.6f, 2.6f}) b.Box({0, ground + 0.22f, z}, {1.8f, 0.44f, 1.7f}, C(0x37474F));
  b.Box({0, (ground + 0.44f + bottom) / 2, 0}, {2.0f, bottom - ground - 0.44f, kCarLength - 0.6f}, C(0x263238));
  // The body with its roof panel flush at the roof's height.
  b.Box({0, (bottom + 1.55f) / 2, 0}, {kCarWidth, 1.55f - bottom, kCarLength}, C(c.body));
  b.Box({0, 1.575f, 0}, {kCarWidth, 0.05f, kCarLength}, C(c.roof));
  // A stripe and a row of windows down each side.
  for (float s : {-1.f, 1.f}) {
    b.Box({s * (kHalfWidth + 0.01f), -0.35f, 0}, {0.02f, 0.28f, kCarLength - 0.2f}, C(c.stripe));
    for (float z : {-2.5f, -0.85f, 0.85f, 2.5f}) b.Box({s * (kHalfWidth + 0.01f), 0.5f, z}, {0.02f, 0.8f, 1.1f}, C(c.window));
  }
  // The face toward the runner: windscreen, headlights, a coloured panel.
  b.Box({0, -0.2f, -kHalfCar - 0.01f}, {kCarWidth - 0.3f, 1.2f, 0.02f}, C(c.face));
  b.Box({0, 0.65f, -kHalfCar - 0.01f}, {kCarWidth - 0.5f, 0.75f, 0.02f}, C(c.window));
  for (float x : {-0.7f, 0.7f}) b.Box({x, -0.8f, -kHalfCar - 0.02f}, {0.32f, 0.2f, 0.02f}, C(0xFFF59D));
  // The back: a door.
  b.Box({0, 0.05f, kHalfCar + 0.01f}, {0.8f, 2.1f, 0.02f}, C(c.face));
}

rr::Mesh commuterCar() {
  rr::MeshBuilder b;
  carBody(b, {0xD62828, 0xFFFFFF, 0x8D99AE, 0x1D3557, 0xF1FAEE}, -1.35f);
  return b.Build();
}

rr::Mesh metroCar() {
  rr::MeshBuilder b;
  carBody(b, {0x2A9D8F, 0xE9C46A, 0xCFD8DC, 0x264653, 0xE9C46A}, -1.35f);
  return b.Build();
}

rr::Mesh oncomingCar() {
  rr::MeshBuilder b;
  carBody(b, {0xF77F00, 0x003049, 0xEAE2B7, 0x003049, 0xFCBF49}, -1.35f);
  // Big lamps: this one drives at you.
  for (float x : {-0.75f, 0.75f}) b.Box({x, -0.8f, -kHalfCar - 0.03f}, {0.45f, 0.32f, 0.03f}, C(0xFFFFFF));
  return b.Build();
}

// The faces of a car around `car`'s origin.
void carFaces(rr::GameObject& car, const char* roofTag) {
  const float ground = kGroundTop - 1.6f;
  // The front stops below the roof slab, so that running from roof to roof never touches it.
  const float frontTop = 1.25f;
  const float h = frontTop - ground;
  AddFace(car, "front", "die", {0, ground + h / 2, -kHalfCar + 0.15f}, {kCarWidth, h, 0.3f});
  rr::GameObject& sides = AddFace(car, "sides", "ship", {-kHalfWidth + 0.15f, ground + h / 2, 0.15f}, {0.3f, h, kCarLength - 0.3f});
  AddBox(sides, {kHalfWidth - 0.15f, ground + h / 2, 0.15f}, {0.3f, h, kCarLength - 0.3f});
  AddFace(car, "roof", roofTag, {0, 1.45f, 0}, {kCarWidth, 0.3f, kCarLength});
}

rr::MeshId gCommuter = rr::kNoMesh, gMetro = rr::kNoMesh, gOncoming = rr::kNoMesh;

// ------------------------------------------------------------------------------------------
// The ramp car: a slope from the ground up to roof height over its first six units, then a short
// flat top level with the roofs of the cars after it. Origin 0.6 above the ground.

constexpr float kRampOriginY = 0.6f;
constexpr float kRampLength = 6.0f;

rr::Mesh rampCar() {
  rr::MeshBuilder b;
  const float ground = kGroundTop - kRampOriginY;
  const float top = kRoofTop - kRampOriginY;
  const float h = top - ground;
  b.Wedge({0, ground + h / 2, -kHalfCar + kRampLength / 2}, {kCarWidth, h, kRampLength}, C(0x5C6B73));
  b.Box({0, ground + h / 2, kHalfCar - (kCarLength - kRampLength) / 2}, {kCarWidth, h, kCarLength - kRampLength}, C(0x5C6B73));
  // Yellow edges down the slope so that it reads as a ramp from afar.
  const float angle = std::atan2(h, kRampLength);
  const float length = std::sqrt(h * h + kRampLength * kRampLength);
  for (float x : {-kHalfWidth + 0.12f, kHalfWidth - 0.12f}) {
    b.SetTransform(glm::translate(rr::Mat4(1), Vec3(x, ground + h / 2 + 0.02f, -kHalfCar + kRampLength / 2)) *
                   glm::rotate(rr::Mat4(1), -angle, Vec3(1, 0, 0)));
    b.Box({0, 0, 0}, {0.24f, 0.04f, length}, C(0xFFD166));
  }
  b.ResetTransform();
  b.Box({0, top + 0.01f, kHalfCar - 0.8f}, {kCarWidth - 0.4f, 0.02f, 1.2f}, C(0xFFD166));
  for (float s : {-1.f, 1.f}) b.Box({s * (kHalfWidth + 0.01f), ground + 0.6f, 0}, {0.02f, 0.35f, kCarLength}, C(0xEF476F));
  return b.Build();
}

void rampFaces(rr::GameObject& ramp) {
  const float ground = kGroundTop - kRampOriginY;
  const float top = kRoofTop - kRampOriginY;
  const float h = top - ground;
  const float angle = std::atan2(h, kRampLength);
  const float length = std::sqrt(h * h + kRampLength * kRampLength);
  // The slope: a box tilted so that its top face is the ramp's surface. The runner climbs it by
  // being pushed out of it frame after frame, so it is thick: a runner sunk a little deeper than
  // usual into a thin one would be pushed out of its underside and fall through the ramp.
  constexpr float kSlopeThickness = 1.2f;
  const Vec3 mid(0, ground + h / 2, -kHalfCar + kRampLength / 2);
  const Vec3 normal(0, std::cos(angle), -std::sin(angle));
  rr::GameObject& slope = AddFace(ramp, "slope", "upcamera", {0, 0, 0}, {kCarWidth, kSlopeThickness, length});
  slope.transform().setLocalPosition(mid - normal * (kSlopeThickness / 2));
  slope.transform().setLocalEulerAngles(Vec3(-glm::degrees(angle), 0, 0));
  const float flat = kCarLength - kRampLength;
  AddFace(ramp, "top", "taungang", {0, top - 0.15f, kHalfCar - flat / 2}, {kCarWidth, 0.3f, flat});
  // The sides stay below the slope everywhere, so only a runner beside the car meets them.
  const float zBack = -kHalfCar + kRampLength - 1.0f;  // the slope is above `sideHigh` from here on
  const float sideHigh = ground + h * (kRampLength - 1.0f) / kRampLength - 0.1f;
  const float zFront = -kHalfCar + 2.8f;
  const float sideLow = ground + h * 2.8f / kRampLength - 0.1f;
  rr::GameObject& sides = AddFace(ramp, "sides", "shipnotdie", {-kHalfWidth + 0.15f, (ground + sideHigh) / 2, (zBack + kHalfCar) / 2},
                                  {0.3f, sideHigh - ground, kHalfCar - zBack});
  AddBox(sides, {kHalfWidth - 0.15f, (ground + sideHigh) / 2, (zBack + kHalfCar) / 2}, {0.3f, sideHigh - ground, kHalfCar - zBack});
  for (float x : {-kHalfWidth + 0.15f, kHalfWidth - 0.15f})
    AddBox(sides, {x, (ground + sideLow) / 2, (zFront + zBack) / 2}, {0.3f, sideLow - ground, zBack - zFront});
}

rr::MeshId gRamp = rr::kNoMesh;

// ------------------------------------------------------------------------------------------
// Barriers: a board between two posts. The board is deadly head-on; the posts trip a runner who
// changes lane into them. The low one is jumped; the high one and the tall gantry are rolled under.
// The gantry reaches above the roofs, so it cannot be jumped even from a train; some patterns
// leave its lane as the only way on, so it keeps the same gap beneath as the high barrier.

struct BarrierShape {
  float originY;  // where the builder puts it
  float boardBottom, boardTop;  // in world heights
  uint32_t a, b;                // the stripes
};

constexpr BarrierShape kLow{0.5f, kGroundTop, 1.0f, 0xE63946, 0xF1FAEE};
constexpr BarrierShape kHigh{1.4f, 1.0f, 2.6f, 0xFFB703, 0x023047};
constexpr BarrierShape kFull{2.0f, 1.0f, 4.2f, 0x8D99AE, 0xE63946};

rr::Mesh barrierMesh(const BarrierShape& s) {
  rr::MeshBuilder b;
  const float ground = kGroundTop - s.originY;
  const float bottom = s.boardBottom - s.originY, top = s.boardTop - s.originY;
  for (float x : {-1.1f, 1.1f}) b.Box({x, (ground + top) / 2, 0}, {0.18f, top - ground, 0.18f}, C(0x495057));
  if (s.boardBottom <= kGroundTop + 0.01f) {
    // The low barrier: two striped rails.
    for (float y0 : {0.15f, 0.6f}) {
      const float y = y0 - s.originY;
      for (int i = 0; i < 6; ++i)
        b.Box({-1.15f + 0.3833f * (i + 0.5f), y + 0.2f, 0}, {0.3833f, 0.4f, 0.12f}, C(i % 2 ? s.b : s.a));
    }
  } else if (s.boardTop > kRoofTop) {
    // The gantry: a tall grey board with red and white bands, thick legs.
    for (float x : {-1.1f, 1.1f}) b.Box({x, (ground + top) / 2, 0}, {0.3f, top - ground, 0.3f}, C(0x343A40));
    b.Box({0, (bottom + top) / 2, 0}, {kCarWidth, top - bottom, 0.3f}, C(s.a));
    for (int i = 0; i < 4; ++i)
      b.Box({0, bottom + 0.25f + 0.8f * i, -0.16f}, {kCarWidth, 0.35f, 0.02f}, C(i % 2 ? 0xF1FAEE : s.b));
    for (float x : {-0.8f, 0.8f}) b.Sphere({x, top + 0.15f, 0}, 0.15f, C(0xFB8500), 8, 4);
  } else {
    // The high barrier: a sign board with chevrons, room to roll beneath.
    b.Box({0, (bottom + top) / 2, 0}, {kCarWidth, top - bottom, 0.15f}, C(s.a));
    for (int i = 0; i < 4; ++i) b.Box({-0.9f + 0.6f * i, (bottom + top) / 2, -0.08f}, {0.2f, (top - bottom) * 0.7f, 0.02f}, C(s.b));
    b.Sphere({0, top + 0.15f, 0}, 0.15f, C(0xFB8500), 8, 4);
  }
  return b.Build();
}

void barrierFaces(rr::GameObject& bar, const BarrierShape& s) {
  const float ground = kGroundTop - s.originY;
  const float bottom = s.boardBottom - s.originY, top = s.boardTop - s.originY;
  AddFace(bar, "board", "die", {0, (bottom + top) / 2, 0}, {kCarWidth, top - bottom, 0.3f});
  rr::GameObject& posts = AddFace(bar, "posts", "thanhchan", {-1.2f, (ground + top) / 2, 0}, {0.1f, top - ground, 0.34f});
  AddBox(posts, {1.2f, (ground + top) / 2, 0}, {0.1f, top - ground, 0.34f});
}

rr::MeshId gLow = rr::kNoMesh, gHigh = rr::kNoMesh, gFull = rr::kNoMesh;

// ------------------------------------------------------------------------------------------
// Bridges: a road deck high over all three lanes, on pillars outside the track. Built with the
// origin 2.4 above the ground; the runner's best jump from a roof stays under the deck.

constexpr float kBridgeOriginY = 2.4f;
constexpr float kDeckBottom = 8.0f, kDeckTop = 9.0f;

rr::Mesh bridgeMesh(int pier) {
  rr::MeshBuilder b;
  const float ground = kGroundTop - kBridgeOriginY;
  const float deckLo = kDeckBottom - kBridgeOriginY, deckHi = kDeckTop - kBridgeOriginY;
  b.Box({0, (deckLo + deckHi) / 2, 0}, {13, deckHi - deckLo, 3}, C(0x6D6875));
  b.Box({0, deckLo + 0.08f, 0}, {13, 0.16f, 3.2f}, C(0xB5838D));
  for (float z : {-1.4f, 1.4f}) b.Box({0, deckHi + 0.35f, z}, {13, 0.7f, 0.12f}, C(0xE5989B));
  for (float x : {-5.2f, 5.2f}) b.Box({x, (ground + deckLo) / 2, 0}, {0.8f, deckLo - ground, 1.2f}, C(0x6D6875));
  if (pier != 0) {
    const float x = 2.5f * static_cast<float>(pier);
    b.Box({x, (ground + deckLo) / 2, 0.15f}, {kCarWidth, deckLo - ground, 2.0f}, C(0x9D4E3D));
    for (float y = ground + 0.5f; y < deckLo; y += 0.7f) b.Box({x, y, -0.86f}, {kCarWidth, 0.06f, 0.02f}, C(0x6B2E22));
    b.Box({x, ground + 1.2f, -0.87f}, {1.4f, 0.5f, 0.02f}, C(0xFFD60A));
  }
  return b.Build();
}

void bridgeFaces(rr::GameObject& bridge, int pier) {
  const float ground = kGroundTop - kBridgeOriginY;
  const float deckLo = kDeckBottom - kBridgeOriginY, deckHi = kDeckTop - kBridgeOriginY;
  AddFace(bridge, "deck", "cau", {0, (deckLo + deckHi) / 2, 0}, {13, deckHi - deckLo, 3});
  rr::GameObject& pillars = AddFace(bridge, "pillars", "cau", {-5.2f, (ground + deckLo) / 2, 0}, {0.8f, deckLo - ground, 1.2f});
  AddBox(pillars, {5.2f, (ground + deckLo) / 2, 0}, {0.8f, deckLo - ground, 1.2f});
  if (pier != 0) {
    const float x = 2.5f * static_cast<float>(pier);
    AddFace(bridge, "pierfront", "die", {x, (ground + deckLo) / 2, -0.85f}, {kCarWidth, deckLo - ground, 0.3f});
    AddFace(bridge, "pier", "cau", {x, (ground + deckLo) / 2, 0.15f}, {kCarWidth, deckLo - ground, 1.7f});
  }
}

rr::MeshId gBridge = rr::kNoMesh, gBridgeLeft = rr::kNoMesh, gBridgeRight = rr::kNoMesh;

// ------------------------------------------------------------------------------------------
// The power pole between two lanes, origin 2.0 above the ground.

constexpr float kPoleOriginY = 2.0f;
constexpr float kPoleTop = 7.0f;

rr::Mesh poleMesh() {
  rr::MeshBuilder b;
  const float ground = kGroundTop - kPoleOriginY, top = kPoleTop - kPoleOriginY;
  b.Cylinder({0, (ground + top) / 2, 0}, 0.14f, top - ground, C(0x7F5539), 8);
  b.Box({0, top - 0.5f, 0}, {1.8f, 0.12f, 0.12f}, C(0x582F0E));
  for (float x : {-0.8f, 0.8f}) b.Cylinder({x, top - 0.35f, 0}, 0.06f, 0.2f, C(0xE0E1DD), 6);
  return b.Build();
}

rr::Mesh lampMesh() {
  rr::MeshBuilder b;
  b.Sphere({0, 0, 0}, 0.16f, C(0xFF595E), 8, 5);
  return b.Build();
}

rr::MeshId gPole = rr::kNoMesh, gLamp = rr::kNoMesh;

// ------------------------------------------------------------------------------------------
// Coin and items.

rr::Mesh coinMesh() {
  rr::MeshBuilder b;
  b.SetTransform(glm::rotate(rr::Mat4(1), glm::radians(90.f), Vec3(1, 0, 0)));
  b.Cylinder({0, 0, 0}, 0.4f, 0.1f, C(0xFFC300), 14);
  b.Cylinder({0, 0, 0}, 0.28f, 0.13f, C(0xFFE169), 14);
  return b.Build();
}

rr::Mesh magnetMesh() {
  rr::MeshBuilder b;
  for (float x : {-0.25f, 0.25f}) {
    b.Box({x, 0.05f, 0}, {0.22f, 0.55f, 0.22f}, C(0xE63946));
    b.Box({x, -0.3f, 0}, {0.22f, 0.16f, 0.22f}, C(0xE9ECEF));
  }
  b.Box({0, 0.38f, 0}, {0.72f, 0.2f, 0.22f}, C(0xE63946));
  return b.Build();
}

rr::Mesh jetpackMesh() {
  rr::MeshBuilder b;
  for (float x : {-0.2f, 0.2f}) {
    b.Cylinder({x, 0.05f, 0}, 0.16f, 0.6f, C(0x52B788), 10);
    b.Cylinder({x, -0.38f, 0}, 0.12f, 0.26f, C(0xFF9F1C), 8, 0.02f);
  }
  b.Box({0, 0.1f, 0.1f}, {0.3f, 0.4f, 0.12f}, C(0x2D6A4F));
  return b.Build();
}

rr::Mesh longJetpackMesh() {
  rr::MeshBuilder b;
  for (float x : {-0.24f, 0.24f}) {
    b.Cylinder({x, 0, 0}, 0.17f, 0.8f, C(0xADB5BD), 10);
    b.Cylinder({x, 0.55f, 0}, 0.17f, 0.3f, C(0xD00000), 10, 0.0f);
    b.Cylinder({x, -0.5f, 0}, 0.13f, 0.25f, C(0xFFBA08), 8, 0.02f);
  }
  b.Box({0, -0.2f, 0}, {0.9f, 0.08f, 0.3f}, C(0x3F37C9));
  return b.Build();
}

rr::Mesh sneakersMesh() {
  rr::MeshBuilder b;
  b.Box({0, -0.25f, 0.05f}, {0.4f, 0.12f, 0.8f}, C(0xFFFFFF));
  b.Box({0, -0.05f, -0.1f}, {0.38f, 0.3f, 0.5f}, C(0x7B2CBF));
  b.Box({0, -0.1f, 0.3f}, {0.36f, 0.18f, 0.3f}, C(0x9D4EDD));
  b.Cylinder({0, -0.42f, 0}, 0.12f, 0.2f, C(0xC0C0C0), 8);
  return b.Build();
}

rr::Mesh doubleCoinsMesh() {
  rr::MeshBuilder b;
  b.SetTransform(glm::rotate(rr::Mat4(1), glm::radians(90.f), Vec3(1, 0, 0)));
  b.Cylinder({0, 0.06f, 0}, 0.42f, 0.1f, C(0xFFC300), 14);
  b.Cylinder({0, -0.06f, 0}, 0.42f, 0.1f, C(0xFFD60A), 14);
  b.ResetTransform();
  for (float a : {45.f, -45.f}) {
    b.SetTransform(glm::rotate(rr::Mat4(1), glm::radians(a), Vec3(0, 0, 1)));
    b.Box({0, 0, -0.13f}, {0.12f, 0.55f, 0.04f}, C(0x2DC653));
  }
  return b.Build();
}

rr::Mesh hoverboardMesh() {
  rr::MeshBuilder b;
  b.SetTransform(glm::rotate(rr::Mat4(1), glm::radians(70.f), Vec3(1, 0, 0)));
  b.Box({0, 0, 0}, {0.45f, 0.06f, 1.1f}, C(0x1E6FD9));
  b.Box({0, 0.035f, 0}, {0.12f, 0.02f, 1.2f}, C(0xFFD60A));
  b.Box({0, -0.05f, 0.3f}, {0.3f, 0.04f, 0.18f}, C(0x7DF9FF));
  b.Box({0, -0.05f, -0.3f}, {0.3f, 0.04f, 0.18f}, C(0x7DF9FF));
  return b.Build();
}

rr::Mesh mysteryBoxMesh() {
  rr::MeshBuilder b;
  b.Box({0, 0, 0}, {0.7f, 0.7f, 0.7f}, C(0x8338EC));
  b.Box({0, 0, 0}, {0.72f, 0.72f, 0.14f}, C(0xFFBE0B));
  b.Box({0, 0, 0}, {0.14f, 0.72f, 0.72f}, C(0xFFBE0B));
  b.Sphere({0, 0.42f, 0}, 0.12f, C(0xFFBE0B), 8, 4);
  return b.Build();
}

rr::Mesh keyMesh() {
  rr::MeshBuilder b;
  b.SetTransform(glm::rotate(rr::Mat4(1), glm::radians(90.f), Vec3(1, 0, 0)));
  b.Cylinder({0, 0, -0.28f}, 0.2f, 0.08f, C(0x00B4D8), 12);
  b.Cylinder({0, 0, -0.28f}, 0.09f, 0.1f, C(0x023E8A), 10);
  b.ResetTransform();
  b.Box({0, 0.05f, 0}, {0.08f, 0.55f, 0.08f}, C(0x00B4D8));
  b.Box({0.08f, -0.12f, 0}, {0.14f, 0.06f, 0.08f}, C(0x00B4D8));
  b.Box({0.08f, -0.02f, 0}, {0.1f, 0.06f, 0.08f}, C(0x00B4D8));
  return b.Build();
}

rr::MeshId gCoin = rr::kNoMesh;
rr::MeshId gItems[game::kPowerupCount] = {rr::kNoMesh, rr::kNoMesh, rr::kNoMesh, rr::kNoMesh,
                                          rr::kNoMesh, rr::kNoMesh, rr::kNoMesh, rr::kNoMesh};

// ------------------------------------------------------------------------------------------
// The 40-unit rail piece, laid from its own origin.

rr::Mesh railPieceMesh() {
  rr::MeshBuilder b;
  const float len = kRailPieceLength, mid = len / 2;
  b.Box({0, kGroundTop - 0.05f, mid}, {8.2f, 0.1f, len}, C(0x8A817C));
  for (float s : {-1.f, 1.f}) {
    b.Box({s * 7.6f, kGroundTop - 0.04f, mid}, {7, 0.1f, len}, C(0x90BE6D));
    b.Box({s * 4.5f, kGroundTop + 0.3f, mid}, {0.4f, 0.9f, len}, C(0xB7B7A4));  // low kerb walls
  }
  for (float lane : {-2.5f, 0.0f, 2.5f}) {
    for (float z = 0.6f; z < len; z += 1.2f) b.Box({lane, kGroundTop + 0.02f, z}, {1.9f, 0.05f, 0.34f}, C(0xADA7A0));
    for (float r : {-0.62f, 0.62f}) b.Box({lane + r, kGroundTop + 0.07f, mid}, {0.09f, 0.09f, len}, C(0xCED4DA));
  }
  for (float z = 5; z < len; z += 10)
    for (float s : {-1.f, 1.f}) b.Box({s * 4.5f, kGroundTop + 1.2f, z}, {0.25f, 1.0f, 0.25f}, C(0x495057));
  return b.Build();
}

rr::MeshId gRail = rr::kNoMesh;

}  // namespace

rr::Prefab StationaryTrain(int look) {
  if (look == 0)
    return {"makeemtyshipdie", [](rr::GameObject& car) {
              AddLook(car, SharedMesh(gCommuter, commuterCar), true);
              carFaces(car, "headship");
              // The air just past the end of the roof: the runner's fall begins here.
              AddFace(car, "down", "down", {0, 2.4f, kHalfCar + 0.3f}, {kCarWidth, 1.6f, 0.6f}, true);
            }};
  return {"makeemtyshipdie", [](rr::GameObject& car) {
            AddLook(car, SharedMesh(gMetro, metroCar), true);
            carFaces(car, "headship");
            AddFace(car, "down", "down", {0, 2.4f, kHalfCar + 0.3f}, {kCarWidth, 1.6f, 0.6f}, true);
          }};
}

rr::Prefab OncomingTrain() {
  return {"makeemtyshipdiemuving", [](rr::GameObject& home) {
            // The body drives; the object itself stays where the pattern put it, as its home.
            rr::GameObject& body = rr::GameObject::Create("tauchetdi", &home);
            AddLook(body, SharedMesh(gOncoming, oncomingCar), true);
            carFaces(body, "mai");
            home.AddComponent<game::Shipmuving>();
          }};
}

rr::Prefab RampCar() {
  return {"makeemtyship", [](rr::GameObject& ramp) {
            AddLook(ramp, SharedMesh(gRamp, rampCar), true);
            rampFaces(ramp);
          }};
}

rr::Prefab LowBarrier() {
  return {"makeembars_smore", [](rr::GameObject& bar) {
            AddLook(bar, SharedMesh(gLow, [] { return barrierMesh(kLow); }));
            barrierFaces(bar, kLow);
          }};
}

rr::Prefab HighBarrier() {
  return {"makeembars_big", [](rr::GameObject& bar) {
            AddLook(bar, SharedMesh(gHigh, [] { return barrierMesh(kHigh); }));
            barrierFaces(bar, kHigh);
          }};
}

rr::Prefab FullBarrier() {
  return {"makeembars_biger", [](rr::GameObject& bar) {
            AddLook(bar, SharedMesh(gFull, [] { return barrierMesh(kFull); }), true);
            barrierFaces(bar, kFull);
          }};
}

rr::Prefab Bridge() {
  return {"makeembridge", [](rr::GameObject& bridge) {
            AddLook(bridge, SharedMesh(gBridge, [] { return bridgeMesh(0); }));
            bridgeFaces(bridge, 0);
          }};
}

rr::Prefab BridgeLeft() {
  return {"makeembridgeleft", [](rr::GameObject& bridge) {
            AddLook(bridge, SharedMesh(gBridgeLeft, [] { return bridgeMesh(-1); }));
            bridgeFaces(bridge, -1);
          }};
}

rr::Prefab BridgeRight() {
  return {"makeembridgerigh", [](rr::GameObject& bridge) {
            AddLook(bridge, SharedMesh(gBridgeRight, [] { return bridgeMesh(1); }));
            bridgeFaces(bridge, 1);
          }};
}

rr::Prefab PowerPole() {
  return {"powerpoles", [](rr::GameObject& pole) {
            AddLook(pole, SharedMesh(gPole, poleMesh));
            AddFace(pole, "pole", "shipnotdie", {0, (kGroundTop + kPoleTop) / 2 - kPoleOriginY, 0},
                    {0.3f, kPoleTop - kGroundTop, 0.3f});
            rr::GameObject& lamp = rr::GameObject::Create("cd", &pole);
            lamp.transform().setLocalPosition({0, kPoleTop - kPoleOriginY + 0.1f, 0});
            auto& r = lamp.AddComponent<rr::MeshRenderer>(SharedMesh(gLamp, lampMesh), rr::Material{});
            r.material.emission = Vec3(0.9f, 0.2f, 0.2f);
            pole.AddComponent<game::Cotdien>();
          }};
}

rr::Prefab Coin() {
  return {"coin", [](rr::GameObject& coin) {
            coin.setTag("coin");
            auto& volume = coin.AddComponent<rr::SphereCollider>();
            volume.setIsTrigger(true);
            volume.setRadius(0.5f);
            rr::GameObject& spin = rr::GameObject::Create("Coincon", &coin);
            auto& r = spin.AddComponent<rr::MeshRenderer>(SharedMesh(gCoin, coinMesh), rr::Material{});
            r.material.emission = Vec3(0.35f, 0.25f, 0.0f);
            // Asleep and unseen until the proximity volume reaches it.
            spin.SetActive(false);
            coin.AddComponent<game::Chekdestroi>().setEnabled(false);
          }};
}

rr::MeshId CoinLook() { return SharedMesh(gCoin, coinMesh); }

rr::Prefab StartCoin() {
  return {"startcoin", [](rr::GameObject& coin) {
            coin.setTag("coin");
            auto& volume = coin.AddComponent<rr::SphereCollider>();
            volume.setIsTrigger(true);
            volume.setRadius(0.5f);
            rr::GameObject& spin = rr::GameObject::Create("Coincon", &coin);
            auto& r = spin.AddComponent<rr::MeshRenderer>(CoinLook(), rr::Material{});
            r.material.emission = Vec3(0.35f, 0.25f, 0.0f);
            coin.AddComponent<game::coin>().rotaychidcoimian = &spin;
          }};
}

namespace {
// Each power-up's look, in the order of its rows.
constexpr rr::Mesh (*kLooks[game::kPowerupCount])() = {
    magnetMesh, jetpackMesh, longJetpackMesh, sneakersMesh, doubleCoinsMesh, hoverboardMesh, mysteryBoxMesh, keyMesh,
};
}  // namespace

rr::MeshId ItemMesh(TrackItem item) {
  const int i = static_cast<int>(item);
  return SharedMesh(gItems[i], kLooks[i]);
}

rr::Prefab Item(TrackItem item) {
  const game::PowerupKind& kind = game::PowerupOf(item);
  return {kind.templateName, [item, &kind](rr::GameObject& o) {
            o.setTag(kind.tag);
            auto& volume = o.AddComponent<rr::SphereCollider>();
            volume.setIsTrigger(true);
            volume.setRadius(0.6f);
            rr::GameObject& turn = rr::GameObject::Create("conitem", &o);
            auto& r = turn.AddComponent<rr::MeshRenderer>(ItemMesh(item), rr::Material{});
            r.material.emission = Vec3(0.15f);
            r.castsShadow = true;
            turn.SetActive(false);
            o.AddComponent<game::Intheitem>().setEnabled(false);
          }};
}

rr::Prefab RailPiece() {
  return {"mainmap", [](rr::GameObject& piece) {
            AddLook(piece, SharedMesh(gRail, railPieceMesh));
            AddFace(piece, "ground", "wall", {0, kGroundTop - 0.5f, kRailPieceLength / 2},
                    {kTrackWidth, 1, kRailPieceLength});
          }};
}

}  // namespace content
