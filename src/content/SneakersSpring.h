#pragma once
// The spring of the super sneakers: a volume at the left sneaker's sole.
#include "platform/engine/GameObject.h"

namespace content {

// Hung under `sneaker`, so that it is there exactly while the sneakers are worn.
rr::GameObject& BuildSneakersSpring(rr::GameObject& sneaker);

}  // namespace content
