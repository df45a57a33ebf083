// In a window the heap keeps what a frame freed at its top, so the driver's next frame reuses the
// same pages instead of faulting fresh ones in.
#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstring>
#include <vector>

#include "platform/engine/DriverHeap.h"

namespace rr::test {
namespace {

#if defined(__GLIBC__) && !defined(RR_SANITIZE)
// A frame's worth of driver blocks: the binned triangles of a screen full of UI (64 KiB each) and
// one large vertex copy, each written through, then all freed as the frame ends.
size_t heapAfterAFrame(std::vector<size_t> sizes, size_t& grownBy) {
  const size_t before = mallinfo2().arena;
  std::vector<void*> blocks;
  for (size_t size : sizes) {
    void* b = std::malloc(size);
    std::memset(b, 0x5a, size);
    blocks.push_back(b);
  }
  grownBy = mallinfo2().arena - before;
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
  return mallinfo2().arena;
}
#endif

TEST(DriverHeap, AFramesFreedBlocksStayForTheNextFrame) {
#if defined(__GLIBC__) && !defined(RR_SANITIZE)
  ASSERT_TRUE(DriverHeap::KeepFreedTop());
  std::vector<size_t> frame(24, 64u << 10);
  frame.push_back(3u << 20);  // above the library's default own-mapping size
  size_t grown = 0;
  const size_t afterFirst = heapAfterAFrame(frame, grown);
  // The blocks came from the heap (the large one too) and none of it went back when freed.
  EXPECT_GE(grown, (24u * (64u << 10)) + (3u << 20));
  size_t grownAgain = 0;
  const size_t afterSecond = heapAfterAFrame(frame, grownAgain);
  EXPECT_EQ(grownAgain, 0u) << "the second frame had to take fresh memory from the system";
  EXPECT_EQ(afterSecond, afterFirst);
#else
  EXPECT_FALSE(DriverHeap::KeepFreedTop());
  GTEST_SKIP() << "the sanitizer's allocator keeps its own free memory";
#endif
}

}  // namespace
}  // namespace rr::test
