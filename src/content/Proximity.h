#pragma once
// The power-up flags' holder and the two proximity volumes that travel with the runner, waking
// what comes near and removing or hiding what falls behind.
#include "platform/engine/GameObject.h"

namespace content {

void BuildPickups(rr::GameObject& runner);

// The main volume's reach along the track, from the runner.
inline constexpr float kWakeAhead = 86;
inline constexpr float kGoneBehind = 14;

}  // namespace content
