/*
 * Pairs one BeginGroup with one EndGroup, sent by Cancel or else the destructor.
 */
#include "platform/store/WriteGroup.h"

#include <exception>

namespace rr {

WriteGroup::WriteGroup(Unsaved whenUnsaved) : WriteGroup(KeyValueStore::Current(), whenUnsaved) {}

WriteGroup::WriteGroup(KeyValueStore& store, Unsaved whenUnsaved)
    : store_(store), exceptionsAtStart_(std::uncaught_exceptions()) {
  store_.BeginGroup(whenUnsaved == Unsaved::Refused);
}

WriteGroup::~WriteGroup() {
  // A group opened during unwinding starts at 1, so 1 here still keeps it; 2 undoes it.
  if (open_) store_.EndGroup(std::uncaught_exceptions() <= exceptionsAtStart_);
}

void WriteGroup::Cancel() {
  if (!open_) return;
  // Stops the destructor from ending it again.
  open_ = false;
  store_.EndGroup(false);
}

}  // namespace rr
