#pragma once
// The game's interface: one canvas with every screen of the flow (loading, menu, HUD, revive offer,
// score panel, new best, mystery box), the run manager that switches them, and the new-best figure
// in front of the camera.
namespace content {

// The canvas of the panels that open over other screens (the mystery box, the cross-promotion
// panel, the quit prompt): above every screen of the game, under the adverts.
inline constexpr const char* kPopupCanvas = "PopupCanvas";

void BuildInterface();

}  // namespace content
