#pragma once
// The glyphs of the game's font (DejaVu Sans, regular and bold), rasterised by FreeType on demand
// at a few pixel sizes and packed into one coverage texture (one channel) of the TextureRegistry.
// The atlas grows as glyphs come; when it is full at its largest it starts afresh and its
// generation changes, so texts lay themselves out again.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace rr::ui {

class FontAtlas {
 public:
  struct Glyph {
    float advance = 0;   // pixels at the glyph's size
    int bearingX = 0;    // left edge from the pen
    int bearingY = 0;    // top edge above the baseline
    int width = 0;
    int height = 0;
    int x = 0, y = 0;    // place in the atlas (row 0 is the first row of pixels)
  };
  struct Metrics {
    float ascender = 0;
    float lineHeight = 0;
  };

  // The atlas of the process; the font is looked for and loaded on the first call.
  static FontAtlas& Get();
  // The pixel size glyphs are rasterised at for text drawn at `pixels`.
  static int SizeFor(float pixels);
  // The first DejaVu Sans file (bold or regular) found in the system's font folders, or "" with
  // `searched` listing where it looked.
  static std::string FindFont(bool bold, std::string* searched = nullptr);

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  const Glyph& glyph(uint32_t codepoint, int size, bool bold);
  Metrics metrics(int size, bool bold);

  int texture() const { return texture_; }
  int width() const { return width_; }
  int height() const { return height_; }
  uint32_t generation() const { return generation_; }
  size_t glyphCount() const { return glyphs_.size(); }
  // The characters asked for that the font has no glyph of (each shown as the font's empty box).
  size_t missingGlyphs() const { return missing_.size(); }

  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

 private:
  FontAtlas();
  bool place(int w, int h, int& x, int& y);
  bool grow();
  void clear();

  bool ok_ = false;
  std::string error_;
  void* library_ = nullptr;  // FT_Library
  void* faces_[2] = {nullptr, nullptr};  // FT_Face regular, bold
  int texture_ = -1;
  int width_ = 0, height_ = 0;
  int penX_ = 0, penY_ = 0, rowHeight_ = 0;
  uint32_t generation_ = 1;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::unordered_map<uint32_t, Metrics> metrics_;
  std::unordered_set<uint32_t> missing_;
};

}  // namespace rr::ui
