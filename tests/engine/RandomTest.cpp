// The random draws the track and the prizes rely on.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/engine/Random.h"

namespace rr::test {
namespace {

// Draws come from one shared generator, so each test seeds it first and then checks the bounds,
// the spread or the repeatability of what follows.
TEST(RandomNumbers, WholeNumberRangesExcludeTheUpperEndAndReachEveryOtherValue) {
  Random::Seed(7);
  std::set<int> seen;
  // With 15 possible values, 3000 draws give about 200 of each, so a missing value means the range
  // is wrong, not bad luck.
  for (int i = 0; i < 3000; ++i) {
    const int v = Random::Range(0, 15);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 15);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 15u);
  EXPECT_EQ(Random::Range(3, 3), 3) << "an empty range gives its lower end";
  EXPECT_EQ(Random::Range(-2, -1), -2);
}

TEST(RandomNumbers, FloatsStayInsideTheirRange) {
  Random::Seed(11);
  // Starting at the opposite ends lets the first draw replace both.
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    const float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    const float r = Random::Range(-2.5f, 2.5f);
    ASSERT_GE(r, -2.5f);
    ASSERT_LE(r, 2.5f);
  }
  // About 20 of 20000 even draws fall below 0.001.
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
}

TEST(RandomNumbers, OneSeedGivesOneSequence) {
  const auto draw = [](uint64_t seed) {
    Random::Seed(seed);
    std::vector<int> v;
    for (int i = 0; i < 50; ++i) v.push_back(Random::Range(0, 1000));
    return v;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));
}

}  // namespace
}  // namespace rr::test
