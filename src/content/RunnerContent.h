#pragma once
// The runner as it stands in the game scene: its body, its 27 characters with their props, the
// boards, the sneakers and the touch controls.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace content {

// Where the runner waits before a run, and where its model stands in the menu.
inline const rr::Vec3 kRunnerStart{0, 0.8f, -5};
inline const rr::Vec3 kMenuModelSpot{-1.25f, 0, -7};
// The model turns this way in the menu, toward the menu camera.
inline constexpr float kMenuModelYaw = 15;

// Builds the runner and its companions; returns the runner object.
rr::GameObject& BuildRunner();

// The runner's part of the state JSON: position, velocity, run state, power-ups.
void RegisterRunnerState();

}  // namespace content
