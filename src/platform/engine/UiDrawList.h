#pragma once
// What the UI toolkit hands the renderer each frame: screen-space quads in window pixels (origin
// bottom left), drawn in order after the 3D scene. Rounded boxes are drawn procedurally from the
// corner radius; text and images sample a texture of the TextureRegistry.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace rr {

struct UiQuad {
  Vec2 min{0};
  Vec2 max{0};
  Vec4 color{1};
  float cornerRadius = 0;  // pixels; 0 draws a sharp box
  int texture = -1;        // TextureRegistry id, -1 for a flat colour
  Vec2 uvMin{0};
  Vec2 uvMax{1};
  Vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};  // min x, min y, max x, max y in pixels
};

class UiDrawList {
 public:
  static UiDrawList& Current();
  void Clear() {
    quads_.clear();
    ++version_;
  }
  void Add(const UiQuad& q) {
    quads_.push_back(q);
    ++version_;
  }
  // Puts `n` quads in place of the `count` from `first` on; the quads after them keep their order.
  void Replace(size_t first, size_t count, const UiQuad* quads, size_t n) {
    Splice(quads_, first, count, quads, n);
    ++version_;
  }
  const std::vector<UiQuad>& quads() const { return quads_; }

  // The same on any list of quads: what does not fit the list's room makes it grow, anything else
  // moves within it.
  static void Splice(std::vector<UiQuad>& list, size_t first, size_t count, const UiQuad* quads, size_t n);
  // Changes whenever the list does, so that a reader can keep what it made of it.
  uint64_t version() const { return version_; }

 private:
  std::vector<UiQuad> quads_;
  uint64_t version_ = 0;
};

}  // namespace rr
