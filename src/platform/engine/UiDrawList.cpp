/*
 * Hands out one draw list, created on the first call and shared by its callers.
 */
#include "platform/engine/UiDrawList.h"

namespace rr {

UiDrawList& UiDrawList::Current() {
  static UiDrawList list;
  return list;
}

}  // namespace rr
