/*
 * Keeps one shared list of quads and swaps a run of them by resizing the gap first, then copying
 * over it.
 */
#include "platform/engine/UiDrawList.h"

#include <algorithm>

namespace rr {

UiDrawList& UiDrawList::Current() {
  static UiDrawList list;
  return list;
}

void UiDrawList::Splice(std::vector<UiQuad>& list, size_t first, size_t count, const UiQuad* quads, size_t n) {
  const auto at = list.begin() + static_cast<std::ptrdiff_t>(first);
  // Putting 5 quads over 2 inserts 3 blanks behind the old pair, and the copy then fills all 5.
  if (n > count) list.insert(at + static_cast<std::ptrdiff_t>(count), n - count, UiQuad{});
  else if (n < count) list.erase(at + static_cast<std::ptrdiff_t>(n), at + static_cast<std::ptrdiff_t>(count));
  std::copy(quads, quads + n, list.begin() + static_cast<std::ptrdiff_t>(first));
}

}  // namespace rr
