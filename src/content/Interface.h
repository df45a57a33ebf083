#pragma once
// The game's interface: one canvas with every screen of the flow (loading, menu, HUD, revive offer,
// score panel, new best, mystery box), the run manager that switches them, and the new-best figure
// in front of the camera.
namespace content {

void BuildInterface();

}  // namespace content
