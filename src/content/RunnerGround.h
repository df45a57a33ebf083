#pragma once
// What the runner stands on and looks at before the track is laid: a long bed of three rail lanes
// and a skyline on the horizon that keeps its distance.
#include "platform/engine/GameObject.h"

namespace content {

void BuildRunnerGround();
// The skyline rides along with `runner` so that the horizon never comes closer.
void BuildSkyline(rr::GameObject& runner);

}  // namespace content
