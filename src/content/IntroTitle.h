#pragma once
// The game's title as it opens: its letters rise into place, hold, and slide away.
#include "platform/engine/GameObject.h"

namespace content {

rr::GameObject& BuildIntroTitle(rr::GameObject& canvas);

}  // namespace content
