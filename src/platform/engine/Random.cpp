/*
 * One generator stands behind the static calls. Whole and float draws advance the same state, so a
 * game repeats only when both the seed and the order of draws do.
 */
#include "platform/engine/Random.h"

namespace rr {
namespace {

struct Pcg32 {
  uint64_t state = 0x853c49e6748fea9bULL;
  uint64_t inc = 0xda3e39cb94b95bdbULL;

  uint32_t next() {
    const uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The & 31 turns a left shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
  }

  void seed(uint64_t s) {
    state = 0;
    // An odd increment gives the generator its full period.
    inc = (s << 1u) | 1u;
    next();
    state += s;
    next();
  }
};

Pcg32& gen() {
  static Pcg32 g;
  return g;
}

}  // namespace

void Random::Seed(uint64_t seed) { gen().seed(seed); }

uint32_t Random::NextU32() { return gen().next(); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint32_t span = static_cast<uint32_t>(maxExclusive - minInclusive);
  // Rejection keeps the draw uniform for spans that do not divide 2^32.
  const uint32_t limit = UINT32_MAX - (UINT32_MAX % span);
  // For a span of 10 the limit is 4294967290, so the top six values are drawn again.
  uint32_t r;
  do r = gen().next();
  while (r >= limit);
  return minInclusive + static_cast<int>(r % span);
}

float Random::Value() {
  // 24 bits of mantissa, both ends reachable.
  return static_cast<float>(gen().next() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace rr
