#pragma once
// The character and board shop: a 3D view of the entry on offer, above a scrolling, snapping list
// of entries with a mark at its centre, the cost on the buy button and the two tabs.
#include "platform/engine/GameObject.h"
#include "ui/UImanager.h"

namespace content {

// Builds the shop's screen on `canvas` and its 3D view; returns the object that switches between
// the main menu and the shop (its `Showandhide`).
rr::GameObject& BuildCharacterShop(rr::GameObject& canvas, game::UImanager& ui);

// Opens the shop through that object.
void OpenCharacterShop(rr::GameObject* view);

// The shop's view stands far above the track: its flat lens draws only the models close in front.
inline const rr::Vec3 kShopViewPosition{0, 200, 0};

}  // namespace content
