#pragma once
// The three hoverboard designs the shop sells, and the holders that carry one of each.
#include <array>
#include <string_view>

#include "platform/engine/GameObject.h"

namespace content {

inline constexpr std::array<const char*, 3> kBoardNames = {"vanchinh", "vantron", "vancamap"};

// A holder named `name` under `parent` with one child per design, named by the board; the game
// shows the one the player picked.
rr::GameObject& BuildBoardHolder(rr::GameObject& parent, std::string_view name);

}  // namespace content
