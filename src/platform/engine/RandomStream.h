#pragma once
// A generator of its own, for draws that must not depend on anything else the game draws: the
// same seed gives the same sequence whatever happens around it. The same ranges as Random.
#include <cstdint>

namespace rr {

class RandomStream {
 public:
  explicit RandomStream(uint64_t seed = 0) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  int Range(int minInclusive, int maxExclusive);  // the upper end excluded

 private:
  uint64_t state_ = 0, inc_ = 1;
};

}  // namespace rr
