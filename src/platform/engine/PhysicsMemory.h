#pragma once
// Recycled storage for the physics library. Every block the physics world asks for (bodies, shapes,
// broadphase proxies, tree nodes, pair tables) goes back to a free list per size class when it is
// freed and is handed out again, so colliders that come and go with coins and pickups cost no heap
// allocation once the game is warm. Main thread only, like the rest of the engine. Under the
// sanitizers every block goes to the heap so that use-after-free stays visible.
#include <cstddef>

namespace rr {

class PhysicsMemory {
 public:
  // Routes the physics library's allocations through this storage. Must run before the library
  // allocates anything; later calls do nothing.
  static void Install();
  static bool installed();

  static void* Allocate(std::size_t size);
  static void Free(void* block);

  // Blocks taken from the heap so far (a warm game stops adding to it) and blocks in use now.
  static std::size_t heapAllocations();
  static std::size_t outstanding();
  // False when blocks go straight to the heap (sanitizer builds).
  static bool recycles();
};

}  // namespace rr
