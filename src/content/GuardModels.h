#pragma once
// The guard and his dog as figures: the guard a stocky railway policeman in a navy uniform and
// peaked cap with a whistle; the dog a brown-and-black shepherd with a red collar.
#include "platform/engine/GameObject.h"

namespace content {

// The guard under `parent`, feet at its origin, facing +z; with his animator ("play", "cut",
// "jump") and his rig.
rr::GameObject& BuildGuardFigure(rr::GameObject& parent);
// The dog, named "Dog", under `parent` at `at`, facing +z, with its gallop.
rr::GameObject& BuildDogFigure(rr::GameObject& parent, const rr::Vec3& at);

}  // namespace content
