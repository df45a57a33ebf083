/*
 * Keeps returned blocks in one linked list per 16-byte size class and serves later requests from
 * the head of the list. Larger blocks than kLargest bypass the lists.
 */
#include "platform/engine/BlockPool.h"

#include <new>

namespace rr {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 4096;
constexpr std::size_t kClasses = kLargest / kGranule;

// The link is written into the freed block itself, so the lists need no extra storage.
struct FreeBlock {
  FreeBlock* next;
};

struct Pools {
  FreeBlock* heads[kClasses + 1] = {};
  std::size_t outstanding = 0;
};

Pools& pools() {
  static Pools p;
  return p;
}

// Rounds up: 16 bytes give class 1, 17 give class 2, and 4096 give class 256, the last index of
// heads.
std::size_t classOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
  Pools& p = pools();
  ++p.outstanding;
#ifdef RR_SANITIZE
  return ::operator new(size);
#endif
  if (size > kLargest) return ::operator new(size);
  const std::size_t c = classOf(size == 0 ? 1 : size);
  if (FreeBlock* b = p.heads[c]) {
    p.heads[c] = b->next;
    return b;
  }
  return ::operator new(c * kGranule);
}

// The size must match the one given to Allocate, since it alone picks the list.
void BlockPool::Free(void* block, std::size_t size) {
  if (!block) return;
  Pools& p = pools();
  --p.outstanding;
#ifdef RR_SANITIZE
  ::operator delete(block);
  return;
#endif
  if (size > kLargest) {
    ::operator delete(block);
    return;
  }
  const std::size_t c = classOf(size == 0 ? 1 : size);
  auto* b = static_cast<FreeBlock*>(block);
  b->next = p.heads[c];
  p.heads[c] = b;
}

std::size_t BlockPool::Outstanding() { return pools().outstanding; }

}  // namespace rr
