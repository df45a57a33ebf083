#pragma once
// What the power-up widgets of the HUD do when touched: the head-start button launches the
// bought flight.
#include "ui/UImanager.h"

namespace content {

void WirePowerupHud(game::UImanager& ui);

}  // namespace content
