#include "platform/engine/PhysicsMemory.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

namespace rr {
namespace {

// Each block carries a 16-byte header with its size class in front of what the caller sees, so
// that a block can be freed without its size (the library's free hook gets only the pointer) and
// the caller's memory keeps the heap's 16-byte alignment.
constexpr std::size_t kHeader = 16;
constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 8192;
constexpr std::size_t kClasses = kLargest / kGranule;
constexpr uint32_t kLarge = 0;  // class of blocks too big to recycle

struct FreeBlock {
  FreeBlock* next;
};

struct Header {
  uint32_t sizeClass;
  uint32_t magic;
};
constexpr uint32_t kMagic = 0x52527068;  // checked on free: a foreign block is a programming error

struct Pools {
  FreeBlock* heads[kClasses + 1] = {};
  std::size_t heapAllocations = 0;
  std::size_t outstanding = 0;
  bool installed = false;
};

// Never destroyed: the physics world may free blocks while static objects are torn down at exit.
Pools& pools() {
  static Pools* p = new Pools;
  return *p;
}

#ifdef RR_SANITIZE
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif

void* fromHeap(std::size_t bytes) {
  void* raw = std::malloc(bytes);
  if (!raw) throw std::bad_alloc();
  ++pools().heapAllocations;
  return raw;
}

void* libraryAlloc(size_t size) { return PhysicsMemory::Allocate(size); }
void libraryFree(void* block) { PhysicsMemory::Free(block); }

}  // namespace

void PhysicsMemory::Install() {
  Pools& p = pools();
  if (p.installed) return;
  p.installed = true;
  btAlignedAllocSetCustom(&libraryAlloc, &libraryFree);
}

bool PhysicsMemory::installed() { return pools().installed; }

void* PhysicsMemory::Allocate(std::size_t size) {
  Pools& p = pools();
  ++p.outstanding;
  const std::size_t c = (size + kGranule - 1) / kGranule;
  char* raw;
  uint32_t sizeClass;
  if (!kRecycle || c > kClasses) {
    raw = static_cast<char*>(fromHeap(size + kHeader));
    sizeClass = kLarge;
  } else {
    sizeClass = static_cast<uint32_t>(c == 0 ? 1 : c);
    if (FreeBlock* b = p.heads[sizeClass]) {
      p.heads[sizeClass] = b->next;
      raw = reinterpret_cast<char*>(b);
    } else {
      raw = static_cast<char*>(fromHeap(sizeClass * kGranule + kHeader));
    }
  }
  auto* h = reinterpret_cast<Header*>(raw);
  h->sizeClass = sizeClass;
  h->magic = kMagic;
  return raw + kHeader;
}

void PhysicsMemory::Free(void* block) {
  if (!block) return;
  Pools& p = pools();
  char* raw = static_cast<char*>(block) - kHeader;
  auto* h = reinterpret_cast<Header*>(raw);
  if (h->magic != kMagic) std::abort();  // not ours: freeing it would corrupt the heap
  h->magic = 0;
  --p.outstanding;
  if (h->sizeClass == kLarge) {
    std::free(raw);
    return;
  }
  auto* b = reinterpret_cast<FreeBlock*>(raw);
  b->next = p.heads[h->sizeClass];
  p.heads[h->sizeClass] = b;
}

std::size_t PhysicsMemory::heapAllocations() { return pools().heapAllocations; }
std::size_t PhysicsMemory::outstanding() { return pools().outstanding; }
bool PhysicsMemory::recycles() { return kRecycle; }

}  // namespace rr
