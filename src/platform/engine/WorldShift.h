#pragma once
// Moving the whole world at once: every root object of the scenes, the UI's canvases apart, goes
// by the same offset. Children come along with their roots; bodies and colliders are brought up
// to their new poses before the next physics step (a dynamic body keeps its velocity), so a move
// made between frames is one that nothing in the world can see.
#include <cstddef>

#include "platform/engine/Math.h"

namespace rr {

class WorldShift {
 public:
  // Moves every root object outside the UI by `by` (in world axes). Returns how many it moved.
  static size_t MoveAll(const Vec3& by);
};

}  // namespace rr
