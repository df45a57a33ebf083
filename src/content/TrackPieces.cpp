#include "content/TrackPieces.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "content/TrackParts.h"
#include "content/TrackTemplates.h"
#include "platform/engine/MeshBuilder.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Prefab.h"

namespace content {

namespace {

using rr::Vec3;

rr::Vec4 C(uint32_t rgb) { return TrackColor(rgb); }

// Each piece looks the same every time, whatever the game's seed.
struct Dice {
  uint32_t seed;
  float next() {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  }
};

// Gravel, three lanes of sleepers and rails, over the piece's length.
void trackBed(rr::MeshBuilder& b, uint32_t gravel, uint32_t sleeper) {
  const float len = kPieceLength, mid = len / 2;
  b.Box({0, kGroundTop - 0.05f, mid}, {8.4f, 0.1f, len}, C(gravel));
  for (float lane : {-2.5f, 0.0f, 2.5f}) {
    for (float z = 0.6f; z < len; z += 1.2f) b.Box({lane, kGroundTop + 0.02f, z}, {1.9f, 0.05f, 0.32f}, C(sleeper));
    for (float r : {-0.62f, 0.62f}) b.Box({lane + r, kGroundTop + 0.07f, mid}, {0.09f, 0.09f, len}, C(0xB0BEC5));
  }
}

void groundFace(rr::GameObject& piece) {
  // A little longer than the piece, so that the runner never meets the seam between two grounds.
  AddFace(piece, "ground", "wall", {0, kGroundTop - 0.5f, kPieceLength / 2}, {kTrackWidth, 1, kPieceLength + 0.2f});
}

rr::Mesh townMesh() {
  rr::MeshBuilder b;
  trackBed(b, 0x9C8F7A, 0x6D4C41);
  Dice d{101};
  static constexpr uint32_t kWalls[] = {0xF4A261, 0xE76F51, 0x2A9D8F, 0xE9C46A, 0x8ECAE6, 0xFFB4A2, 0xB5E48C};
  for (float s : {-1.f, 1.f}) {
    b.Box({s * 6.5f, kGroundTop + 0.1f, 40}, {4.2f, 0.2f, 80}, C(0xCED4DA));  // pavement
    for (float z = 2; z < 78; z += 10 + d.next() * 2) {
      const float w = 7 + d.next() * 3, h = 5 + d.next() * 11, depth = 7 + d.next() * 2;
      const float x = s * (9 + w / 2);
      const uint32_t wall = kWalls[static_cast<int>(d.next() * 7) % 7];
      b.Box({x, kGroundTop + h / 2, z + depth / 2}, {w, h, depth}, C(wall));
      b.Box({x, kGroundTop + h + 0.25f, z + depth / 2}, {w + 0.3f, 0.5f, depth + 0.3f}, C(0x6C757D));
      // Windows on the face toward the track.
      for (float y = 1.5f; y < h - 0.8f; y += 2.2f)
        for (float wz = z + 1.2f; wz < z + depth - 0.8f; wz += 1.8f)
          b.Box({x - s * (w / 2 + 0.01f), kGroundTop + y, wz}, {0.02f, 1.0f, 0.9f}, C(0x1D3557));
    }
    for (float z = 6; z < 80; z += 16) {  // street lamps
      b.Cylinder({s * 5.0f, kGroundTop + 2.2f, z}, 0.08f, 4.4f, C(0x343A40), 6);
      b.Box({s * 4.7f, kGroundTop + 4.4f, z}, {0.7f, 0.15f, 0.3f}, C(0xFFF3B0));
    }
  }
  return b.Build();
}

rr::Mesh stationMesh() {
  rr::MeshBuilder b;
  trackBed(b, 0xA69F98, 0x5E503F);
  for (float s : {-1.f, 1.f}) {
    // Platforms with a yellow edge, canopies on pillars, benches.
    b.Box({s * 6.6f, kGroundTop + 0.5f, 40}, {3.2f, 1.0f, 78}, C(0xDDE5B6));
    b.Box({s * 5.1f, kGroundTop + 1.01f, 40}, {0.25f, 0.02f, 78}, C(0xFFD60A));
    for (float z = 4; z < 78; z += 8) b.Box({s * 7.4f, kGroundTop + 3.5f, z}, {0.25f, 5, 0.25f}, C(0x3A5A40));
    b.Box({s * 6.8f, kGroundTop + 6.1f, 40}, {3.6f, 0.25f, 78}, C(0x588157));
    b.Wedge({s * 6.8f, kGroundTop + 6.6f, 40}, {3.6f, 0.75f, 78}, C(0x3A5A40));
    for (float z = 10; z < 78; z += 16) {
      b.Box({s * 7.0f, kGroundTop + 1.45f, z}, {0.6f, 0.12f, 2.0f}, C(0x7F5539));
      b.Box({s * 7.3f, kGroundTop + 1.8f, z}, {0.1f, 0.6f, 2.0f}, C(0x7F5539));
    }
    // The station's name board and clock.
    b.Box({s * 6.8f, kGroundTop + 5.3f, 40}, {0.1f, 0.8f, 5}, C(0x1B4965));
    b.Cylinder({s * 6.8f, kGroundTop + 5.3f, 30}, 0.45f, 0.1f, C(0xFFFFFF), 12);
  }
  return b.Build();
}

rr::Mesh cuttingMesh() {
  rr::MeshBuilder b;
  trackBed(b, 0x8D8270, 0x5C4033);
  Dice d{202};
  for (float s : {-1.f, 1.f}) {
    // Stepped grass banks rising away from the line, trees on top.
    b.Box({s * 6.2f, kGroundTop + 0.6f, 40}, {2.5f, 1.2f, 80}, C(0x74C69D));
    b.Box({s * 9.0f, kGroundTop + 1.8f, 40}, {3.5f, 3.6f, 80}, C(0x52B788));
    b.Box({s * 13.5f, kGroundTop + 3.2f, 40}, {6.0f, 6.4f, 80}, C(0x40916C));
    for (float z = 3; z < 78; z += 6 + d.next() * 5) {
      const float x = s * (11.5f + d.next() * 4);
      const float h = 1.5f + d.next();
      b.Cylinder({x, kGroundTop + 6.4f + h / 2, z}, 0.25f, h, C(0x7F5539), 6);
      b.Cylinder({x, kGroundTop + 6.4f + h + 1.2f, z}, 1.3f + d.next() * 0.5f, 2.6f, C(0x2D6A4F), 7, 0.0f);
    }
    for (float z = 8; z < 80; z += 20) b.Box({s * 5.3f, kGroundTop + 0.9f, z}, {0.3f, 1.8f, 0.3f}, C(0xFFFFFF));  // signals
  }
  return b.Build();
}

rr::Mesh viaductMesh() {
  rr::MeshBuilder b;
  trackBed(b, 0x99958C, 0x5E503F);
  // The deck's edges with railings, the arches below, the river far down.
  for (float s : {-1.f, 1.f}) {
    b.Box({s * 4.9f, kGroundTop - 0.6f, 40}, {0.8f, 1.3f, 80}, C(0xB08968));
    b.Box({s * 5.1f, kGroundTop + 0.9f, 40}, {0.12f, 0.12f, 80}, C(0x495057));
    for (float z = 1; z < 80; z += 2.5f) b.Box({s * 5.1f, kGroundTop + 0.45f, z}, {0.1f, 0.9f, 0.1f}, C(0x495057));
  }
  b.Box({0, kGroundTop - 1.4f, 40}, {10.6f, 1.2f, 80}, C(0x9C6644));
  for (float z = 10; z < 80; z += 20) b.Box({0, kGroundTop - 9, z}, {6, 15, 3}, C(0x7F5539));
  b.Box({0, kGroundTop - 16.5f, 40}, {160, 0.2f, 80}, C(0x48CAE4));
  for (float s : {-1.f, 1.f}) {
    b.Box({s * 45, kGroundTop - 10, 40}, {30, 13, 80}, C(0x6A994E));
    b.Box({s * 70, kGroundTop - 4, 40}, {25, 25, 80}, C(0x386641));
  }
  return b.Build();
}

rr::Mesh canyonMesh() {
  rr::MeshBuilder b;
  trackBed(b, 0x8D7B68, 0x5C4033);
  Dice d{303};
  for (float s : {-1.f, 1.f}) {
    b.Box({s * 6.5f, kGroundTop + 0.3f, 40}, {3, 0.6f, 80}, C(0xA68A64));
    for (float z = 0; z < 80; z += 8) {
      const float h = 16 + d.next() * 10, w = 5 + d.next() * 3;
      b.Box({s * (8.5f + w / 2), kGroundTop + h / 2, z + 4}, {w, h, 8.2f}, C(d.next() < 0.5f ? 0x936639 : 0x7F5539));
      b.Box({s * (8.5f + w / 2), kGroundTop + h + 0.4f, z + 4}, {w + 0.4f, 0.8f, 8.4f}, C(0x588157));
    }
  }
  return b.Build();
}

// The three waterfall looks: a broad fall on the left cliff, one on the right, or twin falls.
rr::Mesh fallMesh(int which) {
  rr::MeshBuilder b;
  auto fall = [&b](float side, float z, float width) {
    const float x = side * 8.4f;
    b.Box({x, kGroundTop + 10, z}, {0.6f, 20, width}, C(0x90E0EF));
    for (float dz = -width / 2 + 0.5f; dz < width / 2; dz += 1.1f)
      b.Box({x - side * 0.31f, kGroundTop + 10, z + dz}, {0.02f, 20, 0.25f}, C(0xCAF0F8));
    b.Box({side * 6.6f, kGroundTop + 0.65f, z}, {2.2f, 0.1f, width + 3}, C(0xADE8F4));  // the pool and its foam
    b.Box({side * 7.2f, kGroundTop + 0.75f, z}, {1.2f, 0.5f, width + 1}, C(0xFFFFFF));
  };
  if (which == 0) fall(-1, 38, 14);
  if (which == 1) fall(1, 42, 14);
  if (which == 2) {
    fall(-1, 26, 8);
    fall(1, 54, 8);
  }
  return b.Build();
}

// A hint board; its arrow points along +x turned by `turn` degrees (0 right, 90 up, 180 left).
rr::Mesh signMesh(float turn) {
  rr::MeshBuilder b;
  b.Box({0, 1.1f, 0}, {0.12f, 2.6f, 0.12f}, C(0x495057));
  b.Box({0, 2.6f, 0}, {1.6f, 1.2f, 0.08f}, C(0x06D6A0));
  b.SetTransform(glm::translate(rr::Mat4(1), Vec3(0, 2.6f, -0.05f)) *
                 glm::rotate(rr::Mat4(1), glm::radians(turn), Vec3(0, 0, 1)));
  b.Box({-0.15f, 0, 0}, {0.7f, 0.2f, 0.02f}, C(0xFFFFFF));
  // The head: a flat triangle made of a thin wedge lying on its side.
  b.SetTransform(glm::translate(rr::Mat4(1), Vec3(0, 2.6f, -0.05f)) *
                 glm::rotate(rr::Mat4(1), glm::radians(turn), Vec3(0, 0, 1)) *
                 glm::translate(rr::Mat4(1), Vec3(0.35f, 0, 0)) *
                 glm::rotate(rr::Mat4(1), glm::radians(90.f), Vec3(0, 1, 0)) *
                 glm::rotate(rr::Mat4(1), glm::radians(90.f), Vec3(0, 0, 1)));
  b.Wedge({0, 0, 0}, {0.02f, 0.5f, 0.35f}, C(0xFFFFFF));
  return b.Build();
}

rr::MeshId gTown = rr::kNoMesh, gStation = rr::kNoMesh, gCutting = rr::kNoMesh, gViaduct = rr::kNoMesh,
           gCanyon = rr::kNoMesh;
rr::MeshId gSigns[4] = {rr::kNoMesh, rr::kNoMesh, rr::kNoMesh, rr::kNoMesh};
rr::MeshId gFalls[3] = {rr::kNoMesh, rr::kNoMesh, rr::kNoMesh};

rr::GameObject& piece(const char* name, rr::MeshId look) {
  rr::GameObject& p = rr::GameObject::Create(name);
  AddLook(p, look);
  groundFace(p);
  return p;
}

}  // namespace

// Every piece but the waterfall goes by "mainmap", the name of the pieces whose parts stay shown
// when they fall behind the runner.
rr::GameObject& BuildTownPiece() { return piece("mainmap", SharedMesh(gTown, townMesh)); }
rr::GameObject& BuildStationPiece() { return piece("mainmap", SharedMesh(gStation, stationMesh)); }
rr::GameObject& BuildCuttingPiece() { return piece("mainmap", SharedMesh(gCutting, cuttingMesh)); }

rr::GameObject& BuildViaductPiece() {
  rr::GameObject& p = piece("mainmap", SharedMesh(gViaduct, viaductMesh));
  // Over the river the camera drops for the view.
  AddFace(p, "dowleft", "dowleft", {0, 3, kPieceLength / 2}, {9, 8, kPieceLength - 4}, true);
  return p;
}

WaterfallPiece BuildWaterfallPiece() {
  rr::GameObject& p = piece("map4", SharedMesh(gCanyon, canyonMesh));
  // Entering the canyon lifts the camera back to its height and lays the waterfall's coins.
  AddFace(p, "backmap", "backmap", {0, 3, 4}, {9, 8, 8}, true);
  WaterfallPiece out{&p, {}};
  static constexpr const char* kNames[3] = {"tha1", "th2", "th3"};
  for (int i = 0; i < 3; ++i) {
    static rr::Mesh (*const kMakers[3])() = {[] { return fallMesh(0); }, [] { return fallMesh(1); },
                                             [] { return fallMesh(2); }};
    rr::GameObject& look = rr::GameObject::Create(kNames[i], &p);
    AddLook(look, SharedMesh(gFalls[i], kMakers[i]));
    out.looks[i] = &look;
  }
  return out;
}

rr::GameObject& BuildTutorialStretch() {
  rr::GameObject& stretch = rr::GameObject::Create("maphd");
  const rr::Quat straight(1, 0, 0, 0);
  // Swipe right past a train in the middle, back left past one on the right, jump a row of low
  // barriers, roll under a row of high ones; each move has its sign a little before it.
  rr::Instantiate(StationaryTrain(0), Vec3(0, 1.6f, 24), straight, &stretch);
  rr::Instantiate(StationaryTrain(1), Vec3(2.5f, 1.6f, 44), straight, &stretch);
  for (float x : {-2.5f, 0.f, 2.5f}) {
    rr::Instantiate(LowBarrier(), Vec3(x, 0.5f, 54), straight, &stretch);
    rr::Instantiate(HighBarrier(), Vec3(x, 1.4f, 70), straight, &stretch);
  }
  struct Sign {
    float z, side;
    int arrow;  // right, left, up, down
  };
  static rr::Mesh (*const kSignMakers[4])() = {[] { return signMesh(0); }, [] { return signMesh(180); },
                                               [] { return signMesh(90); }, [] { return signMesh(-90); }};
  for (const Sign s : {Sign{9, -1, 0}, Sign{29, 1, 1}, Sign{41, -1, 2}, Sign{56, 1, 3}}) {
    rr::GameObject& sign = rr::GameObject::Create("howtoplaysign", &stretch);
    sign.transform().setLocalPosition({s.side * 4.6f, kGroundTop, s.z});
    AddLook(sign, SharedMesh(gSigns[s.arrow], kSignMakers[s.arrow]));
  }
  return stretch;
}

}  // namespace content
