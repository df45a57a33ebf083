#pragma once
// Seedable random numbers with the ranges the game expects: whole-number draws exclude the upper end
// (Range(0, 15) gives 0 … 14), float draws cover both ends, Value() is a float in 0 … 1.
// Our own generator (PCG32), so that one seed gives one game on every platform.
#include <cstdint>

namespace rr {

class Random {
 public:
  static void Seed(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float Value();
  static uint32_t NextU32();
};

}  // namespace rr
