#pragma once
// The pause panel of a run with its two ways back (a 3-2-1 countdown, or a short hold in place),
// the countdown itself, the pause button's wiring, and the leading zeros of the HUD numbers.
namespace content {

void BuildPausePanel();

}  // namespace content
