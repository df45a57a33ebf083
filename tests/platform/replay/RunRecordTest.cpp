// The run record's bytes: what goes in comes out, and what is not a record is refused, never
// half read.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/replay/Base64Url.h"
#include "platform/replay/RunRecord.h"

namespace rr {
namespace {

RunEvent pointer(uint64_t frame, RunEvent::Kind kind, float x, float y) {
  RunEvent e;
  e.frame = frame;
  e.kind = kind;
  e.x = x;
  e.y = y;
  return e;
}

RunEvent other(uint64_t frame, RunEvent::Kind kind, std::string name = {},
               RunEvent::Phase phase = RunEvent::Phase::BeforeFrame) {
  RunEvent e;
  e.frame = frame;
  e.kind = kind;
  e.name = std::move(name);
  e.phase = phase;
  // For this kind x and y carry the new width and height.
  if (kind == RunEvent::Kind::ScreenSize) {
    e.x = 1080;
    e.y = 1920;
  }
  return e;
}

// A field lost on the way would come back with its default, so a new field needs a different value
// here as well as a comparison in expectSame. Two events share frame 3001, so order within a frame
// is tested too.
RunRecord sample() {
  RunRecord r;
  r.seed = 0xFEEDFACECAFEBEEFull;
  r.screenWidth = 540;
  r.screenHeight = 960;
  r.advertsCloseThemselves = true;
  r.botPlayed = true;
  r.settings = {{"house_ad_fill_rate", "0.29999999999999999"}, {"loading_pace", "work"}};
  r.day = 20812;
  r.store = {{"coin", 1234567}, {"key", -2}, {"nowcharacter", std::string("princess2")}};
  r.events = {
      pointer(1, RunEvent::Kind::PointerPress, 270, 480),  // whole pixels: deltas
      pointer(2, RunEvent::Kind::PointerMove, 270, 720),
      pointer(3, RunEvent::Kind::PointerRelease, 0, 0),
      pointer(3000, RunEvent::Kind::PointerPress, 12.25f, -0.5f),  // a touch between pixels: floats
      pointer(3001, RunEvent::Kind::PointerRelease, 16777216.0f, 3),  // too large for a delta
      other(3001, RunEvent::Kind::ButtonPress, "btnplay"),
      other(4000, RunEvent::Kind::ButtonPress, "Playagainshowhide", RunEvent::Phase::InputPhase),
      other(4100, RunEvent::Kind::AppPause),
      other(4200, RunEvent::Kind::AppResume),
      other(5000, RunEvent::Kind::ScreenSize),
      pointer(5001, RunEvent::Kind::Wheel, 300, 400),
  };
  // Applies to the last event, so the wheel event must stay at the end of the list.
  r.events.back().notches = -2;
  // Decode refuses inputs after endFrame and a run that ends after it, so this stays above both
  // 5001 and runEndFrame.
  r.endFrame = 9000;
  r.runEndFrame = 8000;
  r.runScore = 31337;
  return r;
}

void expectSame(const RunRecord& a, const RunRecord& b) {
  EXPECT_EQ(a.gameVersion, b.gameVersion);
  EXPECT_EQ(a.seed, b.seed);
  EXPECT_EQ(a.screenWidth, b.screenWidth);
  EXPECT_EQ(a.screenHeight, b.screenHeight);
  EXPECT_EQ(a.advertsCloseThemselves, b.advertsCloseThemselves);
  EXPECT_EQ(a.botPlayed, b.botPlayed);
  EXPECT_EQ(a.settings, b.settings);
  EXPECT_EQ(a.day, b.day);
  // A fatal failure only leaves this helper; it keeps the loop from indexing past the shorter
  // store.
  ASSERT_EQ(a.store.size(), b.store.size());
  for (size_t i = 0; i < a.store.size(); ++i) {
    EXPECT_EQ(a.store[i].key, b.store[i].key);
    EXPECT_EQ(a.store[i].value, b.store[i].value);
  }
  EXPECT_EQ(a.endFrame, b.endFrame);
  EXPECT_EQ(a.runEndFrame, b.runEndFrame);
  EXPECT_EQ(a.runScore, b.runScore);
  EXPECT_EQ(a.events, b.events);
}

TEST(RunRecord, EveryFieldAndEveryKindOfInputComesBackAsItWent) {
  const RunRecord in = sample();
  RunRecord out;
  std::string why;
  ASSERT_TRUE(RunRecord::Decode(in.Encode(), out, why)) << why;
  expectSame(in, out);
}

TEST(RunRecord, ASwipeCostsAFewBytes) {
  RunRecord r;
  // Subtracting the size of a record without events leaves the cost of the five events alone, at
  // most six bytes each on average.
  const std::string empty = r.Encode();
  // A swipe as the gestures make it: a press, three moves a quarter of the screen, a release.
  for (int i = 0; i < 5; ++i) r.events.push_back(pointer(100 + i, RunEvent::Kind::PointerMove, 270, 480 + 80 * i));
  EXPECT_LE(r.Encode().size() - empty.size(), 30u);
}

TEST(RunRecord, EveryCutAndEveryFlippedByteIsRefusedWithAReason) {
  const std::string bytes = sample().Encode();
  RunRecord out;
  // Starts with no bytes at all and stops one short of the full record, which is valid.
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::string why;
    EXPECT_FALSE(RunRecord::Decode(std::string_view(bytes).substr(0, n), out, why)) << "cut at " << n;
    EXPECT_FALSE(why.empty());
  }
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::string damaged = bytes;
    damaged[i] ^= 0x01;
    std::string why;
    EXPECT_FALSE(RunRecord::Decode(damaged, out, why)) << "byte " << i;
    EXPECT_FALSE(why.empty());
  }
  std::string why;
  // Extra bytes after a complete record are refused too, so the length must match exactly.
  EXPECT_FALSE(RunRecord::Decode(bytes + "x", out, why));
}

TEST(RunRecord, RecordsThisGameCannotReplayAreRefusedBeforeTheirInputsAreRead) {
  // Each change must trip only its own check. With endFrame at 4999 the events at 5000 and 5001
  // come too late, but the sample's runEndFrame of 8000 would then also lie after the end and
  // could give the other reason, so it is set to 0.
  const struct {
    const char* name;
    void (*change)(RunRecord&);
    const char* reason;
  } cases[] = {
      {"another game version", [](RunRecord& r) { r.gameVersion = "railrush-0"; }, "game version \"railrush-0\""},
      {"a run ending after the record", [](RunRecord& r) { r.runEndFrame = r.endFrame + 1; }, "run ends after"},
      {"an input after the end", [](RunRecord& r) { r.endFrame = 4999; r.runEndFrame = 0; }, "inputs after its end"},
      {"no screen", [](RunRecord& r) { r.screenWidth = 0; }, "screen size"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunRecord r = sample();
    c.change(r);
    RunRecord out;
    std::string why;
    // Encode writes such a record without complaint, so its bytes are intact and the refusal comes
    // from what they say.
    EXPECT_FALSE(RunRecord::Decode(r.Encode(), out, why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
  std::string format = sample().Encode();
  // Byte 4 holds the format number. The reason must name the format, not general damage, so it has
  // to be judged before any check that the changed byte would also fail.
  format[4] = 2;
  RunRecord out;
  std::string why;
  EXPECT_FALSE(RunRecord::Decode(format, out, why));
  EXPECT_NE(why.find("format 2"), std::string::npos) << why;
}

TEST(Base64Url, RoundTripsEveryLengthAndRefusesWhatNoEncodingGives) {
  std::string bytes;
  // Lengths 0 to 39 cover every remainder by three, and so each form the last group can take. The
  // byte is added after the check, so the first round tests empty input.
  for (int n = 0; n < 40; ++n) {
    std::string text = Base64Url::Encode(bytes), back;
    EXPECT_EQ(text.find_first_of("+/="), std::string::npos);
    ASSERT_TRUE(Base64Url::Decode(text, back)) << n;
    EXPECT_EQ(back, bytes);
    bytes.push_back(static_cast<char>(n * 37 + 200));
  }
  // The bits split into 62, 63 and, padded with two zeros, 60: the two characters that differ from
  // plain Base64, then 8.
  EXPECT_EQ(Base64Url::Encode("\xfb\xff"), "-_8");
  std::string out;
  // A lone Q holds six bits, too few for a byte. QR would decode to the same byte as QQ but leaves
  // nonzero bits over, so accepting it would give one value two spellings. Padding, the plain
  // Base64 signs and white space are refused as well.
  for (const char* bad : {"QQ==", "Q", "QR", "QUJD+A", "QUJD/A", "QU JD", "QUJD\n"})
    EXPECT_FALSE(Base64Url::Decode(bad, out)) << bad;
}

}  // namespace
}  // namespace rr
