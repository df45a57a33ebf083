#pragma once
// A text in a widget's rect, drawn with the game's font through the glyph atlas. The text is laid
// out again only when it (or its size, the rect's size or the scale) changes; drawing reuses the
// glyphs laid out last.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ui/Graphic.h"

namespace rr::ui {

class Text : public Graphic {
 public:
  enum class HAlign { Left, Center, Right };
  enum class VAlign { Top, Middle, Bottom };

  Text();

  const std::string& text() const { return text_; }
  // UTF-8; bytes that are not UTF-8 show as the replacement character.
  void setText(std::string_view text);
  float fontSize() const { return fontSize_; }
  // Reference units (the height of a line of capitals is about 0.73 of it).
  void setFontSize(float size);
  bool bold() const { return bold_; }
  void setBold(bool on);
  HAlign hAlign() const { return hAlign_; }
  VAlign vAlign() const { return vAlign_; }
  void setAlignment(HAlign h, VAlign v);
  // Breaks lines at spaces to fit the rect's width.
  bool wrap() const { return wrap_; }
  void setWrap(bool on);
  // Draws smaller than the font size when the text would not fit the rect otherwise (a long number
  // in a chip made for a short one), never larger.
  bool shrinkToFit() const { return shrinkToFit_; }
  void setShrinkToFit(bool on);

  // From the last layout, in reference units: the widest line and the height of all lines.
  Vec2 preferredSize() const { return preferred_; }
  // How many times the text has been laid out.
  uint64_t layouts() const { return layouts_; }
  size_t glyphCount() const { return glyphs_.size(); }

  void Emit(const DrawContext& ctx, std::vector<UiQuad>& out) override;

 private:
  struct PlacedGlyph {
    Vec2 min, max;     // pixels from the rect's bottom-left corner
    int ax, ay, aw, ah;  // its pixels in the atlas
  };
  void layout(float pxPerUnit, Vec2 rectPx);
  // The font's pixel size that lets the text fit `rectPx`, at most `pixels`.
  float fittedPixels(float pixels, Vec2 rectPx) const;
  float lineWidth(size_t begin, size_t end, int size, float k) const;

  std::string text_;
  float fontSize_ = 40.f;
  bool bold_ = false;
  HAlign hAlign_ = HAlign::Center;
  VAlign vAlign_ = VAlign::Middle;
  bool wrap_ = true;
  bool shrinkToFit_ = false;

  // What the current layout was made for.
  uint64_t textVersion_ = 1;
  uint64_t laidOutVersion_ = 0;
  float laidOutPxPerUnit_ = 0;
  Vec2 laidOutRect_{-1};
  uint32_t laidOutGeneration_ = 0;

  std::vector<uint32_t> codepoints_;
  std::vector<PlacedGlyph> glyphs_;
  std::vector<std::pair<size_t, size_t>> lines_;
  Vec2 preferred_{0};
  uint64_t layouts_ = 0;
};

}  // namespace rr::ui
