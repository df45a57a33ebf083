#pragma once
// The intro stretch behind the start line, seen from the menu: the line running back to a level
// crossing where a train waits, and drives across once the run starts.
#include "platform/engine/GameObject.h"

namespace content {

rr::GameObject& BuildIntroStretch();

}  // namespace content
