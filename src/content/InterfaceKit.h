#pragma once
// The building blocks of the game's screens, in reference-canvas units (1080 × 1920, portrait):
// panels, rounded boxes, texts, buttons and bars, each a named object so that scripts and tests can
// reach it by the name the game gives it.
#include <cstdint>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

namespace content::ui {

// The game's palette.
namespace colour {
inline constexpr uint32_t kNight = 0x14213D;   // panel backs
inline constexpr uint32_t kSea = 0x1D4E89;     // cards
inline constexpr uint32_t kSun = 0xFFB703;     // coins, highlights
inline constexpr uint32_t kLeaf = 0x2BB673;    // go: play, use keys
inline constexpr uint32_t kBerry = 0xE63946;   // warnings, the countdown
inline constexpr uint32_t kSky = 0x4CC9F0;     // keys
inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kInk = 0x0B132B;
}  // namespace colour

rr::Vec4 Rgb(uint32_t rgb, float alpha = 1);

// A box of `size` whose pivot sits at `pos` from one anchor point of `parent`.
rr::GameObject& Box(std::string_view name, rr::GameObject& parent, rr::Vec2 anchor, rr::Vec2 pivot, rr::Vec2 pos,
                    rr::Vec2 size);
// The same, filling its parent inset by `inset` on every side.
rr::GameObject& Fill(std::string_view name, rr::GameObject& parent, float inset = 0);

// A panel the state lists when it is shown; `back` alpha 0 leaves the world visible behind it.
rr::GameObject& Panel(std::string_view name, rr::GameObject& parent, rr::Vec4 back);
rr::ui::Image& Card(rr::GameObject& object, rr::Vec4 colour, float corner);

rr::ui::Text& Label(std::string_view name, rr::GameObject& parent, rr::Vec2 anchor, rr::Vec2 pos, rr::Vec2 size,
                    std::string_view text, float fontSize, uint32_t rgb = colour::kWhite, bool bold = true,
                    rr::ui::Text::HAlign align = rr::ui::Text::HAlign::Center);

// A rounded button with a caption.
rr::ui::Button& Press(std::string_view name, rr::GameObject& parent, rr::Vec2 anchor, rr::Vec2 pos, rr::Vec2 size,
                      std::string_view caption, float fontSize, uint32_t rgb);

// A bar that fills from left to right between `min` and `max`.
rr::ui::Slider& Bar(std::string_view name, rr::GameObject& parent, rr::Vec2 anchor, rr::Vec2 pos, rr::Vec2 size,
                    float min, float max, uint32_t fillRgb);

// The picture of one of the game's own things (a character's key, a board's name, a shop item; see
// Thumbnails), square, centred at `pos` from `anchor`; it takes no taps.
rr::GameObject& Picture(std::string_view name, rr::GameObject& parent, rr::Vec2 anchor, rr::Vec2 pos, float size,
                        std::string_view subject);

// Small drawn icons: a coin, a key, a board.
rr::GameObject& CoinIcon(std::string_view name, rr::GameObject& parent, rr::Vec2 anchor, rr::Vec2 pos, float size);
rr::GameObject& KeyIcon(std::string_view name, rr::GameObject& parent, rr::Vec2 anchor, rr::Vec2 pos, float size);
rr::GameObject& BoardIcon(std::string_view name, rr::GameObject& parent, rr::Vec2 anchor, rr::Vec2 pos, float size);

}  // namespace content::ui
