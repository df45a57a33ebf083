#pragma once
// The mystery-box panel: the box that opens on a tap, its sparks and the prize line.
#include "platform/engine/GameObject.h"
#include "ui/UImanager.h"

namespace content {

void BuildMysteryBox(rr::GameObject& canvas, game::UImanager& ui);

}  // namespace content
