/*
 * Steps a 64-bit state per draw, scrambles it to 32 bits, and maps those onto integer ranges.
 */
#include "platform/engine/RandomStream.h"

namespace rr {

// PCG32, as Random.
void RandomStream::Seed(uint64_t seed) {
  state_ = 0;
  // Forced odd, which the generator needs for its full period.
  inc_ = (seed << 1u) | 1u;
  NextU32();
  state_ += seed;
  NextU32();
}

uint32_t RandomStream::NextU32() {
  const uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const uint32_t rot = static_cast<uint32_t>(old >> 59u);
  // The mask keeps the shift below 32 when rot is 0.
  return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint32_t span = static_cast<uint32_t>(maxExclusive - minInclusive);
  // Largest multiple of span that fits, so the remainder is unbiased: span 10 gives 4294967290.
  const uint32_t limit = UINT32_MAX - (UINT32_MAX % span);
  uint32_t r;
  do r = NextU32();
  while (r >= limit);
  return minInclusive + static_cast<int>(r % span);
}

}  // namespace rr
