#include "content/HouseAdArtwork.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "content/InterfaceKit.h"
#include "platform/engine/GameObject.h"

namespace content {

namespace {

// One shape of a scene: its centre and size as fractions of the band, its colour, and how round
// its corners are (0: square, 0.5: a disc or a pill).
struct Shape {
  float x, y, w, h;
  uint32_t rgb;
  float round = 0;
};

struct Scene {
  std::string_view art;
  std::vector<Shape> shapes;  // back to front
};

const std::vector<Scene>& scenes() {
  static const std::vector<Scene> all = {
      {"harbour",
       {{0.82f, 0.72f, 0.16f, 0.34f, 0xFFD166, 0.5f},   // the sun
        {0.5f, 0.16f, 1.f, 0.32f, 0x1D4E89},              // the sea
        {0.5f, 0.34f, 1.f, 0.06f, 0x4CC9F0, 0.5f},        // a wave's crest
        {0.36f, 0.36f, 0.32f, 0.12f, 0x8D5524, 0.4f},     // the near boat's hull
        {0.36f, 0.58f, 0.015f, 0.36f, 0x5C3A1E},          // its mast
        {0.43f, 0.6f, 0.12f, 0.3f, 0xFFFFFF, 0.1f},       // its sail
        {0.72f, 0.3f, 0.16f, 0.07f, 0xE63946, 0.4f},      // a far boat
        {0.72f, 0.41f, 0.06f, 0.16f, 0xFFFFFF, 0.1f}}},
      {"kites",
       {{0.2f, 0.25f, 0.3f, 0.2f, 0xFFFFFF, 0.5f},        // clouds
        {0.3f, 0.3f, 0.2f, 0.22f, 0xFFFFFF, 0.5f},
        {0.78f, 0.7f, 0.26f, 0.16f, 0xFFFFFF, 0.5f},
        {0.55f, 0.62f, 0.14f, 0.3f, 0xF72585, 0.15f},     // the big kite
        {0.55f, 0.62f, 0.14f, 0.03f, 0xFFFFFF},
        {0.55f, 0.38f, 0.012f, 0.2f, 0x14213D},           // its string and tail
        {0.53f, 0.3f, 0.03f, 0.05f, 0xFFB703, 0.5f},
        {0.57f, 0.24f, 0.03f, 0.05f, 0xFFB703, 0.5f},
        {0.25f, 0.72f, 0.08f, 0.17f, 0x2BB673, 0.15f}}},  // a small kite far off
      {"golf",
       {{0.5f, 0.12f, 1.f, 0.24f, 0x1D4E89},              // the water round the island
        {0.5f, 0.26f, 0.8f, 0.24f, 0x2BB673, 0.5f},       // the island
        {0.62f, 0.27f, 0.12f, 0.05f, 0x14213D, 0.5f},     // the hole
        {0.62f, 0.5f, 0.012f, 0.44f, 0xFFFFFF},           // the flag's pole
        {0.67f, 0.65f, 0.09f, 0.13f, 0xE63946, 0.1f},     // the flag
        {0.3f, 0.31f, 0.045f, 0.095f, 0xFFFFFF, 0.5f}}},  // the ball
      {"bakery",
       {{0.5f, 0.1f, 1.f, 0.2f, 0x8D5524},                // the counter
        {0.28f, 0.3f, 0.18f, 0.2f, 0xFFD166, 0.15f},      // a cupcake's case
        {0.28f, 0.46f, 0.22f, 0.2f, 0xFFC8DD, 0.5f},      // its frosting
        {0.28f, 0.6f, 0.05f, 0.1f, 0xE63946, 0.5f},       // its cherry
        {0.62f, 0.3f, 0.18f, 0.2f, 0x4CC9F0, 0.15f},
        {0.62f, 0.46f, 0.22f, 0.2f, 0xFFFFFF, 0.5f},
        {0.62f, 0.6f, 0.05f, 0.1f, 0xE63946, 0.5f},
        {0.85f, 0.68f, 0.1f, 0.2f, 0xFFFFFF, 0.5f},       // bubbles
        {0.9f, 0.45f, 0.06f, 0.12f, 0xFFFFFF, 0.5f}}},
  };
  return all;
}

}  // namespace

bool HouseAdArtwork::Draw(std::string_view art, rr::GameObject& band) {
  const auto& all = scenes();
  const auto scene = std::find_if(all.begin(), all.end(), [art](const Scene& s) { return s.art == art; });
  if (scene == all.end()) return false;
  // The shapes go first among the band's children, so that its texts stay on top of them.
  const rr::Vec2 bandSize = band.GetComponent<rr::ui::RectTransform>()->sizeDelta();
  int n = 0;
  for (const Shape& s : scene->shapes) {
    const rr::Vec2 size(s.w * bandSize.x, s.h * bandSize.y);
    rr::GameObject& o = ui::Box("HouseAdArt" + std::to_string(n++), band, rr::Vec2(s.x, s.y), rr::Vec2(0.5f),
                                rr::Vec2(0), size);
    ui::Card(o, ui::Rgb(s.rgb), s.round * std::min(size.x, size.y)).setRaycastTarget(false);
  }
  return true;
}

}  // namespace content
