#pragma once
// The mystery-box panel: the box that opens on a tap, its sparks and the prize line.
#include "platform/engine/GameObject.h"
#include "ui/UImanager.h"

namespace content {

// On `popups`, the canvas of the panels that open over other screens: the box opens over the shop
// it was bought in as well as over the score panel.
void BuildMysteryBox(rr::GameObject& popups, game::UImanager& ui);

}  // namespace content
