// The base track: the initial build, the piece laid every 80 units, the strict piece check, the
// cycle of eight, the waterfall's looks and the obstacle groups placed at start.
#include <set>
#include <utility>
#include <vector>

#include "track/Patterntable.h"
#include "track/TrackFixture.h"

namespace game::test {
namespace {

using BaseTrack = TrackFixture;

// Pools shown after start-up, with the z of their anchor (first object).
std::vector<std::pair<int, float>> ShownPools(Makesupway& m) {
  std::vector<std::pair<int, float>> shown;
  for (int n = 1; n <= kPatternCount; ++n) {
    const auto& pool = *m.pool(n);
    // An empty pool is passed over before front() is touched, and the anchor's active flag speaks
    // for its whole group. The result follows pool number, not distance, so callers that need the
    // nearer group sort it by z.
    if (!pool.empty() && pool.front()->activeSelf()) shown.push_back({n, Z(pool.front())});
  }
  return shown;
}

TEST_F(BaseTrack, StartUpLaysTheFirst400UnitsAndStartsThePoolsFarBehind) {
  Makesupway& m = BuildTrack();
  EXPECT_EQ(Makesupway::checkshowx, 100);
  EXPECT_FALSE(Makesupway::isnewgame);
  rr::Engine::RunSeconds(1);
  EXPECT_FLOAT_EQ(Z(m.Map1), 0);
  EXPECT_FLOAT_EQ(Z(m.Map2), 80);
  EXPECT_TRUE(m.Map1->activeSelf() && m.Map2->activeSelf());
  const std::vector<std::pair<Makesupway::ObjectList*, std::vector<float>>> rails = {
      {&m.map2, {160, 200}}, {&m.map21, {240, 280}}, {&m.map22, {320, 360}}};
  // Each rail pair fills one 80-unit slot with two halves 40 apart: 160 and 200, then 240 and 280,
  // then 320 and 360.
  for (const auto& [pair, zs] : rails) {
    ASSERT_EQ(pair->size(), 2u);
    for (size_t i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(Z((*pair)[i]), zs[i]);
  }
  // The cursor for the next piece stands behind five filled slots of 80: Map1, Map2 and the three
  // rail pairs.
  EXPECT_FLOAT_EQ(m.location.z, 400);
  // The chain begins with pattern 4 at z = -920: its first row stands at -912.
  ASSERT_FALSE(m.mapemty4.empty());
  EXPECT_FLOAT_EQ(Z(m.mapemty4.front()), -912);
}

TEST_F(BaseTrack, APieceIsLaidWhenTheRunnerReaches100AndEvery80After) {
  Makesupway& m = BuildTrack();
  RunStartUp();
  Runner();
  MoveRunner(99.9f);
  rr::Engine::RunFrames(2);
  EXPECT_FLOAT_EQ(Z(m.Map1), 0);
  EXPECT_EQ(Makesupway::checkshowx, 100);
  // The trigger is inclusive: 99.9 lays nothing, 100 does. Map1 moves from 0 to the cursor at 400,
  // the trigger grows by 80 to 180, and valueofmap steps to the next piece of the cycle.
  MoveRunner(100);
  rr::Engine::RunFrames(2);
  EXPECT_FLOAT_EQ(Z(m.Map1), 400);
  EXPECT_EQ(Makesupway::checkshowx, 180);
  EXPECT_EQ(m.valueofmap, 1);
}

TEST_F(BaseTrack, ThePieceCheckIsStrictAndASkippedPieceLeavesTheCursor) {
  Makesupway& m = BuildTrack();
  RunStartUp();
  Runner();
  for (float z : {100.f, 180.f}) {
    MoveRunner(z);
    rr::Engine::RunFrames(3);
  }
  // Two pieces are down, Map1 at 400 and Map2 at 480, so the next in turn is the first rail pair,
  // due at 560.
  ASSERT_FLOAT_EQ(m.location.z, 560);
  // The first rail pair stands exactly 80 behind the runner at the next trigger: it stays.
  m.map2[0]->transform().setPosition({0, 0, 180});
  MoveRunner(260);
  rr::Engine::RunFrames(4);
  EXPECT_FLOAT_EQ(Z(m.map2[0]), 180);
  EXPECT_FLOAT_EQ(Z(m.map2[1]), 200);
  EXPECT_FLOAT_EQ(m.location.z, 560);
  // The skipped piece still uses up its turn: valueofmap goes on to 3 while location stays at 560,
  // so no gap opens in the track.
  EXPECT_EQ(m.valueofmap, 3);
  // The next pair goes where the skipped one would have.
  MoveRunner(340);
  rr::Engine::RunFrames(4);
  EXPECT_FLOAT_EQ(Z(m.map21[0]), 560);
  EXPECT_FLOAT_EQ(Z(m.map21[1]), 600);
}

TEST_F(BaseTrack, TheCycleOfEightWrapsBackToMap1) {
  Makesupway& m = BuildTrack();
  RunStartUp();
  Runner();
  struct Laid {
    rr::Ref<rr::GameObject> piece;
    float z;
  };
  const std::vector<Laid> expected = {{m.Map1, 400},        {m.Map2, 480},      {m.map2[0], 560},
                                      {m.map21[0], 640},    {m.map22[0], 720},  {m.Map6hamcho, 800},
                                      {m.Map5, 880},        {m.Map4, 960},      {m.Map1, 1040}};
  // Step k puts the runner at 100 + 80k and expects the piece at 400 + 80k. At k = 8 Map1 comes
  // round again, at 1040.
  for (size_t k = 0; k < expected.size(); ++k) {
    MoveRunner(100 + 80.f * static_cast<float>(k));
    rr::Engine::RunFrames(4);
    EXPECT_FLOAT_EQ(Z(expected[k].piece), expected[k].z) << "piece " << k;
    EXPECT_TRUE(expected[k].piece->activeSelf()) << "piece " << k;
    // valueofmap names the piece to lay next, so it is back at 0 after the eighth piece and at 1
    // after the ninth.
    if (k == 7) {
      EXPECT_EQ(m.valueofmap, 0);
    }
  }
  EXPECT_EQ(m.valueofmap, 1);
  // Only the first half of each pair is in the table; this is the second half of the first pair,
  // 40 past its partner at 560.
  EXPECT_FLOAT_EQ(Z(m.map2[1]), 600);
}

TEST_F(BaseTrack, ExactlyOneWaterfallLookIsShownAtATime) {
  Makesupway& m = BuildTrack();
  std::set<std::string> seen;
  for (int i = 0; i < 30; ++i) {
    m.Getthac();
    int shown = 0;
    for (const auto& look : {m.tha1, m.th2, m.th3})
      if (look->activeSelf()) {
        ++shown;
        seen.insert(look->name());
      }
    EXPECT_EQ(shown, 1);
  }
  // Without this, a Getthac that kept showing the same look would pass the check above.
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(BaseTrack, ANormalRunGetsTwoDifferentGroupsLedBy30And110) {
  Makesupway& m = BuildTrack();
  RunStartUp();
  // The distance stands 80 past the last group's anchor: 110 + 80 = 190. The tutorial's single
  // group at 95 gives 175 in the same way.
  EXPECT_EQ(m.distinctplayer, 190);
  auto shown = ShownPools(m);
  ASSERT_EQ(shown.size(), 2u);
  std::sort(shown.begin(), shown.end(), [](auto& a, auto& b) { return a.second < b.second; });
  EXPECT_NEAR(shown[0].second, 30, 0.1);
  EXPECT_NEAR(shown[1].second, 110, 0.1);
  EXPECT_NE(shown[0].first, shown[1].first);
  EXPECT_FALSE(m.ManagerAllcoin.empty()) << "each group gets its coin layout";
}

TEST_F(BaseTrack, ATutorialRunGetsOneGroupLedBy95AndShowsTheStretch) {
  Makesupway& m = BuildTrack(/*tutorial=*/true);
  EXPECT_TRUE(Makesupway::isnewgame);
  EXPECT_TRUE(m.MapHowToPlay->activeSelf());
  RunStartUp();
  EXPECT_EQ(m.distinctplayer, 175);
  const auto shown = ShownPools(m);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NEAR(shown[0].second, 95, 0.1);
}

TEST_F(BaseTrack, TheFirstStartGroupIsNeverPattern4) {
  // The last draw starts at 0, which stands for pattern 4: the first draw can never keep it.
  std::set<int> firsts;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    // The engine is torn down and the seed set before the track is built, so each start-up makes
    // its first draw from its own seed. References into the previous track must not be used after
    // this.
    rr::Engine::Shutdown();
    rr::Random::Seed(seed);
    Makesupway& m = BuildTrack();
    RunStartUp();
    auto shown = ShownPools(m);
    ASSERT_EQ(shown.size(), 2u);
    std::sort(shown.begin(), shown.end(), [](auto& a, auto& b) { return a.second < b.second; });
    EXPECT_NE(shown[0].first, 4) << "seed " << seed;
    firsts.insert(shown[0].first);
  }
  // At least four different patterns must lead over the twelve seeds; otherwise the check against
  // pattern 4 could pass on a draw that hardly varies.
  EXPECT_GT(firsts.size(), 3u);
}

}  // namespace
}  // namespace game::test
