#pragma once
#include <cstddef>

namespace rr {

// A software GL driver (llvmpipe) bins each frame's triangles into blocks it takes from the heap
// and frees once the frame is drawn. By default the C library hands the freed top of the heap
// back to the system at once, so every frame the same pages are returned and faulted in again:
// a fifth of the main thread's time in a window. Keeping the freed top for the next frame costs
// no memory the driver does not take back a frame later.
class DriverHeap {
 public:
  // The free top of the heap kept rather than given back to the system, and the size from which
  // a block gets its own mapping instead (the C library's own ceiling for it).
  static constexpr size_t kKeptTop = 64u << 20;
  static constexpr size_t kOwnMappingFrom = 32u << 20;

  // Applies the policy for the life of the process; true when the C library took it (false on
  // libraries without these settings, where nothing changes). Windowed launches only: headless
  // runs keep the library's default and their small footprint.
  static bool KeepFreedTop();
};

}  // namespace rr
