// Pictures from the network: what is kept of a large one, when a picture decoded off the frame
// arrives, and a bounded fuzz run over damaged PNGs (each one refused with a reason or decoded
// within the limits, never a crash, an overflow or an unbounded allocation).
#include "platform/social/PictureDecoder.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "platform/engine/Crc32.h"
#include "platform/engine/Engine.h"
#include "support/EngineFixture.h"

namespace rr {
namespace {

// A w×h picture with `channels` channels whose left half is `left` and right half `right` (each
// channel of a pixel takes the same value).
std::string Png(int w, int h, int channels, uint8_t left = 200, uint8_t right = 20) {
  std::string out;
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * channels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c)
        pixels[(static_cast<size_t>(y) * w + x) * channels + c] = x < w / 2 ? left : right;
  stbi_write_png_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
                         &out, w, h, channels, pixels.data(), w * channels);
  return out;
}

uint8_t at(const Texture& t, int x, int y, int c) { return t.pixels[(static_cast<size_t>(y) * t.width + x) * 4 + c]; }

TEST(PictureDecoder, APictureLargerThanKeptIsScaledDownKeepingItsShapeAndColours) {
  struct Case {
    int w, h;
    int keptW, keptH;
  } cases[] = {
      {256, 256, 256, 256},   // at the limit: kept as it is
      {257, 40, 129, 20},     // one over: halved
      {1024, 512, 256, 128},  // the largest taken
      {1000, 3, 250, 1},
  };
  for (const Case& c : cases) {
    std::string why;
    const auto t = PictureDecoder::Decode(Png(c.w, c.h, 3), why);
    ASSERT_TRUE(t) << c.w << "x" << c.h << ": " << why;
    EXPECT_EQ(t->width, c.keptW) << c.w << "x" << c.h;
    EXPECT_EQ(t->height, c.keptH) << c.w << "x" << c.h;
    ASSERT_EQ(t->pixels.size(), static_cast<size_t>(t->width) * t->height * 4);
    // The two halves stay apart, and an opaque picture stays opaque.
    EXPECT_EQ(at(*t, 0, 0, 0), 200);
    EXPECT_EQ(at(*t, t->width - 1, t->height - 1, 0), 20);
    EXPECT_EQ(at(*t, t->width - 1, 0, 3), 255);
  }
}

TEST(PictureDecoder, GreyAndTransparentPicturesComeOutAsRgba) {
  std::string why;
  const auto grey = PictureDecoder::Decode(Png(4, 4, 1, 77, 77), why);
  ASSERT_TRUE(grey) << why;
  EXPECT_EQ(at(*grey, 1, 1, 0), 77);
  EXPECT_EQ(at(*grey, 1, 1, 2), 77);
  EXPECT_EQ(at(*grey, 1, 1, 3), 255);
  const auto clear = PictureDecoder::Decode(Png(4, 4, 2, 0, 0), why);
  ASSERT_TRUE(clear) << why;
  EXPECT_EQ(at(*clear, 3, 3, 3), 0);
}

class PictureDecoderLater : public test::EngineFixture {};

// Off the frame, but on a fixed frame: the pictures arrive at the start of the next frame, in the
// order they were handed over, and the count of those still decoding goes back to 0.
TEST_F(PictureDecoderLater, PicturesArriveAtTheNextFrameInOrder) {
  std::vector<std::string> got;
  PictureDecoder::DecodeLater(Png(300, 300, 3), [&](std::optional<Texture>&& t, const std::string&) {
    got.push_back(t ? std::to_string(t->width) : "none");
  });
  PictureDecoder::DecodeLater("GIF89a", [&](std::optional<Texture>&& t, const std::string& why) {
    got.push_back(t ? "picture" : why);
  });
  EXPECT_TRUE(got.empty()) << "never inside the call";
  EXPECT_EQ(PictureDecoder::decoding(), 2u);
  Engine::RunFrames(1);
  EXPECT_EQ(got, (std::vector<std::string>{"150", "not a picture"}));
  EXPECT_EQ(PictureDecoder::decoding(), 0u);
}

// A picture still decoding when the engine shuts down is dropped with it: its callback, which may
// point into the world that went, never runs.
TEST_F(PictureDecoderLater, APictureStillDecodingAtShutdownIsDropped) {
  bool called = false;
  PictureDecoder::DecodeLater(Png(64, 64, 3), [&](std::optional<Texture>&&, const std::string&) { called = true; });
  Engine::Shutdown();
  Engine::RunFrames(2);
  EXPECT_FALSE(called);
  EXPECT_EQ(PictureDecoder::decoding(), 0u);
}

// --- Fuzzing ---

uint32_t crc32(const uint8_t* p, size_t n) { return Crc32(std::string_view(reinterpret_cast<const char*>(p), n)); }

uint32_t be32(const std::string& s, size_t at) {
  return uint32_t{static_cast<uint8_t>(s[at])} << 24 | uint32_t{static_cast<uint8_t>(s[at + 1])} << 16 |
         uint32_t{static_cast<uint8_t>(s[at + 2])} << 8 | uint32_t{static_cast<uint8_t>(s[at + 3])};
}

void putBe32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// Rewrites every chunk's CRC that lies whole inside `png`, so that a mutation reaches the decoder's
// handling of the chunk's content rather than stopping at its checksum.
void fixCrcs(std::string& png) {
  size_t at = 8;
  while (at + 12 <= png.size()) {
    const uint32_t length = be32(png, at);
    if (length > png.size() - at - 12) return;
    const auto* data = reinterpret_cast<const uint8_t*>(png.data()) + at + 4;
    putBe32(png, at + 8 + length, crc32(data, length + 4));
    at += 12 + length;
  }
}

// One damaging change of the kinds a broken or hostile server sends.
void mutate(std::string& png, std::mt19937& rng) {
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  static constexpr uint8_t kInteresting[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0xFE, 0x10, 0x40};
  switch (pick(7)) {
    case 0:  // flip bits
      for (size_t i = 0, n = 1 + pick(8); i < n; ++i) png[pick(png.size())] ^= static_cast<char>(1u << pick(8));
      break;
    case 1:  // a telling byte
      png[pick(png.size())] = static_cast<char>(kInteresting[pick(sizeof kInteresting)]);
      break;
    case 2:  // the header's width, height, depth, colour type or interlace
      if (png.size() > 29) png[16 + pick(13)] = static_cast<char>(kInteresting[pick(sizeof kInteresting)] ^ pick(256));
      break;
    case 3:  // a chunk length
      if (png.size() > 40) putBe32(png, 33 + pick(png.size() - 40), static_cast<uint32_t>(rng()));
      break;
    case 4:  // cut short
      if (png.size() > 9) png.resize(8 + pick(png.size() - 8));
      break;
    case 5: {  // a slice repeated
      const size_t from = pick(png.size());
      const size_t n = std::min<size_t>(1 + pick(64), png.size() - from);
      png.insert(pick(png.size()), png.substr(from, n));
      break;
    }
    default:  // a run of bytes overwritten
      for (size_t i = pick(png.size()), n = 1 + pick(16); n > 0 && i < png.size(); --n, ++i)
        png[i] = static_cast<char>(rng());
      break;
  }
}

// Runs for a bounded time (RR_FUZZ_SECONDS, 2 s by default) so that it fits every test run; set it
// higher to fuzz for longer. The seed is printed for a failure to be replayed (RR_FUZZ_SEED).
TEST(PictureDecoderFuzz, DamagedPicturesAreRefusedOrDecodedWithinTheLimits) {
  const char* secondsEnv = std::getenv("RR_FUZZ_SECONDS");
  const char* seedEnv = std::getenv("RR_FUZZ_SEED");
  const double seconds = secondsEnv ? std::atof(secondsEnv) : 2.0;
  const auto seed = seedEnv ? static_cast<uint32_t>(std::strtoul(seedEnv, nullptr, 10)) : std::random_device{}();
  SCOPED_TRACE("RR_FUZZ_SEED=" + std::to_string(seed));
  std::mt19937 rng(seed);

  const std::vector<std::string> seeds = {Png(3, 2, 3), Png(17, 9, 4), Png(40, 40, 1), Png(33, 7, 2), Png(300, 20, 3)};
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  size_t tried = 0, decoded = 0;
  while (std::chrono::steady_clock::now() < end) {
    std::string png = seeds[rng() % seeds.size()];
    for (unsigned n = 1 + rng() % 4; n > 0; --n) mutate(png, rng);
    if (rng() % 2) fixCrcs(png);
    std::string why;
    const auto t = PictureDecoder::Decode(png, why);
    ++tried;
    if (!t) {
      ASSERT_FALSE(why.empty()) << "a refusal says why";
      continue;
    }
    ++decoded;
    ASSERT_GE(t->width, 1);
    ASSERT_GE(t->height, 1);
    ASSERT_LE(t->width, PictureDecoder::kKeptSide);
    ASSERT_LE(t->height, PictureDecoder::kKeptSide);
    ASSERT_EQ(t->pixels.size(), static_cast<size_t>(t->width) * t->height * 4);
  }
  EXPECT_GT(tried, 100u) << "the run was too short to tell anything";
  RecordProperty("tried", static_cast<int>(tried));
  RecordProperty("decoded", static_cast<int>(decoded));
  std::printf("fuzzed %zu damaged pictures (%zu decoded) in %.1f s, seed %u\n", tried, decoded, seconds, seed);
}

}  // namespace
}  // namespace rr
