#pragma once
// Pixel images the renderer uploads on demand: the glyph atlas (one channel, coverage) and pictures
// (four channels, RGBA). A texture's version changes when its pixels do, so the renderer re-uploads.
#include <cstdint>
#include <vector>

namespace rr {

struct Texture {
  int width = 0;
  int height = 0;
  int channels = 4;  // 1: coverage (drawn as alpha of the quad's colour); 4: RGBA
  std::vector<uint8_t> pixels;
  uint32_t version = 1;
};

class TextureRegistry {
 public:
  static int Add(Texture texture);
  static Texture* Get(int id);
  static void Update(int id, Texture texture);
  static void Remove(int id);
  static int count();
};

}  // namespace rr
