// The obstacle patterns: the build chain and its cells, the two train looks, the chooser with its
// windows, gate and shares, and the placement.
#include <map>
#include <set>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/MeshRenderer.h"
#include "track/Patterntable.h"
#include "track/TrackFixture.h"

namespace game::test {
namespace {

using Patterns = TrackFixture;

TEST_F(Patterns, TheChainBuildsAll205ObstaclesIntoTheirPoolsAndRegistersThem) {
  Makesupway& m = BuildTrack();
  RunStartUp();
  std::vector<rr::Ref<rr::GameObject>> inOrder;
  for (int n = 1; n <= kPatternCount; ++n) {
    EXPECT_EQ(static_cast<int>(m.pool(n)->size()), PatternSheet(n).objects()) << "pool " << n;
    inOrder.insert(inOrder.end(), m.pool(n)->begin(), m.pool(n)->end());
  }
  EXPECT_TRUE(m.mapemty16.empty());
  EXPECT_EQ(m.allemty.size(), 205u);
  // The register follows pool number, although the chain builds pattern 4 first; order matters in
  // this comparison.
  EXPECT_TRUE(m.allemty == inOrder);
  // These pools exist by name but no pattern fills them, which lets other tests here use them for
  // single objects.
  for (int n = 18; n <= 20; ++n) EXPECT_TRUE(m.pool(n)->empty());
}

TEST_F(Patterns, CellsStandWhereTheirLaneAndKindPutThem) {
  Makesupway& m = BuildTrack();
  RunStartUp();
  struct Cell {
    int pool;
    size_t index;
    const char* name;
    rr::Vec3 at;  // x, y, and z after the anchor
  };
  // Pattern 7: b.M | Br.M | — | P.L P.R | — — — | DM.L | DM.M; the oncoming trains keep the poles'
  // height. Pattern 2's keep a train's. Pattern 12 ends with P.M, which stands right of the middle.
  const Cell cells[] = {
      {7, 0, "makeembars_smore", {0, 0.5f, 0}},       {7, 1, "makeembridge", {0, 2.4f, 8}},
      {7, 2, "powerpoles", {-1.25f, 2.0f, 24}},        {7, 3, "powerpoles", {1.25f, 2.0f, 24}},
      {7, 4, "makeemtyshipdiemuving", {-2.5f, 2.0f, 56}}, {7, 5, "makeemtyshipdiemuving", {0, 2.0f, 64}},
      {2, 7, "makeemtyshipdiemuving", {0, 1.6f, 48}},  {2, 9, "makeemtyshipdie", {2.5f, 1.6f, 48}},
      {9, 6, "makeembridgeleft", {0, 2.4f, 48}},       {3, 6, "makeemtyship", {-2.5f, 0.6f, 16}},
      {3, 5, "makeembars_biger", {2.5f, 2.0f, 16}},    {1, 3, "makeembars_big", {2.5f, 1.4f, 8}},
      {12, 13, "powerpoles", {1.25f, 2.0f, 56}},
  };
  // Rows stand 8 apart and empty rows count: in pattern 7 the first oncoming train is in the
  // eighth row, at 7 * 8 = 56. Lane and height are compared as they are, while z is taken from the
  // anchor, because the pool may have been moved by the start-up.
  for (const Cell& c : cells) {
    const auto& pool = *m.pool(c.pool);
    ASSERT_LT(c.index, pool.size());
    const rr::Vec3 p = Pos(pool[c.index]);
    const float anchor = Z(pool.front());
    EXPECT_EQ(pool[c.index]->name(), c.name) << "pool " << c.pool << " #" << c.index;
    EXPECT_FLOAT_EQ(p.x, c.at.x) << "pool " << c.pool << " #" << c.index;
    EXPECT_FLOAT_EQ(p.y, c.at.y) << "pool " << c.pool << " #" << c.index;
    EXPECT_NEAR(p.z - anchor, c.at.z, 1e-3) << "pool " << c.pool << " #" << c.index;
    EXPECT_EQ(pool[c.index]->parent(), nullptr) << "pooled obstacles stand on their own";
  }
}

TEST_F(Patterns, StationaryTrainsAlternateLooksInBlocksOfTen) {
  Makesupway& m = BuildTrack();
  RunStartUp();
  // In build order (the chain 4, 2, 3, 1, 5 … 15, 17) the 20th train has the second look, the 21st
  // the first again.
  std::vector<rr::MeshId> looks;
  // The count of trains runs on from one pool to the next, so the pools must be read in build
  // order; by pool number the blocks of ten would not line up. Pool 16 is left out because it is
  // empty.
  for (int n : {4, 2, 3, 1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17})
    for (const auto& o : *m.pool(n))
      if (o->name() == "makeemtyshipdie") looks.push_back(o->GetComponent<rr::MeshRenderer>()->mesh);
  ASSERT_GT(looks.size(), 41u);
  const rr::MeshId first = looks[0];
  // 41 trains cover two full cycles of both looks and the first train of a third. With i from 0,
  // trains 1 to 10 have the first look and 11 to 20 the second.
  for (size_t i = 0; i < 41; ++i) {
    const bool firstLook = (i % 20) < 10;
    EXPECT_EQ(looks[i] == first, firstLook) << "train " << i + 1;
  }
}

TEST_F(Patterns, UnknownTemplatesMakeNothingAndUnknownPoolsKeepNothing) {
  Makesupway& m = BuildTrack();
  const size_t before = rr::GameObject::All().size();
  m.createemty("makeemtyshipdi", stylecreate::left, "mapemty18");
  EXPECT_EQ(rr::GameObject::All().size(), before);
  // The names are close to valid ones: a number just outside 1 to 20, no number, a leading zero,
  // another prefix.
  for (const char* name : {"mapemty0", "mapemty21", "mapemty", "mapemty07", "map1"}) {
    m.createemty("makeembars_smore", stylecreate::betten, name);
    EXPECT_TRUE(m.mapemty18.empty());
  }
  EXPECT_GT(rr::GameObject::All().size(), before) << "the barrier is still built, in no pool";
  // The highest valid number, to show that the barrier refused a place above does get one under a
  // known name.
  m.createemty("makeembars_smore", stylecreate::betten, "mapemty20");
  EXPECT_EQ(m.mapemty20.size(), 1u);
}

TEST_F(Patterns, TheChooserNeverDrawsTheLastIndexAgain) {
  Makesupway& m = BuildTrack();
  RunStartUp();
  std::set<int> pools;
  for (int i = 0; i < 300; ++i) {
    // The last index is set back to 5 before each draw, and call is raised because a placement
    // lowers it for half a second. Without that the chooser would refuse nearly all of the 300
    // calls.
    m.lasrandum = 5;
    m.call = true;
    m.randumtheemty();
    ASSERT_NE(m.lasrandum, 5);
    pools.insert(Makesupway::poolForDraw(m.lasrandum));
  }
  // Index 5 stands for pool 6, the one that must be missing.
  EXPECT_EQ(pools.count(6), 0u);
  EXPECT_EQ(static_cast<int>(pools.size()), kDrawnPatterns - 1) << "every other drawable pattern comes";
  EXPECT_EQ(pools.count(16) + pools.count(17), 0u);
}

// Over many seeded draws each of the drawn patterns comes up at an equal share: a pool dropped
// from the draw, or one drawn twice as often as the rest, shows.
TEST_F(Patterns, EveryDrawnPatternComesUpAtAnEqualShare) {
  Makesupway& m = BuildTrack();
  RunStartUp();
  constexpr int kDraws = 3000;
  std::map<int, int> drawn;
  for (int i = 0; i < kDraws; ++i) {
    // Here only the gate is reopened and the last index is left alone, so each draw excludes the
    // one before it, as in play.
    m.call = true;
    m.randumtheemty();
    ++drawn[Makesupway::poolForDraw(m.lasrandum)];
  }
  // The number of entries is checked before the loop below, because reading drawn[n] would add a
  // missing pattern with a count of 0.
  ASSERT_EQ(static_cast<int>(drawn.size()), kDrawnPatterns) << "each pattern comes, and no other";
  // An equal share is 200 of 3000; a binomial spread is about 14, so 140..260 is over 4 spreads.
  constexpr int kShare = kDraws / kDrawnPatterns;
  for (int n = 1; n <= kDrawnPatterns; ++n) {
    EXPECT_NEAR(drawn[n], kShare, 60) << "pattern " << n;
  }
}

TEST_F(Patterns, ASecondCallWithinHalfASecondPlacesNothing) {
  Makesupway& m = BuildTrack();
  RunStartUp();
  m.randumtheemty();
  const int drawn = m.lasrandum;
  EXPECT_FALSE(m.call);
  rr::Engine::RunSeconds(0.4);
  m.randumtheemty();
  // The refused call leaves the last index as it was.
  EXPECT_EQ(m.lasrandum, drawn);
  rr::Engine::RunSeconds(0.15);
  // 0.4 + 0.15 s have passed since the placement, so the gate is open again. The refused call in
  // between did not start the half second anew.
  EXPECT_TRUE(m.call);
  m.randumtheemty();
  // This cannot fail by chance, since the chooser does not draw the last index twice running.
  EXPECT_NE(m.lasrandum, drawn);
}

TEST_F(Patterns, NoPatternIsPlacedStrictlyInsideTheWaterfallWindow) {
  Makesupway& m = BuildTrack();
  RunStartUp();
  m.Map4->transform().setPosition({0, 0, 1000});
  struct Case {
    float runner;
    bool placed;
  };
  // With Map4 at 1000, nothing is placed while the runner is strictly between 880 and 1010, that
  // is from 120 before the piece to 10 past its start. Both ends are tested, as well as a point
  // 0.1 inside each.
  for (const Case c : {Case{950, false}, Case{880, true}, Case{880.1f, false}, Case{1009.9f, false}, Case{1010, true}}) {
    m.call = true;
    m.checkshow = c.runner;
    rr::Log::StartCapture();
    m.randumtheemty();
    const auto lines = rr::Log::StopCapture();
    // A placement lowers call and a refusal leaves it up, so the flag tells the two apart without
    // looking at the pools.
    EXPECT_EQ(!m.call, c.placed) << "runner at " << c.runner;
    const bool blankLine = std::find(lines.begin(), lines.end(), std::string()) != lines.end();
    // A refusal by this window also writes an empty line to the log.
    EXPECT_EQ(blankLine, !c.placed) << "runner at " << c.runner;
  }
}

TEST_F(Patterns, NoPatternIsPlacedUnderALongFlightUntilItsEndIsNear) {
  Makesupway& m = BuildTrack();
  RunStartUp();
  Runner(500);
  rr::GameObject& end = rr::GameObject::Create("coinendtem2");
  m.coinend = end;
  Manageritem::baylongcoin = true;
  struct Case {
    float endZ;
    bool placed;
  };
  // The runner is at 500, and placing starts again once the trail's end is no more than 120 ahead:
  // 620 is allowed, 621 is not.
  for (const Case c : {Case{700, false}, Case{621, false}, Case{620, true}, Case{550, true}}) {
    end.transform().setPosition({0, 14.5f, c.endZ});
    m.call = true;
    m.randumtheemty();
    EXPECT_EQ(!m.call, c.placed) << "trail end at " << c.endZ;
  }
  Manageritem::baylongcoin = false;
  end.transform().setPosition({0, 14.5f, 700});
  m.call = true;
  m.randumtheemty();
  EXPECT_FALSE(m.call) << "with no long flight the trail end does not matter";
}

// Offsets of a pool's objects from its anchor.
std::vector<rr::Vec3> Shape(const Makesupway::ObjectList& pool) {
  std::vector<rr::Vec3> shape;
  // Only the anchor's z is taken off, so a shift to another lane or height would also show as a
  // changed shape. The pool must not be empty.
  for (const auto& o : pool) shape.push_back(Pos(o) - rr::Vec3(0, 0, Z(pool.front())));
  return shape;
}

TEST_F(Patterns, APlacementMovesOneObjectAFrameAndKeepsTheShape) {
  Makesupway& m = BuildTrack();
  RunStartUp();
  Makesupway::checkshowx = 900;
  auto& pool = m.mapemty6;
  const auto shape = Shape(pool);
  const float from = Z(pool.front());
  const size_t coins = m.ManagerAllcoin.size();
  m.StartRoutine(m.Randummap(&pool, 6));
  // Object k - 1 has moved after frame k while object k still waits, so for a while the group is
  // torn between its old and new places. Code that needs its shape has to wait as many frames as
  // the pool has objects.
  for (size_t k = 1; k <= 3; ++k) {
    rr::Engine::RunFrames(1);
    EXPECT_NE(Z(pool[k - 1]), from + shape[k - 1].z) << "moved by frame " << k;
    EXPECT_NEAR(Z(pool[k]), from + shape[k].z, 1e-3) << "not yet at frame " << k;
  }
  // One frame for each object, and 30 more for the coins to begin.
  rr::Engine::RunFrames(static_cast<int>(pool.size()) + 30);
  // The target is 16 past the trigger: 900 + 16.
  EXPECT_NEAR(Z(pool.front()), 916, 0.05);
  const auto after = Shape(pool);
  for (size_t i = 0; i < shape.size(); ++i) EXPECT_NEAR(glm::distance(after[i], shape[i]), 0, 1e-3) << i;
  for (const auto& o : pool) EXPECT_TRUE(o->activeSelf());
  EXPECT_GT(m.ManagerAllcoin.size(), coins) << "layout 6 is laid on it";
}

TEST_F(Patterns, UnderALongFlightAPlacementLaysNoCoins) {
  Makesupway& m = BuildTrack();
  RunStartUp();
  Manageritem::baylongcoin = true;
  const size_t coins = m.ManagerAllcoin.size();
  m.StartRoutine(m.Randummap(&m.mapemty9, 9));
  // Long enough for the whole group to move and for a layout to follow it, if one were started.
  rr::Engine::RunSeconds(3);
  EXPECT_EQ(m.ManagerAllcoin.size(), coins);
}

TEST_F(Patterns, WithBacktobehighMinusOneThePoolMovesBackTheSameDistance) {
  Makesupway& m = BuildTrack();
  RunStartUp();
  Makesupway::checkshowx = 300;
  auto& pool = m.mapemty11;
  const rr::Vec3 anchor = Pos(pool.front());
  const auto shape = Shape(pool);
  // The distance is the straight line from the anchor to the point 16 past the trigger at 300, so
  // the anchor's lane and height count in it too.
  const float distance = glm::distance(anchor, rr::Vec3(0, 0, 316));
  Makesupway::backtobehigh = -1;
  m.StartRoutine(m.Randummap(&pool, 11));
  rr::Engine::RunFrames(static_cast<int>(pool.size()) + 2);
  // The sign turns the movement round: the same length is taken off the anchor's z instead of
  // added.
  EXPECT_NEAR(Z(pool.front()), anchor.z - distance, 1e-2);
  const auto after = Shape(pool);
  for (size_t i = 0; i < shape.size(); ++i) EXPECT_NEAR(glm::distance(after[i], shape[i]), 0, 1e-3) << i;
}

TEST_F(Patterns, EnableHidesEveryPooledObstacle) {
  Makesupway& m = BuildTrack();
  RunStartUp();
  // The start-up has left two groups showing, so there is something to hide.
  m.Enable();
  for (const auto& o : m.allemty) EXPECT_FALSE(o->activeSelf());
}

}  // namespace
}  // namespace game::test
