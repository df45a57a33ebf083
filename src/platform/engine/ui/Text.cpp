/*
 * Turns a UTF-8 string into textured quads, one for each visible glyph. The setters raise a
 * version number when a value really changes. Emit compares that version, the scale, the rect's
 * size and the atlas generation with those of the last layout, and lays out again only if one
 * differs. A layout decodes the string, picks a pixel size, breaks lines and stores glyphs
 * relative to the rect's bottom-left corner, with y pointing up. Emit then shifts these into the
 * window.
 */
#include "platform/engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ui/FontAtlas.h"
#include "platform/engine/ui/UiSystem.h"

namespace rr::ui {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// Decodes UTF-8 into `out` (reusing its storage).
void decodeUtf8(std::string_view s, std::vector<uint32_t>& out) {
  out.clear();
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // A broken sequence shows as one replacement character, however many of its bytes came.
    int valid = 0;
    for (int k = 1; k <= extra && i + k < s.size(); ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) break;
      cp = (cp << 6) | (cc & 0x3F);
      ++valid;
    }
    // The smallest code point each length may encode. C0 80 would decode to 0, below 0x80, so this
    // overlong form is refused like a surrogate or a value past 0x10FFFF.
    static constexpr uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (valid < extra || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
      // Skips the lead byte and only the continuation bytes that matched: E2 82 41 gives one
      // replacement character, then 'A' is decoded normally.
      i += static_cast<size_t>(valid) + 1;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
}

}  // namespace

// A text adds no hit of its own, so a press on a label reaches the widget under it.
Text::Text() { raycastTarget_ = false; }

void Text::setText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  ++textVersion_;
  changedLook();
}

void Text::setFontSize(float size) {
  // Layout divides and scales by this size, so a non-finite, zero or negative one is ignored and
  // the old size stays.
  if (!std::isfinite(size) || size <= 0 || size == fontSize_) return;
  fontSize_ = size;
  ++textVersion_;
  changedLook();
}

void Text::setBold(bool on) {
  if (on == bold_) return;
  bold_ = on;
  ++textVersion_;
  changedLook();
}

void Text::setAlignment(HAlign h, VAlign v) {
  if (h == hAlign_ && v == vAlign_) return;
  hAlign_ = h;
  vAlign_ = v;
  ++textVersion_;
  changedLook();
}

void Text::setShrinkToFit(bool on) {
  if (on == shrinkToFit_) return;
  shrinkToFit_ = on;
  ++textVersion_;
  changedLook();
}

void Text::setWrap(bool on) {
  if (on == wrap_) return;
  wrap_ = on;
  ++textVersion_;
  changedLook();
}

// Measures the half-open range [begin, end) of codepoints_, which must be decoded already.
// Advances are in pixels of the atlas size; k scales them to the wanted size.
float Text::lineWidth(size_t begin, size_t end, int size, float k) const {
  FontAtlas& atlas = FontAtlas::Get();
  float w = 0;
  for (size_t i = begin; i < end; ++i) w += atlas.glyph(codepoints_[i], size, bold_).advance * k;
  return w;
}

float Text::fittedPixels(float pixels, Vec2 rectPx) const {
  FontAtlas& atlas = FontAtlas::Get();
  // Sizes come from the atlas in steps: a few rounds settle on one that fits.
  for (int round = 0; round < 4 && pixels > 1; ++round) {
    const int size = FontAtlas::SizeFor(pixels);
    const float k = pixels / static_cast<float>(size);
    float widest = 0;
    size_t lines = 1;
    // Runs one step past the last code point so that a final line without a newline is measured
    // too.
    for (size_t b = 0, i = 0; i <= codepoints_.size(); ++i) {
      if (i < codepoints_.size() && codepoints_[i] != '\n') continue;
      // A wrapping text only has to fit its longest word; its lines break at spaces.
      if (!wrap_) widest = std::max(widest, lineWidth(b, i, size, k));
      else
        for (size_t w = b; w < i;) {
          size_t e = w;
          while (e < i && codepoints_[e] != ' ') ++e;
          widest = std::max(widest, lineWidth(w, e, size, k));
          w = e + 1;
        }
      if (i < codepoints_.size()) ++lines;
      b = i + 1;
    }
    const float tall = atlas.metrics(size, bold_).lineHeight * k * static_cast<float>(wrap_ ? 1 : lines);
    const float shrink = std::min(widest > rectPx.x ? rectPx.x / widest : 1.f, tall > rectPx.y ? rectPx.y / tall : 1.f);
    if (shrink >= 1) break;
    // A widest line of 200 px in a 150 px rect gives 0.75, so 40 px becomes 40 * 0.75 * 0.98 =
    // 29.4. The extra 2% leaves a margin, as advances at another atlas size may not scale exactly.
    pixels *= shrink * 0.98f;
  }
  return pixels;
}

void Text::layout(float pxPerUnit, Vec2 rectPx) {
  FontAtlas& atlas = FontAtlas::Get();
  ++layouts_;
  decodeUtf8(text_, codepoints_);
  glyphs_.clear();
  lines_.clear();
  float pixels = fontSize_ * pxPerUnit;
  if (shrinkToFit_) pixels = fittedPixels(pixels, rectPx);
  const int size = FontAtlas::SizeFor(pixels);
  const float k = pixels / static_cast<float>(size);

  // Lines: at each newline, and (wrapping) at the last space that still fits.
  size_t start = 0;
  const size_t n = codepoints_.size();
  // With <=, an empty text still gets one empty line, and a trailing newline gets an empty line
  // after it.
  while (start <= n) {
    size_t end = start;
    float w = 0;
    size_t lastSpace = SIZE_MAX;
    while (end < n && codepoints_[end] != '\n') {
      const float adv = atlas.glyph(codepoints_[end], size, bold_).advance * k;
      // Requiring end > start puts at least one glyph on a line, so the loop moves on even in a
      // rect narrower than a glyph.
      if (wrap_ && w + adv > rectPx.x && end > start) {
        if (codepoints_[end] == ' ') break;
        if (lastSpace != SIZE_MAX) {
          // With 10 px advances and a 35 px rect, "ab cd" overflows at 'c', goes back to the space
          // at 2 and stores (0, 2); the next line starts at 3.
          end = lastSpace;
          break;
        }
        break;  // one word longer than the line: break inside it
      }
      if (codepoints_[end] == ' ') lastSpace = end;
      w += adv;
      ++end;
    }
    lines_.emplace_back(start, end);
    if (end >= n) break;
    // Skip the newline or the space the line broke at.
    start = (codepoints_[end] == '\n' || codepoints_[end] == ' ') ? end + 1 : end;
  }

  const FontAtlas::Metrics m = atlas.metrics(size, bold_);
  const float lineHeight = m.lineHeight * k;
  const float ascender = m.ascender * k;
  const float total = lineHeight * static_cast<float>(lines_.size());
  float top;  // the top of the first line, from the rect's bottom
  switch (vAlign_) {
    case VAlign::Top: top = rectPx.y; break;
    // A rect 100 px high with 60 px of lines gives 80, so the lines span 80 down to 20.
    case VAlign::Middle: top = (rectPx.y + total) * 0.5f; break;
    default: top = total; break;
  }
  float widest = 0;
  for (size_t li = 0; li < lines_.size(); ++li) {
    const auto [b, e] = lines_[li];
    const float w = lineWidth(b, e, size, k);
    widest = std::max(widest, w);
    float x = 0;
    if (hAlign_ == HAlign::Center) x = (rectPx.x - w) * 0.5f;
    else if (hAlign_ == HAlign::Right) x = rectPx.x - w;
    const float baseline = top - ascender - lineHeight * static_cast<float>(li);
    for (size_t i = b; i < e; ++i) {
      const FontAtlas::Glyph& g = atlas.glyph(codepoints_[i], size, bold_);
      // A glyph without pixels, such as a space, makes no quad but still advances x.
      if (g.width > 0 && g.height > 0) {
        PlacedGlyph p;
        // bearingY reaches from the baseline up to the bitmap's top, so subtracting the height
        // gives its bottom: 20 - 26 puts it 6 px below the baseline at k = 1.
        p.min = Vec2(x + static_cast<float>(g.bearingX) * k, baseline + static_cast<float>(g.bearingY - g.height) * k);
        p.max = p.min + Vec2(static_cast<float>(g.width), static_cast<float>(g.height)) * k;
        p.ax = g.x;
        p.ay = g.y;
        p.aw = g.width;
        p.ah = g.height;
        glyphs_.push_back(p);
      }
      x += g.advance * k;
    }
  }
  preferred_ = Vec2(widest, total) / pxPerUnit;
}

void Text::Emit(const DrawContext& ctx, std::vector<UiQuad>& out) {
  FontAtlas& atlas = FontAtlas::Get();
  const Vec2 rectPx = ctx.screen.size();
  // Only the rect's size is compared, not its position, so a text that merely moves keeps its
  // glyphs.
  if (laidOutVersion_ != textVersion_ || laidOutPxPerUnit_ != ctx.pxPerUnit || laidOutRect_ != rectPx ||
      laidOutGeneration_ != atlas.generation()) {
    const uint32_t generation = atlas.generation();
    layout(ctx.pxPerUnit, rectPx);
    // The atlas may have started afresh in the middle: lay out once more on the new one.
    if (atlas.generation() != generation) layout(ctx.pxPerUnit, rectPx);
    laidOutVersion_ = textVersion_;
    laidOutPxPerUnit_ = ctx.pxPerUnit;
    laidOutRect_ = rectPx;
    laidOutGeneration_ = atlas.generation();
  }
  if (!atlas.ok()) return;
  // Read after the layout, which may have grown the atlas. Glyphs keep atlas pixels rather than
  // UVs, so they are divided by its current size here.
  const float iw = 1.f / static_cast<float>(atlas.width());
  const float ih = 1.f / static_cast<float>(atlas.height());
  const Vec4 color = color_ * ctx.tint;
  for (const PlacedGlyph& g : glyphs_) {
    UiQuad q;
    q.min = ctx.screen.min + g.min;
    q.max = ctx.screen.min + g.max;
    // Drops only quads wholly outside the clip; the others carry it along. The number of quads can
    // therefore change when a text moves, which makes UiSystem lay out the whole tree.
    if (q.max.x < ctx.clip.x || q.min.x > ctx.clip.z || q.max.y < ctx.clip.y || q.min.y > ctx.clip.w) continue;
    q.color = color;
    q.texture = atlas.texture();
    // The bitmap's first row is the glyph's top: the quad's bottom samples its last row.
    q.uvMin = Vec2(static_cast<float>(g.ax) * iw, static_cast<float>(g.ay + g.ah) * ih);
    q.uvMax = Vec2(static_cast<float>(g.ax + g.aw) * iw, static_cast<float>(g.ay) * ih);
    q.clip = ctx.clip;
    out.push_back(q);
  }
}

}  // namespace rr::ui
