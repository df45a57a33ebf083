// A run at any distance plays as the first minutes do: the world moves back under the runner
// between frames, and nothing in it sees the move. The same run, by the same swipes, is played
// near the start and with the whole world laid half a million units further on, and the two are
// compared as a player would see them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "content/TrackTemplates.h"
#include "platform/engine/Camera.h"
#include "platform/engine/PointerGestures.h"
#include "platform/engine/Random.h"
#include "platform/engine/StateDump.h"
#include "platform/engine/Time.h"
#include "replay/Ghost.h"
#include "track/WorldOrigin.h"
#include "ui/FlowScene.h"

namespace game::test {
namespace {

// Where a nine-hour session of play-again takes the runner.
constexpr float kFarOut = 60 * 8192;  // 491 520
// A play-again runs at this pace.
constexpr float kAgainPace = 0.8f;

struct Trace {
  std::vector<float> x, y, vx, camGap, step, camStep;
  std::vector<double> worldZ, cameraWorldZ;  // offset + local: where a dump says they are
  double distance = 0;  // units run while traced
  double ghostLag = 0;  // how far the ghost's trace of this run is behind the runner at the end
  int coins = 0;
  bool alive = true;
};

class FarRun : public FlowScene {
 protected:
  void SetUp() override {
    FlowScene::SetUp();
    WorldOrigin::Install();
  }
  void TearDown() override {
    WorldOrigin::SetEnabled(true);
    FlowScene::TearDown();
  }
  void Fresh() {
    TearDown();
    SetUp();
  }

  // A run under way at full pace with the obstacles kept out of the way (the coins stay), then
  // the world laid `out` further on, and `seconds` of play at a play-again's pace: a swipe each
  // second, round the lanes, a jump and a roll.
  Trace Play(float out, bool rebase, double seconds = 12) {
    Fresh();
    WorldOrigin::SetEnabled(rebase);
    rr::Random::Seed(8);
    save().SetInt("hd", 1);
    BuildToMenu();
    Press("btnplay");
    for (int i = 0; i < 60 * 20 && (Playermuving::speedmuving < 15.5f || emty::die != 0); ++i) {
      clearTrack();
      Frames(1);
    }
    EXPECT_TRUE(Playermuving::isplay) << "the run is under way";
    if (out != 0) WorldOrigin::PutFurtherOn(out);
    rr::Time::setTimeScale(kAgainPace);
    using D = rr::SwipeDir;
    constexpr std::array<D, 6> kMoves{D::Left, D::Right, D::Right, D::Left, D::Up, D::Down};
    const double from = runner().runDistance();
    const int coins = UImanager::coin;
    Trace t;
    float lastZ = runner().transform().position().z;
    float lastCamZ = rr::Camera::main()->transform().position().z;
    for (int i = 0; i < std::lround(seconds * 60) && Playermuving::isplay; ++i) {
      if (i % 60 == 30) rr::PointerGestures::QueueSwipe(kMoves[(i / 60) % kMoves.size()]);
      clearTrack();
      Frames(1);
      const rr::Vec3 p = runner().transform().position();
      const rr::Vec3 c = rr::Camera::main()->transform().position();
      t.x.push_back(p.x);
      t.y.push_back(p.y);
      t.vx.push_back(runner().rb->velocity().x);
      t.camGap.push_back(p.z - c.z);
      t.step.push_back(p.z - lastZ);
      t.camStep.push_back(c.z - lastCamZ);
      t.worldZ.push_back(WorldOrigin::offsetZ() + p.z);
      t.cameraWorldZ.push_back(WorldOrigin::offsetZ() + c.z);
      lastZ = p.z;
      lastCamZ = c.z;
    }
    t.alive = Playermuving::isplay;
    t.distance = runner().runDistance() - from;
    t.coins = UImanager::coin - coins;
    const GhostTrace& taken = Ghost::instance->taken();
    t.ghostLag = taken.empty() ? -1 : runner().runDistance() - taken.At(taken.duration()).distance;
    return t;
  }

  static void clearTrack() {
    if (Makesupway* track = Makesupway::makemap) track->Enable();
  }

  // What the player sees of the far run must be what the near one shows. (Frame by frame the two
  // part by a hair: near the start a float z is finer than out where the world comes back to.)
  static void ExpectAlike(const Trace& near, const Trace& far) {
    ASSERT_FALSE(near.x.empty());
    EXPECT_EQ(far.alive, near.alive);
    EXPECT_NEAR(Median(far.step), Median(near.step), 1e-3) << "the runner keeps its pace";
    EXPECT_NEAR(far.distance, near.distance, near.distance * 2e-3) << "the same ground in the same time";
    EXPECT_NEAR(far.coins, near.coins, 1) << "the coins on the way are taken";
    EXPECT_LE(OffCentre(far), 1e-3) << "lane changes end on a lane's centre";
    EXPECT_NEAR(Lowest(far.y), Lowest(near.y), 2e-3) << "jumps land on the ground";
    EXPECT_NEAR(Highest(far.y), Highest(near.y), 0.05) << "as high as near the start";
    EXPECT_NEAR(Median(far.camGap), Median(near.camGap), 1e-3) << "the camera keeps its distance";
    EXPECT_NEAR(Median(far.camStep), Median(near.camStep), 1e-3) << "and goes on at the runner's pace";
  }
  static double Median(std::vector<float> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
  }
  static double Lowest(const std::vector<float>& v) { return *std::min_element(v.begin(), v.end()); }
  static double Highest(const std::vector<float>& v) { return *std::max_element(v.begin(), v.end()); }
  // How far from a lane's centre the runner is, at worst, on the frames it is not changing lanes.
  static double OffCentre(const Trace& t) {
    double worst = 0;
    for (size_t i = 0; i < t.x.size(); ++i) {
      if (t.vx[i] != 0) continue;
      double best = 9;
      for (float lane : {-2.5f, 0.f, 2.5f}) best = std::min(best, std::fabs(double(t.x[i]) - lane));
      worst = std::max(worst, best);
    }
    return worst;
  }
};

TEST_F(FarRun, HalfAMillionUnitsOutTheRunPlaysAsNearTheStart) {
  const Trace near = Play(0, true);
  ASSERT_TRUE(near.alive);
  ASSERT_GT(near.coins, 3) << "coins lie on the way";
  ASSERT_GT(Highest(near.y), 2) << "it jumps";
  EXPECT_EQ(WorldOrigin::shifts(), 0) << "a run this short never moves the world";

  const Trace far = Play(kFarOut, true);
  EXPECT_LT(runner().transform().position().z, WorldOrigin::kRebaseFrom) << "the world came back at once";
  EXPECT_GT(far.worldZ.back(), kFarOut) << "and the dump still says how far out the runner is";
  ExpectAlike(near, far);

  // Left out there, the same run goes otherwise: that is what the comparison catches.
  const Trace stays = Play(kFarOut, false);
  EXPECT_GT(std::fabs(Median(stays.step) - Median(near.step)), 1e-3)
      << "out there a frame's step is rounded to a thirty-second of a unit";
}

// The move itself, as a run makes it: the runner passes the mark, the world goes back once, and
// what the dump reports (offset + local) runs on without a jump.
TEST_F(FarRun, PassingTheMarkTheWorldMovesBackOnceAndNothingJumps) {
  const float out = WorldOrigin::kRebaseFrom - 256;  // the mark comes a few seconds on
  const Trace near = Play(0, true);
  const Trace moved = Play(out, true);
  ASSERT_GT(moved.worldZ.back(), WorldOrigin::kRebaseFrom) << "the run passes the mark";
  EXPECT_EQ(WorldOrigin::shifts(), 1);
  EXPECT_DOUBLE_EQ(WorldOrigin::offsetZ(), WorldOrigin::kShift);
  EXPECT_LT(runner().transform().position().z, WorldOrigin::kRebaseFrom);
  // A frame's step is a fifth of a unit, a lane change's nudge forward makes two.
  for (size_t i = 1; i < moved.worldZ.size(); ++i) {
    ASSERT_GT(moved.worldZ[i] - moved.worldZ[i - 1], 0.1) << "frame " << i << ": the runner's step";
    ASSERT_LT(moved.worldZ[i] - moved.worldZ[i - 1], 0.5) << "frame " << i << ": the runner's step";
    ASSERT_GT(moved.cameraWorldZ[i] - moved.cameraWorldZ[i - 1], 0.1) << "frame " << i << ": the camera's";
    ASSERT_LT(moved.cameraWorldZ[i] - moved.cameraWorldZ[i - 1], 0.5) << "frame " << i << ": the camera's";
  }
  ExpectAlike(near, moved);
  // The trace the ghost of this run will race is sampled as near the start: not a step lost.
  EXPECT_NEAR(moved.ghostLag, near.ghostLag, 0.05) << "the ghost's trace misses no step";
  const nlohmann::json dump = rr::StateDump::Build();
  EXPECT_NEAR(dump["runner"]["position"][2].get<double>(), moved.worldZ.back(), 1e-9);
  EXPECT_GE(dump["track"]["checkshowx"].get<double>(), moved.worldZ.back()) << "the next piece's mark is ahead";
}

// A train in the runner's lane ends the run out there as it does near the start.
TEST_F(FarRun, FarOutATrainAheadStillEndsTheRun) {
  Play(kFarOut, true, 0.5);
  const rr::Vec3 p = runner().transform().position();
  rr::Instantiate(content::StationaryTrain(0), {p.x, 1.6f, p.z + 14}, rr::Quat(1, 0, 0, 0));
  for (int i = 0; i < 120 && Playermuving::isplay; ++i) Frames(1);
  EXPECT_FALSE(Playermuving::isplay);
  EXPECT_TRUE(runner().animationPlayer->GetBool("die"));
}

}  // namespace
}  // namespace game::test
