#pragma once
// The short-lived effects of a run: the flash where a coin was taken.
#include "platform/engine/Prefab.h"

namespace content {

rr::Prefab CoinFlash();

}  // namespace content
