/*
 * Finds a DejaVu Sans font on the machine, rasterises glyphs through FreeType as they are asked
 * for and packs them into one single-channel texture. glyph() answers from its cache, or renders
 * the glyph and has place() find room on a row; when there is none the atlas grows, and at full
 * size it is emptied and generation_ rises. Glyph positions are in texels, so growth leaves them
 * valid, while a clear makes all earlier ones stale. If the constructor fails, glyph() gives an
 * empty glyph.
 */
#include "platform/engine/ui/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/engine/TextureRegistry.h"

namespace rr::ui {
namespace {

constexpr int kStartSize = 512;
constexpr int kMaxSize = 2048;
// Empty texels right of and below each glyph, so that filtered sampling does not pick up a
// neighbour.
constexpr int kPad = 1;
// Glyphs are rasterised at these sizes and drawn scaled to the exact size: few enough to share the
// atlas, close enough to stay sharp.
constexpr std::array<int, 13> kSizes = {10, 13, 16, 20, 24, 30, 36, 44, 54, 66, 80, 100, 128};

// The lowest bit is the weight and the next fifteen hold the size: U+0041 at 16, bold, gives
// 0x410021.
uint64_t key(uint32_t cp, int size, bool bold) {
  return (static_cast<uint64_t>(cp) << 16) | (static_cast<uint64_t>(size) << 1) | (bold ? 1u : 0u);
}

std::vector<std::string> fontFolders() {
  std::vector<std::string> dirs = {"/usr/share/fonts", "/usr/local/share/fonts"};
  if (const char* xdg = std::getenv("XDG_DATA_DIRS"); xdg && *xdg) {
    std::string all = xdg;
    size_t start = 0;
    // Empty parts are skipped: "/a::/b" gives /a/fonts and /b/fonts. The last part has no colon
    // after it, so npos is cut to the length, and the next start lies past it and ends the loop.
    while (start <= all.size()) {
      const size_t end = std::min(all.find(':', start), all.size());
      if (end > start) {
        std::string d = all.substr(start, end - start) + "/fonts";
        if (std::find(dirs.begin(), dirs.end(), d) == dirs.end()) dirs.push_back(d);
      }
      start = end + 1;
    }
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    dirs.push_back(std::string(home) + "/.local/share/fonts");
    dirs.push_back(std::string(home) + "/.fonts");
  }
  return dirs;
}

}  // namespace

std::string FontAtlas::FindFont(bool bold, std::string* searched) {
  const std::string file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  const auto dirs = fontFolders();
  // The usual places first, then a walk through every font folder.
  for (const char* sub : {"/truetype/dejavu/", "/TTF/", "/dejavu/", "/dejavu-sans-fonts/", "/"})
    for (const auto& d : dirs) {
      std::error_code ec;
      const std::string path = d + sub + file;
      if (std::filesystem::is_regular_file(path, ec)) return path;
    }
  for (const auto& d : dirs) {
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(d, std::filesystem::directory_options::skip_permission_denied, ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->path().filename() == file && it->is_regular_file(ec)) return it->path().string();
  }
  if (searched) {
    searched->clear();
    for (const auto& d : dirs) *searched += (searched->empty() ? "" : ", ") + d;
  }
  return "";
}

int FontAtlas::SizeFor(float pixels) {
  // Takes the first size that needs at most 5% enlarging: 25 pixels use 24 (good up to 25.2), 26
  // use 30. Beyond 134.4 the largest size, 128, is stretched further.
  for (int s : kSizes)
    if (pixels <= static_cast<float>(s) * 1.05f) return s;
  return kSizes.back();
}

FontAtlas& FontAtlas::Get() {
  static FontAtlas atlas;
  return atlas;
}

FontAtlas::FontAtlas() {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    error_ = "text: FreeType could not start; texts are not drawn";
    Log::Error(error_);
    return;
  }
  library_ = lib;
  std::string searched;
  const std::string regular = FindFont(false, &searched);
  if (regular.empty()) {
    error_ = "text: no DejaVu Sans font found (looked for DejaVuSans.ttf in " + searched +
             "); install the fonts-dejavu-core package. Texts are not drawn.";
    Log::Error(error_);
    return;
  }
  std::string bold = FindFont(true);
  for (int i = 0; i < 2; ++i) {
    // A missing bold font is replaced by the regular one, so both faces can be used once ok_ is
    // set.
    const std::string& path = i == 0 ? regular : (bold.empty() ? regular : bold);
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
      error_ = "text: FreeType cannot read the font " + path + "; texts are not drawn";
      Log::Error(error_);
      return;
    }
    faces_[i] = face;
  }
  width_ = height_ = kStartSize;
  Texture t;
  t.width = width_;
  t.height = height_;
  t.channels = 1;
  t.pixels.assign(static_cast<size_t>(width_) * height_, 0);
  texture_ = TextureRegistry::Add(std::move(t));
  // A white texel at the origin, so that a quad may sample the atlas as a flat colour.
  TextureRegistry::Get(texture_)->pixels[0] = 255;
  // Starts past the white texel and one empty texel beside it.
  penX_ = 2;
  ok_ = true;
}

FontAtlas::~FontAtlas() {
  // Faces go before the library, as FT_Done_FreeType frees those still open.
  for (void* f : faces_)
    if (f) FT_Done_Face(static_cast<FT_Face>(f));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool FontAtlas::place(int w, int h, int& x, int& y) {
  // Too big for the atlas wherever the pen stands, so the pen is left alone.
  if (w + kPad > width_ || h + kPad > height_) return false;
  if (penX_ + w + kPad > width_) {
    penX_ = 0;
    penY_ += rowHeight_ + kPad;
    rowHeight_ = 0;
  }
  if (penY_ + h + kPad > height_) return false;
  x = penX_;
  y = penY_;
  penX_ += w + kPad;
  rowHeight_ = std::max(rowHeight_, h);
  return true;
}

bool FontAtlas::grow() {
  if (width_ >= kMaxSize && height_ >= kMaxSize) return false;
  Texture* old = TextureRegistry::Get(texture_);
  // The shorter side doubles, the height first when they are equal: 512×512, 512×1024, 1024×1024,
  // 1024×2048, 2048×2048, then false.
  const int w = height_ > width_ ? width_ * 2 : width_;
  const int h = height_ > width_ ? height_ : height_ * 2;
  Texture t;
  t.width = w;
  t.height = h;
  t.channels = 1;
  t.pixels.assign(static_cast<size_t>(w) * h, 0);
  // Copied row by row because a wider atlas has a longer stride.
  for (int row = 0; row < height_; ++row)
    std::memcpy(&t.pixels[static_cast<size_t>(row) * w], &old->pixels[static_cast<size_t>(row) * width_], width_);
  // The shelf packer's rows keep their places; a wider atlas just gives the rows more room.
  TextureRegistry::Update(texture_, std::move(t));
  if (w > width_) {
    penX_ = width_;  // finish the current row in the new room
  }
  width_ = w;
  height_ = h;
  return true;
}

void FontAtlas::clear() {
  // References returned by glyph() end here. The cached metrics stay, as they do not depend on the
  // atlas.
  glyphs_.clear();
  Texture* t = TextureRegistry::Get(texture_);
  std::fill(t->pixels.begin(), t->pixels.end(), 0);
  t->pixels[0] = 255;
  ++t->version;
  penX_ = 2;
  penY_ = 0;
  rowHeight_ = 0;
  ++generation_;
}

FontAtlas::Metrics FontAtlas::metrics(int size, bool bold) {
  const uint32_t k = static_cast<uint32_t>(size) << 1 | (bold ? 1u : 0u);
  if (auto it = metrics_.find(k); it != metrics_.end()) return it->second;
  Metrics m;
  if (ok_) {
    FT_Face face = static_cast<FT_Face>(faces_[bold ? 1 : 0]);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    // FreeType gives these in 64ths of a pixel: 1216 means 19 pixels.
    m.ascender = static_cast<float>(face->size->metrics.ascender) / 64.f;
    m.lineHeight = static_cast<float>(face->size->metrics.height) / 64.f;
  } else {
    m.ascender = static_cast<float>(size) * 0.8f;
    m.lineHeight = static_cast<float>(size) * 1.2f;
  }
  metrics_.emplace(k, m);
  return m;
}

const FontAtlas::Glyph& FontAtlas::glyph(uint32_t codepoint, int size, bool bold) {
  static const Glyph kNone{};
  if (!ok_) return kNone;
  const uint64_t k = key(codepoint, size, bold);
  if (auto it = glyphs_.find(k); it != glyphs_.end()) return it->second;
  FT_Face face = static_cast<FT_Face>(faces_[bold ? 1 : 0]);
  // The size is state of the face, which metrics() changes too, so it is set before each load.
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
  Glyph g;
  // The font shows its empty box for a character it lacks; the page's fonts are cut down to the
  // game's characters, so one missing means a text the cut left out.
  if (codepoint >= 0x20 && FT_Get_Char_Index(face, codepoint) == 0 && missing_.insert(codepoint).second) {
    // missing_ holds the codepoint alone, so a character is logged once for all sizes and both
    // weights.
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codepoint));
    Log::Warning(std::string("text: the font has no glyph for ") + hex + (bold ? " (bold)" : ""));
  }
  if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER) == 0) {
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.advance = static_cast<float>(slot->advance.x) / 64.f;
    g.bearingX = slot->bitmap_left;
    g.bearingY = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    int x = 0, y = 0;
    if (g.width > 0 && g.height > 0) {
      bool placed = true;
      // One growth may not be enough: widening adds no height below the last row, so place() is
      // asked again until the glyph fits or the atlas cannot grow.
      while (!place(g.width, g.height, x, y)) {
        if (!grow()) {
          // Everything placed before is gone; texts notice the new generation.
          clear();
          placed = place(g.width, g.height, x, y);
          break;
        }
      }
      // Too big even for an empty atlas: the glyph has no picture, but its advance is kept.
      if (!placed) g.width = g.height = 0;
    }
    if (g.width > 0 && g.height > 0) {
      g.x = x;
      g.y = y;
      // Fetched after placing, since grow() replaces the texture's contents and changes width_,
      // the stride used below.
      Texture* t = TextureRegistry::Get(texture_);
      for (int row = 0; row < g.height; ++row) {
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
        std::memcpy(&t->pixels[static_cast<size_t>(y + row) * width_ + x], src, static_cast<size_t>(g.width));
      }
      ++t->version;
    }
  }
  // Stored only now, as a clear() above would have dropped it. A failed load is kept too, as an
  // empty glyph, and is not tried again while it stays cached.
  return glyphs_.emplace(k, g).first->second;
}

}  // namespace rr::ui
