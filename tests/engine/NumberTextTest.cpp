// Numbers to text and back without the C++ library's floating-point charconv (as the web build
// has it) give what std::to_chars and std::from_chars give, so the two builds write the same texts.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/NumberText.h"
#include "platform/engine/Random.h"

namespace rr::test {
namespace {

// The reference text. to_chars writes no terminating zero, so the string's end comes from the
// returned pointer.
std::string standard(float v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

TEST(NumberText, ShortestFloatTextIsTheStandardOneForEdgesAndManyFloats) {
  const float edges[] = {0.0f, -0.0f, 1.0f, -3.0f, 0.1f, 12.5f, 100.0f, 1e5f, 123456.0f, 1234567.0f, 1e7f,
                         1.5e10f, 3e-5f, 0.0001f, 0.001f, 1e-10f, 16777216.0f, 16777217.0f, 1.17549435e-38f,
                         1.4e-45f, std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                         std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  // 16777217 has no float of its own and rounds to 16777216, so both entries must give the same
  // text.
  for (float v : edges) EXPECT_EQ(ShortestTextPortable(v), standard(v)) << "for " << standard(v);
  // Every exponent, random mantissas: a float's 32 bits drawn at random.
  Random::Seed(17);
  int checked = 0;
  for (int i = 0; i < 200000; ++i) {
    // Two 16-bit halves are joined because a bound of 1 << 32 would not fit an int.
    const uint32_t bits = static_cast<uint32_t>(Random::Range(0, 1 << 16)) << 16 | static_cast<uint32_t>(Random::Range(0, 1 << 16));
    float v;
    std::memcpy(&v, &bits, sizeof v);
    // NaNs are left out. They are about 1 in 256 bit patterns, roughly 780 of the 200000 draws, so
    // the 190000 floor below leaves ample room while still catching a loop that skips too much.
    if (std::isnan(v)) continue;
    ASSERT_EQ(ShortestTextPortable(v), standard(v)) << "bits " << bits;
    ++checked;
  }
  EXPECT_GT(checked, 190000);
}

TEST(NumberText, ParsingTakesWhatFromCharsTakesAndRefusesTheRest) {
  // The whole text must be a number: from_chars alone would stop after 1.5 in "1.5s" or after the
  // 0 in "0x10" and report success, yet both must be refused here.
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"0", true, 0},      {"2.5", true, 2.5}, {"-0.75", true, -0.75}, {".5", true, 0.5},     {"16", true, 16},
      {"1e3", true, 1000}, {"3E-2", true, 0.03}, {"", false, 0},       {"+1", false, 0},     {" 1", false, 0},
      {"1 ", false, 0},    {"0x10", false, 0}, {"1.5s", false, 0},     {"-", false, 0},      {"e5", false, 0},
      {"--1", false, 0},
  };
  for (const auto& c : cases) {
    for (bool portable : {false, true}) {
      // No case has the value -123, so finding it afterwards shows that a refused text left the
      // output untouched.
      double out = -123;
      const bool ok = portable ? ParseNumberPortable(c.text, out) : ParseNumber(c.text, out);
      EXPECT_EQ(ok, c.ok) << '"' << c.text << '"' << (portable ? " (portable)" : "");
      EXPECT_DOUBLE_EQ(out, c.ok ? c.value : -123) << '"' << c.text << '"' << (portable ? " (portable)" : "");
    }
  }
}

}  // namespace
}  // namespace rr::test
