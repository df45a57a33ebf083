#pragma once
// Panels park button groups above the top of the screen: y = screen height + screen height / 10
// (whole pixels), x (and z) kept or taken from another object.
#include "platform/engine/GameObject.h"

namespace game {

// Moves `object` so that its pivot sits at that height; its x is kept, or taken from `xFrom`.
void MoveAboveScreen(rr::GameObject& object, const rr::GameObject* xFrom = nullptr);

}  // namespace game
