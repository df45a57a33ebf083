#pragma once
// The spring under the super sneakers: a volume below the left sneaker that lands with it.
#include "platform/engine/GameObject.h"

namespace content {

// Hung under `sneaker`, so that it is there exactly while the sneakers are worn.
rr::GameObject& BuildSneakersSpring(rr::GameObject& sneaker);

}  // namespace content
