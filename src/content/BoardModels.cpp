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

// The blaze board: a dark red deck with flames painted from its nose back (yellow inside orange
// inside red tongues), an orange rim and glowing pads.
rr::Mesh blazeBoard() {
  rr::MeshBuilder b;
  b.Box({0, 0, 0}, {0.52f, 0.06f, 1.3f}, C(0x9D0208));
  b.Cylinder({0, 0, 0.65f}, 0.26f, 0.06f, C(0x9D0208), 10);
  b.Cylinder({0, 0, -0.65f}, 0.26f, 0.06f, C(0x9D0208), 10);
  b.Box({0.27f, 0.005f, 0}, {0.03f, 0.07f, 1.3f}, C(0xF77F00));
  b.Box({-0.27f, 0.005f, 0}, {0.03f, 0.07f, 1.3f}, C(0xF77F00));
  // Three tongues of flame, each a wedge rising toward the nose, the hotter colour on top.
  const float xs[3] = {-0.15f, 0, 0.15f};
  const float lengths[3] = {0.7f, 1.05f, 0.8f};
  for (int i = 0; i < 3; ++i) {
    const float z = 0.72f - lengths[i] / 2;
    b.Box({xs[i], 0.034f, z}, {0.13f, 0.012f, lengths[i]}, C(0xE85D04));
    b.Box({xs[i], 0.042f, z + 0.08f}, {0.08f, 0.012f, lengths[i] * 0.7f}, C(0xFFBA08));
  }
  b.Cylinder({0, 0.036f, 0.66f}, 0.2f, 0.012f, C(0xE85D04), 10);
  b.Cylinder({0, 0.044f, 0.68f}, 0.12f, 0.012f, C(0xFFBA08), 10);
  b.Box({0, -0.05f, 0.4f}, {0.3f, 0.04f, 0.2f}, C(0xFFD166));
  b.Box({0, -0.05f, -0.4f}, {0.3f, 0.04f, 0.2f}, C(0xFFD166));
  return b.Build();
}

rr::MeshId meshOf(int design) {
  static rr::MeshId cache[3] = {rr::kNoMesh, rr::kNoMesh, rr::kNoMesh};
  if (cache[design] == rr::kNoMesh) {
    switch (design) {
      case 0: cache[design] = rr::Mesh::Add(classicBoard()); break;
      case 1: cache[design] = rr::Mesh::Add(roundBoard()); break;
      default: cache[design] = rr::Mesh::Add(blazeBoard()); break;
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
