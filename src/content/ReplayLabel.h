#pragma once
// The label over a replay shown again: "REPLAY" across the top and how to leave it, above every
// screen, taking no taps.
#include "platform/engine/GameObject.h"

namespace content {

rr::GameObject& BuildReplayLabel();

}  // namespace content
