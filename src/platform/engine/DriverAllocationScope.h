#pragma once
// The GL driver keeps blocks for the life of the process and unloads itself before the sanitizer's
// leak check could name it. Calls into the driver run inside this scope, so that the leak check
// reports only what is ours. Outside sanitizer builds it is nothing.
#ifdef RR_SANITIZE
#include <sanitizer/lsan_interface.h>
#endif

namespace rr {

// Marked maybe-unused: outside sanitizer builds a scope is an empty object nobody reads.
class [[maybe_unused]] DriverAllocationScope {
#ifdef RR_SANITIZE
  __lsan::ScopedDisabler disabler_;
#endif
};

}  // namespace rr
