#pragma once
// The best run's ghost: a see-through runner on the track and the HUD card with its gap.
namespace content {

// After the runner and the HUD.
void BuildGhost();

}  // namespace content
