#pragma once
// The chaser and the camera in the game scene: the guard with his dog behind the runner, the
// runner's hand reach, and the camera rig with its camera, look-at point and effects.
#include "platform/engine/GameObject.h"

namespace content {

// The guard's follow offsets: feet on the ground under the runner's reference point, the dog at
// his right.
inline constexpr float kGuardBelowRunner = -1.0f;
inline const rr::Vec3 kDogBesideGuard{0.95f, 0, 0.55f};

// The guard and his dog behind `runner`; returns the chaser object.
rr::GameObject& BuildChaser(rr::GameObject& runner);
// The runner's reach component and its hand points; the reach on every character model.
void BuildRunnerHandReach(rr::GameObject& runner);
// Everything of the chaser and camera subsystem, in the order the scene needs it.
void BuildChaserAndCamera(rr::GameObject& runner);

// The chaser's part of the state JSON.
void RegisterChaserState();

}  // namespace content
