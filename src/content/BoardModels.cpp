#include "content/BoardModels.h"

#include "platform/engine/Material.h"
#include "platform/engine/MeshBuilder.h"
#include "platform/engine/MeshRenderer.h"

namespace content {

namespace {

rr::Vec4 C(uint32_t rgb) { return rr::Material::ColorFromRgb(rgb); }

// The classic board: a long blue deck with a yellow flash and glowing pads.
rr::Mesh classicBoard() {
  rr::MeshBuilder b;
  b.Box({0, 0, 0}, {0.5f, 0.06f, 1.3f}, C(0x1E6FD9));
  b.Cylinder({0, 0, 0.65f}, 0.25f, 0.06f, C(0x1E6FD9), 10);
  b.Cylinder({0, 0, -0.65f}, 0.25f, 0.06f, C(0x1E6FD9), 10);
  b.Box({0, 0.035f, 0}, {0.14f, 0.02f, 1.5f}, C(0xFFD60A));
  b.Box({0, -0.05f, 0.4f}, {0.3f, 0.04f, 0.2f}, C(0x7DF9FF));
  b.Box({0, -0.05f, -0.4f}, {0.3f, 0.04f, 0.2f}, C(0x7DF9FF));
  return b.Build();
}

// The round board: a wide pink disc with a white ring.
rr::Mesh roundBoard() {
  rr::MeshBuilder b;
  b.Cylinder({0, 0, 0}, 0.62f, 0.07f, C(0xFF4FA3), 16);
  b.Cylinder({0, 0.02f, 0}, 0.5f, 0.05f, C(0xFFFFFF), 16);
  b.Cylinder({0, 0.03f, 0}, 0.42f, 0.05f, C(0xFF4FA3), 16);
  b.Cylinder({0, -0.05f, 0}, 0.3f, 0.04f, C(0xFFF275), 12);
  return b.Build();
}

// The shark board: a grey shark with a white belly, a fin at the back and a tail.
rr::Mesh sharkBoard() {
  rr::MeshBuilder b;
  b.Box({0, 0, 0}, {0.5f, 0.07f, 1.3f}, C(0x6C7A89));
  b.Box({0, -0.03f, 0}, {0.42f, 0.03f, 1.2f}, C(0xF1F1F1));
  b.Wedge({0, 0.08f, 0.75f}, {0.5f, 0.07f, 0.3f}, C(0x6C7A89));  // the snout
  b.Box({0.12f, 0.05f, 0.6f}, {0.05f, 0.03f, 0.05f}, C(0x111111));
  b.Box({-0.12f, 0.05f, 0.6f}, {0.05f, 0.03f, 0.05f}, C(0x111111));
  b.SetTransform(glm::mat4(1));
  b.Cylinder({0, 0.14f, -0.3f}, 0.12f, 0.22f, C(0x56616D), 3, 0);  // the fin
  b.Box({0, 0.02f, -0.78f}, {0.46f, 0.05f, 0.16f}, C(0x56616D));   // the tail
  return b.Build();
}

rr::MeshId meshOf(int design) {
  static rr::MeshId cache[3] = {rr::kNoMesh, rr::kNoMesh, rr::kNoMesh};
  if (cache[design] == rr::kNoMesh) {
    switch (design) {
      case 0: cache[design] = rr::Mesh::Add(classicBoard()); break;
      case 1: cache[design] = rr::Mesh::Add(roundBoard()); break;
      default: cache[design] = rr::Mesh::Add(sharkBoard()); break;
    }
  }
  return cache[design];
}

}  // namespace

rr::GameObject& BuildBoardHolder(rr::GameObject& parent, std::string_view name) {
  rr::GameObject& holder = rr::GameObject::Create(name, &parent);
  for (int i = 0; i < 3; ++i) {
    rr::GameObject& board = rr::GameObject::Create(kBoardNames[i], &holder);
    board.AddComponent<rr::MeshRenderer>(meshOf(i), rr::Material{}).castsShadow = true;
  }
  return holder;
}

}  // namespace content
