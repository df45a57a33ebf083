#include "platform/engine/DriverHeap.h"

#if defined(__GLIBC__) && !defined(RR_SANITIZE)
#include <malloc.h>
#endif

namespace rr {

bool DriverHeap::KeepFreedTop() {
#if defined(__GLIBC__) && !defined(RR_SANITIZE)
  // Both are set: setting one turns off the library's own growth of the other.
  const bool trim = mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptTop)) == 1;
  const bool map = mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnMappingFrom)) == 1;
  return trim && map;
#else
  // The sanitizer's allocator and other C libraries manage their own free memory.
  return false;
#endif
}

}  // namespace rr
