#pragma once
// The camera rig as it stands in the game scene: the rig with its intro, the camera on it, the
// flight point, the look-at point, the flash in front of the lens and the flight streaks.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Prefab.h"

namespace content {

// The framing of a run: the rig 3 above and 5 behind the runner's reference point, the camera
// higher and further back on it (6.5 above the ground, 7 behind the runner), looking at a point 2
// above the runner at its z. The lane ahead then reads to the horizon, and the guard close behind
// shows below the runner, covering no more than its feet.
inline constexpr float kRigHeight = 3.0f;
inline const rr::Vec3 kCameraOnRig{0, 3.3f, -1.0f};
inline constexpr float kLookAtHeight = 2.6f;
inline constexpr float kFieldOfView = 60;
inline constexpr float kFarClip = 400;

// The menu view: in front of the runner's model, looking back at it.
inline const rr::Vec3 kMenuCameraPosition{0.4f, 1.75f, -1.2f};
inline constexpr float kMenuFieldOfView = 50;

// The flash spawned in front of the lens after a board breaks or a revive.
const rr::Prefab& CameraFlashPrefab();

// Builds the rig; returns the rig object.
rr::GameObject& BuildCameraRig(rr::GameObject& runner);

}  // namespace content
