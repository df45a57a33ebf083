/*
 * Ties a store's group to a scope, ending it once.
 */
#include "platform/store/WriteGroup.h"

#include <exception>

namespace rr {

WriteGroup::WriteGroup() : WriteGroup(KeyValueStore::Current()) {}

WriteGroup::WriteGroup(KeyValueStore& store)
    : store_(store), exceptionsAtStart_(std::uncaught_exceptions()) {
  store_.BeginGroup();
}

WriteGroup::~WriteGroup() {
  // A group begun during unwinding can still commit: 1 <= 1 keeps, 1 <= 0 restores.
  if (open_) store_.EndGroup(std::uncaught_exceptions() <= exceptionsAtStart_);
}

void WriteGroup::Cancel() {
  if (!open_) return;
  open_ = false;
  store_.EndGroup(false);
}

}  // namespace rr
