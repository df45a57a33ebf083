#pragma once
// Recycled storage for the things the game makes and drops all the time (components, routine
// frames): blocks go back to a free list per size class and are handed out again, so a warm run
// makes no heap allocations for them. Main thread only, like the rest of the engine.
#include <cstddef>

namespace rr {

class BlockPool {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* block, std::size_t size);
  // Blocks handed out and not yet returned (for the live-object counts of --stats).
  static std::size_t Outstanding();
};

}  // namespace rr
