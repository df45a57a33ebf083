// The camera rig on the real scene: it waits for the start check, follows the runner's height by
// bands, starts a run once per 1.5 s, and ramps the run up from the start line or pulls the view
// back on a restart down the track.
#include <gtest/gtest.h>

#include "chaser/ChaserScene.h"
#include "platform/engine/Time.h"

namespace game::test {
namespace {

// SetUp builds the scene only after the base has put the static chase and camera state back, so
// each test starts from a new rig with the start check off.
class Rig : public ChaserScene {
 protected:
  void SetUp() override {
    ChaserScene::SetUp();
    BuildWithChaser();
  }
  rr::Vec3 rigPos() { return rig().transform().position(); }
};

TEST_F(Rig, ItDoesNotMoveBeforeTheStartCheckEvenWhileTheRunIsLive) {
  GoLive(20);
  const rr::Vec3 before = rigPos();
  Frames(30);
  EXPECT_EQ(rigPos(), before);

  rig().playallgame();
  Frames(1);
  EXPECT_TRUE(Perencamera::isfolowwenstartnew);
  Frames(5);
  EXPECT_NE(rigPos(), before);
}

TEST_F(Rig, PlayallgameTwiceWithinOneAndAHalfSecondsRunsOnce) {
  // This key marks the tutorial as done and gives a time scale of 0.8; without it the start runs
  // at 0.6. It has to be saved before playallgame.
  save().SetInt("hd", 1);
  GoLive(2);
  rig().playallgame();
  EXPECT_FALSE(rig().alow);
  EXPECT_FLOAT_EQ(rr::Time::timeScale(), 0.8f);
  EXPECT_EQ(UImanager::coinforuplv, 1000);

  // Game time runs at 0.8 now.
  UImanager::coinforuplv = 7;
  // The 7 is a marker: an accepted start writes 1000 over it. Dividing by 0.8 turns game seconds
  // into the time to wait, so the second call comes at 1.4 game seconds and the third at 1.6,
  // either side of the 1.5 limit.
  Seconds(1.4 / 0.8);
  rig().playallgame();
  EXPECT_EQ(UImanager::coinforuplv, 7) << "refused: the first start is still on";

  Seconds(0.2 / 0.8);
  EXPECT_TRUE(rig().alow);
  EXPECT_FALSE(rig().amin->enabled()) << "the intro is over";
  rig().playallgame();
  EXPECT_EQ(UImanager::coinforuplv, 1000);
}

TEST_F(Rig, ThePlayerWhoHasNotDoneTheTutorialStartsSlower) {
  GoLive(2);
  rig().playallgame();
  EXPECT_FLOAT_EQ(rr::Time::timeScale(), 0.6f);
}

TEST_F(Rig, TheStartPutsTheRunnerOnTheLineAndSendsTheGuardAfterIt) {
  GoLive(-3);
  runner().transform().setPosition({-2.5f, 0.8f, -3});
  folow::distance = 10;
  rig().playallgame();
  EXPECT_FLOAT_EQ(pos().x, 0);
  EXPECT_FLOAT_EQ(rig().height, 3);
  // Closing from 10 to 2 at 0.2 a step takes 40 steps, which fit in one second at 60 frames.
  Seconds(1);
  EXPECT_NEAR(folow::distance, 2, 1e-3);
  EXPECT_TRUE(dogShown());
}

TEST_F(Rig, TheRampFromTheStartTakesTheRunToSixteenAndLocksTheRigFiveBehind) {
  GoLive(0);
  Playermuving::speedmuving = 5;
  rig().playallgame();
  // The speed gains 1 a frame, so 5 reaches 16 after 11 frames and holds there. The damping climbs
  // from 3 by 1 a frame over the same ramp: 19 after 16 frames, and 20 at the 17th, which ends it.
  Frames(11);
  EXPECT_FLOAT_EQ(Playermuving::speedmuving, 16);
  EXPECT_TRUE(rig().isfolowsoll);
  Frames(5);
  EXPECT_TRUE(rig().isfolowsoll);
  EXPECT_FLOAT_EQ(Perencamera::heightDamping2, 19);
  Frames(1);
  EXPECT_FALSE(rig().isfolowsoll) << "locked on at the 17th step";
  EXPECT_FLOAT_EQ(Perencamera::heightDamping2, 20);
  Frames(3);
  EXPECT_NEAR(pos().z - rigPos().z, 5, 1e-3);
  EXPECT_FLOAT_EQ(Playermuving::speedmuving, 16);
}

TEST_F(Rig, ARestartAtTenOrMorePullsTheViewBackAndLeavesTheRunAsItWas) {
  struct Case {
    float z;
    bool pullBack;
  };
  // The pull-back starts at exactly 10; 9.99 still takes the ramp from the start line.
  for (const Case c : {Case{10.0f, true}, Case{250.0f, true}, Case{9.99f, false}}) {
    SCOPED_TRACE(c.z);
    // Each case needs a new scene, otherwise the previous case's start would still be on and
    // refuse this one.
    ChaserScene::SetUp();
    BuildWithChaser();
    GoLive(c.z);
    runner().transform().setPosition({0, 0.8f, c.z});
    rig().transform().setRotation(rr::Quat(1, 0, 0, 0));  // level, as the intro leaves it
    const float runnerZ = pos().z;
    const float rigZ = rigPos().z;
    Playermuving::speedmuving = 15;
    rig().playallgame();
    if (c.pullBack) {
      EXPECT_NEAR(pos().z, runnerZ - 5, 1e-3);
      EXPECT_NEAR(rigPos().z, rigZ - 7, 1e-3);
      EXPECT_FLOAT_EQ(rig().distance, 15);
      // The distance eases by 0.1 a frame: 15 to 10 in 50 frames, then 5 after 50 more. The last
      // 10 of the 60 show that it stops there.
      Frames(50);
      EXPECT_NEAR(rig().distance, 10, 1e-3);
      Frames(60);
      EXPECT_NEAR(rig().distance, 5, 1e-3);
      EXPECT_TRUE(rig().isfolowsoll);
      EXPECT_FLOAT_EQ(Perencamera::heightDamping2, 3);
      EXPECT_FLOAT_EQ(Playermuving::speedmuving, 15);
    } else {
      Frames(20);
      EXPECT_FLOAT_EQ(Playermuving::speedmuving, 16);
      EXPECT_FALSE(rig().isfolowsoll);
    }
  }
}

TEST_F(Rig, TheHeightFollowsTheRunnersAltitudeByBandsExceptInFlight) {
  GoLive(20);
  // Set by hand so that LateUpdate follows the runner without a start, which would change the
  // height itself.
  Perencamera::isfolowwenstartnew = true;
  runner().rb->setUseGravity(false);
  struct Case {
    float y;
    float before;
    bool flying;
    float after;
  };
  // From 4 to 5 inclusive gives 3 and just above 5 gives 2, while below 4 or in flight the height
  // keeps its 0.
  for (const Case c : {Case{3.99f, 0, false, 0}, Case{4.0f, 0, false, 3}, Case{5.0f, 0, false, 3},
                       Case{5.01f, 0, false, 2}, Case{14.9f, 0, false, 2}, Case{14.9f, 0, true, 0},
                       Case{4.5f, 0, true, 0}}) {
    SCOPED_TRACE(testing::Message() << "y " << c.y << (c.flying ? " flying" : ""));
    rig().height = c.before;
    Manageritem::baycoin = c.flying;
    rr::Vec3 p = pos();
    p.y = c.y;
    runner().transform().setPosition(p);
    runner().rb->setVelocity(rr::Vec3(0));
    // Called directly, so the height is judged at exactly this altitude with no frame in between
    // to move the runner.
    rig().LateUpdate();
    EXPECT_FLOAT_EQ(rig().height, c.after);
  }
}

// The rig's height eases at its rate: one 1/60 s frame closes rate/60 of the gap, the jetpack's
// slow rate while a flight is on and the run's after it; a long frame at a high rate lands on the
// height without passing it.
TEST_F(Rig, TheVerticalLagFollowsTheFlightsRateAndNeverOvershoots) {
  GoLive(20);
  Perencamera::isfolowwenstartnew = true;
  runner().rb->setUseGravity(false);
  Manageritem::baycoin = true;  // in flight the height band stays as it is
  rig().height = 3;
  struct Case {
    bool flight;
    double frame;
    float closes;  // of the vertical gap
  };
  for (const Case c : {Case{true, 1.0 / 60, 1.0f / 60}, Case{false, 1.0 / 60, 5.0f / 60}, Case{false, 0.1, 1}}) {
    SCOPED_TRACE(testing::Message() << (c.flight ? "in flight" : "after it") << ", a frame of " << c.frame << " s");
    if (c.flight) rig().GetItemFly();
    else Perencamera::heightDamping = c.frame > 0.05 ? 25 : 5;
    rr::Vec3 p = pos();
    p.y = 10;
    runner().transform().setPosition(p);
    runner().rb->setVelocity(rr::Vec3(0));
    rr::Vec3 r = rigPos();
    r.y = 4;  // 9 below where it is going
    rig().transform().setPosition(r);
    rr::Engine::Frame(c.frame);
    const float wanted = pos().y + rig().height;
    EXPECT_NEAR((rigPos().y - 4) / (wanted - 4), c.closes, 0.004f);
    EXPECT_LE(rigPos().y, wanted + 1e-4f) << "never past it";
  }
  Manageritem::baycoin = false;
}

TEST_F(Rig, FlightEasingAndTheFlightEffect) {
  rig().GetItemFly();
  EXPECT_FLOAT_EQ(Perencamera::heightDamping, 1);
  rig().DeleteIItemFly();
  // The two waits, 1.9 and then 2.1 in total, bracket a 2 s delay before the easing goes back to
  // 5.
  Seconds(1.9);
  EXPECT_FLOAT_EQ(Perencamera::heightDamping, 1);
  Seconds(0.2);
  EXPECT_FLOAT_EQ(Perencamera::heightDamping, 5);

  ASSERT_NE(rig().EffctsFly.get(), nullptr);
  EXPECT_FALSE(rig().EffctsFly->activeSelf());
  rig().ShowEffcts(true);
  EXPECT_TRUE(rig().EffctsFly->activeSelf());
  rig().ShowEffcts(false);
  EXPECT_FALSE(rig().EffctsFly->activeSelf());
}

}  // namespace
}  // namespace game::test
