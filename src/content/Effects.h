#pragma once
// The short-lived effects of a run: the flash where a coin was taken, the burst where a run ends.
#include "platform/engine/Prefab.h"

namespace content {

rr::Prefab CoinFlash();
rr::Prefab DeathBurst();

}  // namespace content
