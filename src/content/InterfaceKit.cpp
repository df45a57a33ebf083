/*
 * Builds screen pieces by stacking small helpers: Box and Fill create a named child object and
 * place its rectangle, Card paints it, and the larger helpers combine these with a text, button or
 * slider. The parts of a compound piece take the caller's name plus a suffix such as "_lip" or
 * "_fill", and other code looks them up by it, so a changed suffix breaks those lookups. Nothing
 * is kept here between calls; callers get a reference to the new object or component and set up
 * the rest themselves.
 */
#include "content/InterfaceKit.h"

#include <algorithm>
#include <string>

#include "content/Thumbnails.h"
#include "platform/engine/Material.h"
#include "platform/engine/ui/Panel.h"
#include "platform/engine/ui/RectTransform.h"

namespace content::ui {

using rr::GameObject;
using rr::Vec2;
using rr::ui::RectTransform;

rr::Vec4 Rgb(uint32_t rgb, float alpha) { return rr::Material::ColorFromRgb(rgb, alpha); }

GameObject& Box(std::string_view name, GameObject& parent, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
  GameObject& o = GameObject::Create(name, &parent);
  RectTransform::Of(o).Place(anchor, pivot, pos, size);
  return o;
}

// The second offset is measured inward from the far corner, hence the minus sign: an inset of 6
// makes the child 12 units narrower and lower than its parent.
GameObject& Fill(std::string_view name, GameObject& parent, float inset) {
  GameObject& o = GameObject::Create(name, &parent);
  RectTransform::Of(o).Stretch(Vec2(inset), Vec2(-inset));
  return o;
}

// Adds a new Image on each call, so call it once per object. A corner of half the height gives
// round ends, and 0 gives square ones. Decorative parts turn the raycast target off on the
// returned image.
rr::ui::Image& Card(GameObject& object, rr::Vec4 colour, float corner) {
  auto& image = object.AddComponent<rr::ui::Image>();
  image.setColor(colour);
  image.setCornerRadius(corner);
  return image;
}

GameObject& Picture(std::string_view name, GameObject& parent, rr::Vec2 anchor, rr::Vec2 pos, float size,
                    std::string_view subject) {
  GameObject& o = Box(name, parent, anchor, Vec2(0.5f), pos, Vec2(size));
  auto& image = o.AddComponent<rr::ui::Image>();
  Thumbnails::ShowOn(image, subject);
  image.setRaycastTarget(false);
  return o;
}

GameObject& Panel(std::string_view name, GameObject& parent, rr::Vec4 back) {
  GameObject& o = Fill(name, parent);
  o.AddComponent<rr::ui::Panel>();
  // With alpha 0 the panel gets no Image at all, not an invisible one, so code that looks for one
  // must allow for none.
  if (back.a > 0) Card(o, back, 0);
  return o;
}

rr::ui::Text& Label(std::string_view name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size, std::string_view text,
                    float fontSize, uint32_t rgb, bool bold, rr::ui::Text::HAlign align) {
  // The pivot follows the alignment, so `pos` marks the edge the text is aligned to. At x 40 and
  // width 300, a left-aligned label covers 40 to 340 from the anchor, while a centred one covers
  // -110 to 190.
  const float px = align == rr::ui::Text::HAlign::Left ? 0.f : align == rr::ui::Text::HAlign::Right ? 1.f : 0.5f;
  // A line of the font is about 1.2 of its size tall: the box holds at least one.
  size.y = std::max(size.y, fontSize * 1.3f);
  // The height may now exceed what was asked for: a font size of 150 in a box 180 high gets 195.
  GameObject& o = Box(name, parent, anchor, Vec2(px, 0.5f), pos, size);
  auto& t = o.AddComponent<rr::ui::Text>();
  t.setText(text);
  t.setFontSize(fontSize);
  t.setBold(bold);
  t.setColor(Rgb(rgb));
  t.setAlignment(align, rr::ui::Text::VAlign::Middle);
  t.setWrap(false);
  // A longer text than the box was made for (a seven-digit balance) draws smaller, never outside.
  t.setShrinkToFit(true);
  // Words never catch the pointer: presses pass to the button or the game beneath.
  t.setRaycastTarget(false);
  return t;
}

// The face keeps its raycast target while the lip and the caption give theirs up, so a press
// anywhere on the button lands on the object that holds the Button.
rr::ui::Button& Press(std::string_view name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                      std::string_view caption, float fontSize, uint32_t rgb) {
  GameObject& o = Box(name, parent, anchor, Vec2(0.5f), pos, size);
  Card(o, Rgb(rgb), size.y * 0.3f);
  // A darker lip under the face reads as something to press.
  GameObject& lip = Box(std::string(name) + "_lip", o, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 0), Vec2(size.x, 14));
  Card(lip, Rgb(colour::kInk, 0.25f), 7).setRaycastTarget(false);
  // An empty caption creates no "_caption" child. Otherwise the text sits 4 units above the
  // centre, as the lip takes the bottom 14.
  if (!caption.empty())
    Label(std::string(name) + "_caption", o, Vec2(0.5f), Vec2(0, 4), size, caption, fontSize, colour::kWhite);
  return o.AddComponent<rr::ui::Button>();
}

rr::ui::Slider& Bar(std::string_view name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size, float min, float max,
                    uint32_t fillRgb) {
  GameObject& o = Box(name, parent, anchor, Vec2(0.5f), pos, size);
  Card(o, Rgb(colour::kInk, 0.55f), size.y * 0.5f).setRaycastTarget(false);
  // The fill lives inside an inset area, so even a full bar keeps a rim of 6 units. That takes 12
  // off the height, which the fill's corner radius below allows for: a bar 70 high has a fill 58
  // high with a radius of 29.
  GameObject& area = Fill(std::string(name) + "_area", o, 6);
  GameObject& fill = Fill(std::string(name) + "_fill", area);
  Card(fill, Rgb(fillRgb), (size.y - 12) * 0.5f).setRaycastTarget(false);
  auto& slider = o.AddComponent<rr::ui::Slider>();
  slider.setFillRect(&RectTransform::Of(fill));
  // Only the range is set here; the current value is left to the caller.
  slider.setMinValue(min);
  slider.setMaxValue(max);
  // The game fills the bars; the player does not drag them.
  slider.setInteractable(false);
  return slider;
}

// Square boxes become discs through a corner of half their side. At size 50 the rim is 5 wide, the
// face is 40 across with a radius of 20, and the mark is 8 by 22.5.
GameObject& CoinIcon(std::string_view name, GameObject& parent, Vec2 anchor, Vec2 pos, float size) {
  GameObject& o = Box(name, parent, anchor, Vec2(0.5f), pos, Vec2(size));
  Card(o, Rgb(0xE09F00), size * 0.5f).setRaycastTarget(false);
  GameObject& face = Fill(std::string(name) + "_face", o, size * 0.1f);
  Card(face, Rgb(colour::kSun), size * 0.4f).setRaycastTarget(false);
  GameObject& mark = Box(std::string(name) + "_mark", face, Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(size * 0.16f, size * 0.45f));
  Card(mark, Rgb(0xFFE08A), size * 0.08f).setRaycastTarget(false);
  return o;
}

GameObject& KeyIcon(std::string_view name, GameObject& parent, Vec2 anchor, Vec2 pos, float size) {
  GameObject& o = Box(name, parent, anchor, Vec2(0.5f), pos, Vec2(size));
  GameObject& ring = Box(std::string(name) + "_ring", o, Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(0), Vec2(size * 0.5f));
  Card(ring, Rgb(colour::kSky), size * 0.25f).setRaycastTarget(false);
  GameObject& hole = Box(std::string(name) + "_hole", ring, Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(size * 0.2f));
  Card(hole, Rgb(colour::kNight), size * 0.1f).setRaycastTarget(false);
  // At size 100 the ring covers 0 to 50 and the shaft 42 to 100. The overlap of 8 leaves no gap at
  // the ring's curve, and the shaft still starts clear of the hole, which ends at 35.
  GameObject& shaft = Box(std::string(name) + "_shaft", o, Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(size * 0.42f, 0),
                          Vec2(size * 0.58f, size * 0.14f));
  Card(shaft, Rgb(colour::kSky), 0).setRaycastTarget(false);
  // The pivot is the top right corner, so the bit hangs down from the shaft's middle line, just
  // short of its end.
  GameObject& bit = Box(std::string(name) + "_bit", o, Vec2(1, 0.5f), Vec2(1, 1), Vec2(-size * 0.04f, 0),
                        Vec2(size * 0.12f, size * 0.22f));
  Card(bit, Rgb(colour::kSky), 0).setRaycastTarget(false);
  return o;
}

// Here `size` is the width alone: the board is 0.4 of it high, and the corner of 0.2 rounds its
// ends fully.
GameObject& BoardIcon(std::string_view name, GameObject& parent, Vec2 anchor, Vec2 pos, float size) {
  GameObject& o = Box(name, parent, anchor, Vec2(0.5f), pos, Vec2(size, size * 0.4f));
  Card(o, Rgb(0xF72585), size * 0.2f).setRaycastTarget(false);
  GameObject& stripe = Box(std::string(name) + "_stripe", o, Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(size * 0.7f, size * 0.08f));
  Card(stripe, Rgb(colour::kWhite), size * 0.04f).setRaycastTarget(false);
  return o;
}

}  // namespace content::ui
