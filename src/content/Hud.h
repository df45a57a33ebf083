#pragma once
// The in-run HUD: score, coins, the gap to the best, the frame rate, the pause and head-start
// buttons, the power-up meters and the first run's how-to-play strip.
#include "platform/engine/GameObject.h"
#include "ui/UImanager.h"

namespace content {

void BuildHud(rr::GameObject& canvas, game::UImanager& ui);

}  // namespace content
