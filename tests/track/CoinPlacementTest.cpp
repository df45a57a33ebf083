// Coins and items: the row shapes and starts, the layouts' steps and waits, random items, both
// jetpack trails, the waterfall set and the revive set.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/managerdata.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Log.h"
#include "platform/engine/SphereCollider.h"
#include "track/TrackFixture.h"

namespace game::test {
namespace {

// Most tests here note the length of ManagerAllcoin, start a laying routine, run some frames and
// read what was appended after that mark. This works only while nothing else lays coins, which is
// why SetUp waits out the start-up.
class Coins : public TrackFixture {
 protected:
  Makesupway& m() { return *Makesupway::makemap; }
  void SetUp() override {
    TrackFixture::SetUp();
    BuildTrack();
    // Let the start-up lay its groups and their coins first: the tests count what they lay.
    rr::Engine::RunSeconds(7);
  }
  // Coins laid since `from`, in the order laid.
  std::vector<rr::Vec3> CoinsFrom(size_t from) {
    std::vector<rr::Vec3> out;
    // Empty references are skipped, so the result can be shorter than the stretch of the list it
    // covers, and its indices then no longer match the list's.
    for (size_t i = from; i < m().ManagerAllcoin.size(); ++i)
      if (m().ManagerAllcoin[i]) out.push_back(Pos(m().ManagerAllcoin[i]));
    return out;
  }
  std::vector<rr::Vec3> Row(int n, stylecreatecoin shape, stylecreatecoinposisition start, float z = 500) {
    const size_t from = m().ManagerAllcoin.size();
    // The count goes to the routine as it is, and two frames must be enough for the whole row,
    // since the coins are collected right after.
    m().StartRoutine(m().Createitem(n, z, shape, start));
    rr::Engine::RunFrames(2);
    return CoinsFrom(from);
  }
  // Objects in the scene with this tag or name.
  static std::vector<rr::GameObject*> Tagged(const std::string& tag) {
    std::vector<rr::GameObject*> out;
    // The match is on the tag, and objects already waiting to be destroyed are left out, so they
    // do not upset the counts.
    for (rr::GameObject* o : rr::GameObject::All())
      if (o->tag() == tag && !o->destroyPending()) out.push_back(o);
    return out;
  }
};

TEST_F(Coins, AnUpArcRisesAndFallsByOne) {
  struct Case {
    int n;
    std::vector<float> heights;  // above the row start
  };
  // The first n / 2 coins rise from 0 and the rest fall from n / 2 - 1, with whole-number
  // division. For 5 that is two rising (0, 1) and three falling (1, 0, -1). For 1 nothing rises
  // and the single coin starts the fall at -1, below the row start.
  for (const Case& c : {Case{8, {0, 1, 2, 3, 3, 2, 1, 0}}, Case{1, {-1}}, Case{5, {0, 1, 1, 0, -1}}}) {
    const auto coins = Row(c.n, stylecreatecoin::up, stylecreatecoinposisition::bettwen);
    ASSERT_EQ(coins.size(), c.heights.size()) << c.n;
    for (size_t k = 0; k < coins.size(); ++k) {
      EXPECT_FLOAT_EQ(coins[k].y, 0.5f + c.heights[k]) << c.n << " coin " << k;
      // Coins in an arc stand 1.6 apart, closer than the 2 units of the other shapes. The
      // tolerance is for 1.6, which a float cannot hold exactly.
      EXPECT_NEAR(coins[k].z, 500 + 1.6f * k, 1e-3) << c.n << " coin " << k;
      EXPECT_FLOAT_EQ(coins[k].x, 0);
    }
  }
}

TEST_F(Coins, RowsStartAtTheirLaneAndHeight) {
  const auto line = Row(5, stylecreatecoin::line, stylecreatecoinposisition::rightup);
  ASSERT_EQ(line.size(), 5u);
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(line[k], rr::Vec3(2.5f, 3.6f, 500 + 2.f * k));
  // A side step is always three coins, whatever the count.
  const auto left = Row(8, stylecreatecoin::backtolef, stylecreatecoinposisition::right);
  // The step goes half a lane per coin, 2.5 to 1.25 to 0, so three coins end exactly on the
  // neighbouring lane.
  EXPECT_EQ(left, (std::vector<rr::Vec3>{{2.5f, 0.5f, 500}, {1.25f, 0.5f, 502}, {0, 0.5f, 504}}));
  const auto right = Row(3, stylecreatecoin::backtoright, stylecreatecoinposisition::leftup);
  EXPECT_EQ(right, (std::vector<rr::Vec3>{{-2.5f, 3.6f, 500}, {-1.25f, 3.6f, 502}, {0, 3.6f, 504}}));
  // Where the last row left off.
  const auto kept = Row(2, stylecreatecoin::line, stylecreatecoinposisition::foritemfle, 600);
  // This start takes its lane and height from the row before, which ended at x = 0 and y = 3.6;
  // only z comes from the argument. The order of the rows in this test therefore matters.
  EXPECT_EQ(kept, (std::vector<rr::Vec3>{{0, 3.6f, 600}, {0, 3.6f, 602}}));
}

TEST_F(Coins, UnknownShapesAndLayoutsLayNothing) {
  const size_t before = m().ManagerAllcoin.size();
  for (int shape : {4, 7, -1}) EXPECT_TRUE(Row(6, static_cast<stylecreatecoin>(shape), stylecreatecoinposisition::bettwen).empty());
  for (int layout : {0, 16, -3}) m().StartRoutine(m().Createcoinformap(layout, 500));
  // A layout waits between its steps, so the three seconds would also reveal coins that came late.
  rr::Engine::RunSeconds(3);
  EXPECT_EQ(m().ManagerAllcoin.size(), before);
}

TEST_F(Coins, ALayoutWaitsBetweenStepsAndRunsJoinedStepsTogether) {
  // Layout 5: four rows 0.2 s apart, then an item and a row in the same frame.
  std::vector<uint64_t> rowFrames;
  size_t seen = m().ManagerAllcoin.size();
  const uint64_t start = rr::Time::frameCount();
  m().StartRoutine(m().Createcoinformap(5, 1000));
  for (int f = 0; f < 120; ++f) {
    rr::Engine::RunFrames(1);
    // A frame is noted once however many coins it added, so each entry stands for one step. The
    // item does not count, as only the coin list is watched.
    if (m().ManagerAllcoin.size() != seen) rowFrames.push_back(rr::Time::frameCount() - start);
    seen = m().ManagerAllcoin.size();
  }
  // Four single rows and the row joined to the item make five entries. An extra wait between item
  // and row would show as a longer last gap.
  ASSERT_EQ(rowFrames.size(), 5u);
  // 0.2 s is 12 frames at 60 frames a second.
  for (size_t i = 1; i < rowFrames.size(); ++i) EXPECT_EQ(rowFrames[i] - rowFrames[i - 1], 12u) << "0.2 s a step";
  // Eight coins back from the end is where the last row begins, in the left lane and 40 past the
  // layout's start.
  const auto coins = CoinsFrom(m().ManagerAllcoin.size() - 8);
  EXPECT_EQ(coins.front(), rr::Vec3(-2.5f, 0.5f, 1040));
}

TEST_F(Coins, Layout8LaysItsMiddleLineOfSix) {
  const size_t from = m().ManagerAllcoin.size();
  m().StartRoutine(m().Createcoinformap(8, 1000));
  rr::Engine::RunSeconds(2);
  const auto coins = CoinsFrom(from);
  // The counts are those of the layout's rows, 20 coins in all; the middle line is then looked up
  // by position, so the order in which the rows were laid does not matter.
  EXPECT_EQ(coins.size(), 3u + 3u + 6u + 8u);
  for (int k = 0; k < 6; ++k)
    EXPECT_NE(std::find(coins.begin(), coins.end(), rr::Vec3(0, 0.5f, 1040 + 2.f * k)), coins.end()) << k;
}

TEST_F(Coins, ARandomItemFollowsTheDrawAndHalfTheDrawsLayNothing) {
  static const char* kTags[8] = {"x2coin", "iteamgiay", "namcham", "bay", "baycao", "key", "hopqua", "van"};
  std::set<int> draws;
  for (uint64_t seed = 1; seed <= 80; ++seed) {
    // Drawing once and then setting the same seed again tells the test which number the routine
    // will draw first. This holds only as long as createallitem makes this draw, with the same
    // range, before any other.
    rr::Random::Seed(seed);
    const int r = rr::Random::Range(0, 16);
    draws.insert(r);
    rr::Random::Seed(seed);
    const size_t before = m().ManagerAllitem.size();
    // No frame is run before the checks, so the routine has to place its item as soon as it is
    // started.
    m().StartRoutine(m().createallitem(700, createitemposition::righup));
    if (r >= 8) {
      EXPECT_EQ(m().ManagerAllitem.size(), before) << "r = " << r;
      continue;
    }
    ASSERT_EQ(m().ManagerAllitem.size(), before + 1) << "r = " << r;
    const auto& item = m().ManagerAllitem.back();
    EXPECT_EQ(item->tag(), kTags[r]);
    EXPECT_EQ(Pos(item), rr::Vec3(2.5f, 4.0f, 700));
  }
  // All sixteen draws must have come up in the 80 seeds, so that each of the eight tags and each
  // of the empty draws was really tried.
  EXPECT_EQ(draws.size(), 16u);
}

TEST_F(Coins, ItemPositionsKeepTheLastHeightWhereTheTableSaysSo) {
  m().StartRoutine(m().createallitem(10, createitemposition::jumpupright));
  m().StartRoutine(m().createallitem(20, createitemposition::jumpleft));
  // The height 6.7 is left from the jumpupright call before; jumpleft sets only lane and distance.
  // The position is checked rather than an item, because it is set even when the draw lays
  // nothing.
  EXPECT_EQ(m().tranformitem, rr::Vec3(-2.5f, 6.7f, 20));
  m().StartRoutine(m().createallitem(30, createitemposition::betten));
  m().StartRoutine(m().createallitem(40, createitemposition::jupmrifht));
  // The same again from the other height: betten brings it down to 0.7 and jupmrifht keeps that.
  EXPECT_EQ(m().tranformitem, rr::Vec3(2.5f, 0.7f, 40));
}

TEST_F(Coins, TheShortTrailEndsInAWallOfCoinend) {
  const size_t from = m().ManagerAllcoin.size();
  // Objects with these tags may already be in the scene, so only the growth of this count is
  // compared at the end.
  const size_t items = Tagged("bay").size() + Tagged("baycao").size() + Tagged("namcham").size() + Tagged("x2coin").size() +
                       Tagged("van").size() + Tagged("hopqua").size() + Tagged("key").size();
  m().StartRoutine(m().creacoinforitemfly(100));
  rr::Engine::RunFrames(10);
  EXPECT_EQ(m().ManagerAllcoin.size(), from) << "the trail joins the list when it is complete";
  rr::Engine::RunFrames(15);
  // 19 rows of three coins make 57. After 10 frames the list must still be unchanged, and after 25
  // the whole trail is in it.
  ASSERT_EQ(m().ManagerAllcoin.size(), from + 57);
  for (int row = 0; row < 19; ++row)
    for (int lane = 0; lane < 3; ++lane) {
      const auto& c = m().ManagerAllcoin[from + row * 3 + lane];
      // Within a row the list runs middle, left, right, and the index arithmetic above depends on
      // that order.
      const float x = lane == 0 ? 0.f : lane == 1 ? -2.5f : 2.5f;
      EXPECT_EQ(Pos(c), rr::Vec3(x, 14.5f, 100 + 2.f * row));
      EXPECT_EQ(c->name(), row == 18 ? "coinend" : "coin");
    }
  // Index 54 is 18 * 3, the middle coin of the last row. It alone carries the wide trigger; the
  // check on index 55 shows that its left neighbour has none.
  const auto& middle = m().ManagerAllcoin[from + 54];
  const auto* wall = middle->GetComponent<rr::BoxCollider>();
  ASSERT_NE(wall, nullptr);
  EXPECT_TRUE(wall->isTrigger());
  EXPECT_EQ(wall->size(), rr::Vec3(18, 273, 4));
  EXPECT_EQ(wall->center(), rr::Vec3(-0.177f, -120, 2.467f));
  EXPECT_EQ(m().ManagerAllcoin[from + 55]->GetComponent<rr::BoxCollider>(), nullptr);
  // Three items one row on, in no list.
  size_t after = 0;
  for (const char* tag : {"bay", "baycao", "namcham", "x2coin", "van", "hopqua", "key"})
    for (rr::GameObject* o : Tagged(tag)) {
      // The last row is at 100 + 2 * 18 = 136, so the items one row on stand at 138.
      if (o->transform().position().z == 138) {
        EXPECT_FLOAT_EQ(o->transform().position().y, 14.5f);
      }
      ++after;
    }
  EXPECT_EQ(after, items + 3);
  EXPECT_TRUE(m().ManagerAllitem.empty());
}

// The trail's length depends on the saved jetpack level, so this fixture adds a managerdata object
// and writes the level to the store before each trail.
class LongTrail : public Coins {
 protected:
  void SetUp() override {
    Coins::SetUp();
    rr::GameObject::Create("managerdata").AddComponent<managerdata>();
  }
  // Returns the list length from before the trail. The coins arrive over the following frames, so
  // the caller has to run at least as many frames as it expects coins.
  size_t Lay(int level, float z = 200) {
    store_->SetInt("itemfly", level);
    const size_t from = m().ManagerAllcoin.size();
    m().StartRoutine(m().createcoinforitemflylong(z));
    return from;
  }
};

TEST_F(LongTrail, LengthGrowsWithTheJetpackLevel) {
  struct Case {
    int level;
    size_t coins;
  };
  // A negative level gives the same 150 coins as level 0, but leaves a line in the log; the valid
  // levels must not.
  for (const Case c : {Case{0, 150}, Case{2, 240}, Case{-3, 150}}) {
    rr::Log::StartCapture();
    const size_t from = Lay(c.level);
    rr::Engine::RunFrames(static_cast<int>(c.coins) + 3);
    EXPECT_EQ(m().ManagerAllcoin.size() - from, c.coins) << "level " << c.level;
    EXPECT_EQ(rr::Log::CapturedContains("jetpack level"), c.level < 0);
    rr::Log::StopCapture();
  }
}

TEST_F(LongTrail, ASecondTrailAskedForWhileOneIsLaidIsDropped) {
  const size_t from = Lay(0);
  rr::Engine::RunFrames(20);
  EXPECT_FALSE(m().AlowlcreatecoinforFly);
  m().StartRoutine(m().createcoinforitemflylong(900));
  rr::Engine::RunFrames(140);
  // The flag is down while a trail is being laid and comes up again when it is done. The 160
  // frames are enough for the first trail's 150 coins, and the total shows that the second request
  // was neither mixed in nor kept for later.
  EXPECT_TRUE(m().AlowlcreatecoinforFly);
  EXPECT_EQ(m().ManagerAllcoin.size() - from, 150u);
}

TEST_F(LongTrail, LaneChangesBendTheCoinsBeforeThemAndTheEndIsMarked) {
  int oneLane = 0, twoLanes = 0;
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    rr::Random::Seed(seed);
    const size_t from = Lay(2, 1000);
    // The trail must be finished before the next seed asks for one, or that request would be
    // dropped; 245 frames cover its 240 coins.
    rr::Engine::RunFrames(245);
    ASSERT_EQ(m().ManagerAllcoin.size() - from, 240u);
    std::vector<rr::Vec3> t;
    for (size_t i = from; i < from + 240; ++i) t.push_back(Pos(m().ManagerAllcoin[i]));
    for (size_t i = 0; i < t.size(); ++i) {
      EXPECT_FLOAT_EQ(t[i].y, 14.5f);
      EXPECT_FLOAT_EQ(t[i].z, 1000 + 2.f * i);
    }
    // A lane is drawn at every tenth coin; the coin four before it is still on the old lane.
    for (size_t i = 10; i < t.size(); i += 10) {
      // The coin four back is the nearest one that no bend reaches: a change of two lanes moves
      // the three coins before the draw. Lanes and half lanes are multiples of 1.25, which floats
      // hold exactly, so the steps can be compared with ==.
      const float from_x = t[i - 4].x, to_x = t[i].x;
      const float step = to_x - from_x;
      if (std::abs(step) == 2.5f) {
        ++oneLane;
        // From 0 to 2.5, the coin just before the change stands at 1.25.
        EXPECT_FLOAT_EQ(t[i - 1].x, (from_x + to_x) / 2) << "coin " << i;
        EXPECT_FLOAT_EQ(t[i - 2].x, from_x) << "only one coin moves for one lane";
      } else if (std::abs(step) == 5.f) {
        ++twoLanes;
        const float dir = step > 0 ? 1.f : -1.f;
        // From -2.5 to 2.5, the three coins before the change stand at -1.25, 0 and 1.25, read
        // here from the last to the first.
        EXPECT_FLOAT_EQ(t[i - 1].x, 1.25f * dir) << "coin " << i;
        EXPECT_FLOAT_EQ(t[i - 2].x, 0) << "coin " << i;
        EXPECT_FLOAT_EQ(t[i - 3].x, -1.25f * dir) << "coin " << i;
      } else {
        EXPECT_FLOAT_EQ(t[i - 1].x, to_x) << "no change, no bend";
      }
    }
    const auto& last = m().ManagerAllcoin[from + 239];
    EXPECT_EQ(last->name(), "coinendtem2");
    // The chooser of patterns measures the end of a long flight by this reference, so it has to
    // point at the last coin.
    EXPECT_TRUE(m().coinend == last);
    const auto* wall = last->GetComponent<rr::BoxCollider>();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->size(), rr::Vec3(20, 307, 20.1f));
    EXPECT_EQ(wall->center(), rr::Vec3(-0.389f, -100, 9.8f));
    EXPECT_EQ(last->GetComponent<rr::SphereCollider>()->center(), rr::Vec3(0, 0, 4.4f));
  }
  // Both kinds of bend must have occurred, or the checks in their branches would have passed
  // without running.
  EXPECT_GT(oneLane, 0);
  EXPECT_GT(twoLanes, 0);
}

TEST_F(Coins, TheWaterfallSetComesAtMostOnceIn10Seconds) {
  m().Map4->transform().setPosition({0, 0, 500});
  auto lay = [&] {
    const size_t from = m().ManagerAllcoin.size();
    m().StartRoutine(m().CreaTeCoinInmap5());
    rr::Engine::RunSeconds(0.5);
    return CoinsFrom(from);
  };
  std::vector<rr::Vec3> expected;
  // The three rows begin 30, 48 and 60 past Map4, so the set follows that piece wherever it lies.
  for (float z : {530.f, 548.f, 560.f})
    for (int k = 0; k < 3; ++k) expected.push_back({0, 0.5f, z + 2.f * k});
  EXPECT_EQ(lay(), expected);
  rr::Engine::RunSeconds(4.5);
  EXPECT_TRUE(lay().empty()) << "5 s after the first";
  // Each call of lay also runs half a second, so the third comes 5 + 0.5 + 5.5 = 11 s after the
  // first. That is only 6 s after the refused one, which shows that a refusal does not start the
  // wait anew.
  rr::Engine::RunSeconds(5.5);
  EXPECT_EQ(lay(), expected);
}

TEST_F(Coins, TheReviveSetFollowsItsDraw) {
  const std::map<int, std::vector<rr::Vec3>> firstCoins = {
      {0, {{2.5f, 0.5f, 300}, {0, 0.5f, 300}, {-2.5f, 0.5f, 300}}},
      {1, {{2.5f, 0.5f, 300}, {-2.5f, 0.5f, 300}}},
      {2, {{0, 0.5f, 300}, {-2.5f, 0.5f, 300}}},
      {3, {{0, 0.5f, 300}, {2.5f, 0.5f, 300}}},
      {4, {{0, 0.5f, 300}, {2.5f, 0.5f, 300}}},
      {5, {{0, 0.5f, 300}, {-2.5f, 0.5f, 300}, {2.5f, 0.5f, 300}}},
  };
  // Draws 3 and 4 have the same first coins and are told apart only by their counts, 10 and 16.
  const std::map<int, size_t> counts = {{0, 15}, {1, 10}, {2, 10}, {3, 10}, {4, 16}, {5, 24}};
  std::set<int> seen;
  for (uint64_t seed = 1; seed <= 40 && seen.size() < 6; ++seed) {
    // As with the random items, the draw is made once to learn it, and the seed is set again so
    // that the routine draws the same number.
    rr::Random::Seed(seed);
    const int r = rr::Random::Range(0, 6);
    rr::Random::Seed(seed);
    const size_t from = m().ManagerAllcoin.size();
    m().StartRoutine(m().CreateCoinWenDie(300));
    rr::Engine::RunSeconds(1);
    const auto coins = CoinsFrom(from);
    ASSERT_EQ(coins.size(), counts.at(r)) << "r = " << r;
    std::vector<rr::Vec3> starts;
    // The coins in the first row show which lanes are used and in what order they were laid.
    for (const rr::Vec3& c : coins)
      if (c.z == 300) starts.push_back(c);
    EXPECT_EQ(starts, firstCoins.at(r)) << "r = " << r;
    seen.insert(r);
  }
  EXPECT_EQ(seen.size(), 6u);
}

}  // namespace
}  // namespace game::test
