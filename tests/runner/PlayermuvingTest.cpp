// The runner's spine on the real physics: the score, forward motion and clamps, lane changes and
// their refusals, the lane snap, jumps with and without sneakers, the roll, the start line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "runner/RunnerScene.h"

namespace game::test {
namespace {

// How far a resting body creeps sideways on the ground over a second or two.
constexpr float kDrift = 0.01f;

// Builds the scene but leaves the run unstarted, so tests of the time before the run can use it
// too; the others call GoLive themselves. maxX and maxY are never reset, so within one test a
// later phase still sees the peaks of an earlier one.
class Runner : public RunnerScene {
 protected:
  void SetUp() override {
    RunnerScene::SetUp();
    Build();
  }
  // Runs frames until `done` holds (at most `limit`), tracking the largest x and y on the way.
  template <class Done>
  void RunUntil(Done done, int limit = 600) {
    // The condition is tested before each frame, so one that already holds runs no frames and
    // records no peaks.
    for (int i = 0; i < limit && !done(); ++i) {
      Frames(1);
      maxX = std::max(maxX, pos().x);
      maxY = std::max(maxY, pos().y);
    }
  }
  // The condition never holds, so exactly `frames` frames are run.
  void RunTracking(int frames) {
    RunUntil([] { return false; }, frames);
  }
  float maxX = -1e9f, maxY = -1e9f;
};

TEST_F(Runner, ScoreAfterAHundredUnitsFollowsTheTimeScale) {
  struct Case {
    float scale;
    int score;
  };
  // The distance scored is 120 - 20 = 100 units. At scale 0.8 a unit is worth 3.993, giving 399.3,
  // cut to 399; at full speed the same distance earns 659.
  for (const Case c : {Case{1.0f, 659}, Case{0.8f, 399}}) {
    GoLive(20);
    runner().savethetranformcheckformuvingvoin = 20;
    runner().transform().setPosition({0, 0.8f, 120});
    runner().Getscore(c.scale);
    EXPECT_EQ(UImanager::coinmuving, c.score) << "time scale " << c.scale;
  }
}

TEST_F(Runner, LiveRunnerMovesAtItsSpeedAndTheScoreIsRecomputedEachFrame) {
  rr::Time::setTimeScale(0.8f);
  GoLive(20);
  runner().savethetranformcheckformuvingvoin = pos().z;
  const float z0 = pos().z;
  const float companion0 = runner().checkdie->transform().position().z;
  Seconds(1);
  // 15 units a second of game time, at 0.8 of real time.
  EXPECT_NEAR(pos().z - z0, 15 * 0.8f, 0.3f);
  // The fraction is cut off, not rounded: exactly 12 units would make 47.9 and score 47.
  EXPECT_EQ(UImanager::coinmuving, static_cast<int>(std::trunc(3.993 * (pos().z - z0))));
  EXPECT_NEAR(runner().checkdie->transform().position().z - companion0, pos().z - z0, kDrift) << "the companion keeps pace";
  // The model runs one unit below the runner.
  EXPECT_NEAR(runner().playermodol->transform().position().y, pos().y - 1, 1e-4);
}

TEST_F(Runner, BeforeTheRunTheRunnerIsHeldAboveTheGroundAndInsideTheTrack) {
  ASSERT_FALSE(Playermuving::isplay);
  // Starts outside both limits at once, too far to the side and below the lowest height, and a
  // single frame has to correct both.
  runner().transform().setPosition({7, 0.5f, 0});
  Frames(1);
  EXPECT_NEAR(pos().y, 0.8f, 0.05f) << "lifted back above 0.78";
  EXPECT_LE(pos().x, 5.0f);
  const float z = pos().z;
  Frames(30);
  EXPECT_NEAR(pos().z, z, 1e-4) << "no forward motion before the run";
}

TEST_F(Runner, AfterTwentySecondsIdleTheModelGoesBackToItsMenuSpot) {
  runner().playermodol->transform().setPosition({3, 0, 3});
  // The two waits end at 19.9 and 20.1 s, either side of the twenty-second limit.
  Seconds(19.9);
  EXPECT_NEAR(runner().playermodol->transform().position().x, 3, 0.02) << "it rides with the runner until then";
  Seconds(0.2);
  EXPECT_NEAR(glm::distance(runner().playermodol->transform().position(), content::kMenuModelSpot), 0, kDrift);
}

TEST_F(Runner, LiveClampsKeepTheRunnerInsideTheTrackAndFlightsInsideTheOuterLanes) {
  GoLive();
  runner().transform().setPosition({6, 0.8f, pos().z});
  Frames(1);
  EXPECT_NEAR(pos().x, 3.5f, 1e-3);
  // Only the flag changes: the runner is still at 3.5, where the ground limit left it, and the
  // narrower flight limit pulls it in to 2.5 within a frame.
  Manageritem::baycoin = true;
  Frames(1);
  EXPECT_NEAR(pos().x, 2.5f, 1e-3);
}

TEST_F(Runner, HeldAtTheFloorOrTheCeilingItStopsGainingSpeedThroughIt) {
  struct Case {
    float y, vy;
  };
  // Each case starts beyond a limit and moves further out at 100. Putting the position back is not
  // enough: the speed has to go too. Even a pull of 40 adds less than 7 in ten frames, so the
  // bound of 20 allows for gravity but not for the starting speed.
  for (const Case c : {Case{-10, -100}, Case{40, 100}}) {
    GoLive();
    runner().transform().setPosition({0, c.y, pos().z});
    runner().rb->setVelocity({0, c.vy, 0});
    Frames(10);
    EXPECT_GE(pos().y, 0.5f - kDrift) << "from y " << c.y;
    EXPECT_LE(pos().y, 25 + kDrift) << "from y " << c.y;
    EXPECT_LT(std::fabs(vel().y), 20) << "from y " << c.y << ": no speed piles up against the limit";
  }
}

TEST_F(Runner, ALaneChangeMovesOneLaneAndSnapsToItsCentre) {
  GoLive();
  // Left is toward positive x here: Muvingleft pushes at +15 and ends at 2.5, and Muvingright
  // pushes at -15. StartRoutine runs the routine up to its first wait, so the speed is already set
  // before any frame passes.
  runner().StartRoutine(runner().Muvingleft());
  EXPECT_NEAR(vel().x, 15, 1e-3) << "the push starts at once";
  RunTracking(60);
  // The resting body drifts by a hair on the ground; a lane is a lane.
  EXPECT_NEAR(pos().x, 2.5f, kDrift);
  EXPECT_NEAR(vel().x, 0, 0.01);
  // One frame at 15 units a second covers 0.25, so the peak may reach 2.75.
  EXPECT_LE(maxX, 2.5f + 15.0f / 60) << "at most one frame's push past the lane before the clamp";
  EXPECT_EQ(runner().stylemuving, 1);
  EXPECT_FLOAT_EQ(runner().lastvectoryx, 15);

  runner().StartRoutine(runner().Muvingright());
  RunTracking(60);
  EXPECT_NEAR(pos().x, 0, kDrift);
  EXPECT_FLOAT_EQ(runner().lastvectoryx, -15);
}

TEST_F(Runner, ALaneChangeAtTenOrSlowerDoesNothing) {
  GoLive();
  // Ten itself is refused, so a lane change needs a speed above 10.
  for (float speed : {10.0f, 5.0f, 0.0f}) {
    Playermuving::speedmuving = speed;
    runner().StartRoutine(runner().Muvingleft());
    runner().StartRoutine(runner().Muvingright());
    Frames(30);
    EXPECT_NEAR(pos().x, 0, kDrift) << "speed " << speed;
    EXPECT_NEAR(vel().x, 0, 0.01) << "speed " << speed;
    // A routine that waited for more speed instead of ending would push the runner later, when
    // nobody had swiped.
    EXPECT_EQ(runner().runningRoutines(), 0u) << "nothing left waiting at speed " << speed;
  }
}

TEST_F(Runner, AfterAFlightTheOuterLaneRefusesToGoFurther) {
  GoLive();
  runner().transform().setPosition({2.5f, 0.8f, pos().z});
  runner().delayleftright = true;
  runner().StartRoutine(runner().Muvingleft());
  RunTracking(30);
  EXPECT_NEAR(pos().x, 2.5f, kDrift);
  // Checked before the second half, because the push there drives maxX up toward 3.5.
  EXPECT_LE(maxX, 2.5f + kDrift);

  // Without the flag the push goes ahead and the side of the track holds the runner; the next
  // lane change brings it back to a lane centre.
  runner().delayleftright = false;
  runner().StartRoutine(runner().Muvingleft());
  RunTracking(40);
  EXPECT_GT(pos().x, 3.3f);
  EXPECT_LE(pos().x, 3.5f);
  runner().StartRoutine(runner().Muvingright());
  RunTracking(60);
  // One lane back from 3.5 would be 1.0, which is no lane; the nearest centre to it is 0.
  EXPECT_NEAR(pos().x, 0, kDrift) << "a lane centre again";
}

TEST_F(Runner, ALaneChangeHighUpFromAHairOffCentreStillArrives) {
  GoLive();
  // Where a jetpack lets go: high above the track, a hair beside the lane's centre.
  runner().transform().setPosition({1e-4f, 20, pos().z});
  // One lane on from 1e-4 is 2.5001, just past the 2.5 at which a runner this high is held. A
  // routine that waited to reach the full distance would never finish.
  runner().StartRoutine(runner().Muvingleft());
  Frames(45);
  ASSERT_GT(pos().y, 9) << "still high enough to be held within the outer lanes";
  EXPECT_NEAR(pos().x, 2.5f, kDrift);
  EXPECT_NEAR(vel().x, 0, 0.01) << "the push ends at the lane instead of carrying on into the wall";
}

TEST_F(Runner, ASecondSwipeWaitsForTheFirstToSettle) {
  GoLive();
  runner().StartRoutine(runner().Muvingleft());
  // Two frames at 0.25 each leave the first change about 0.5 into its 2.5, so the second swipe
  // arrives in mid-move.
  Frames(2);
  runner().StartRoutine(runner().Muvingright());
  Frames(1);
  EXPECT_GT(vel().x, 1) << "the first push goes on";
  RunTracking(120);
  EXPECT_GT(maxX, 2.4f) << "the first change reached its lane";
  EXPECT_LE(maxX, 2.5f + 15.0f / 60);
  // poinstart is where the latest change began. Had the second swipe started at once it would be
  // near 0.5, and the runner would not have finished on a lane the same way.
  EXPECT_NEAR(runner().poinstart, 2.5f, kDrift) << "the second began from there";
  EXPECT_NEAR(pos().x, 0, kDrift) << "and brought the runner back";
}

TEST_F(Runner, TheLaneSnapPicksTheNearestCentreAndTheFirstOnATie) {
  GoLive();
  struct Case {
    float x, lane;
  };
  // The first two cases are ties: -1.25 is equally far from -2.5 and 0, and 1.25 from 0 and 2.5.
  // Both go to the lower lane, as when the centres are tried in rising order and only a strictly
  // nearer one replaces the choice.
  for (const Case c : {Case{-1.25f, -2.5f}, Case{1.25f, 0}, Case{0.3f, 0}, Case{2.0f, 2.5f}, Case{-3.4f, -2.5f}}) {
    runner().transform().setPosition({c.x, 0.8f, pos().z});
    // Any sideways speed left from the previous case would move the runner off the centre during
    // the frame that follows the snap.
    runner().rb->setVelocity({0, 0, 0});
    runner().StartRoutine(runner().backtotruposison());
    Frames(1);
    EXPECT_FLOAT_EQ(pos().x, c.lane) << "from " << c.x;
  }
}

TEST_F(Runner, ANormalJumpRisesToAboutThreeAndAHalfAndFallsUnderForty) {
  GoLive();
  runner().Jump();
  EXPECT_NEAR(vel().y, 15, 1e-3);
  EXPECT_FLOAT_EQ(rr::PhysicsWorld::gravity().y, -40);
  // The jump is used up on take-off and is given back by a landing.
  EXPECT_FALSE(runner().alowjupm);
  RunTracking(60);
  // A push of 15 against a gravity of 40 rises 15 * 15 / (2 * 40) = 2.8, so the peak is near 3.6.
  // The whole jump takes 2 * 15 / 40 = 0.75 s, or 45 frames, which fits in the 60 run above.
  EXPECT_NEAR(maxY, 0.8f + 15.0f * 15.0f / 80.0f, 0.3f);
  EXPECT_NEAR(pos().y, 0.8f, 0.05f) << "back on the ground";
  EXPECT_TRUE(runner().animationPlayer->GetBool("jump"));
}

TEST_F(Runner, AJumpIsRefusedWhileFlyingOrBeforeLanding) {
  GoLive();
  // Pointers to the flags let one loop check both kinds of flight, each with the other switched
  // off.
  for (bool* flag : {&Manageritem::baycoin, &Manageritem::baylongcoin}) {
    *flag = true;
    runner().Jump();
    Frames(2);
    EXPECT_NEAR(vel().y, 0, 0.5f);
    EXPECT_TRUE(runner().alowjupm) << "a refused jump uses nothing up";
    *flag = false;
  }
  runner().Jump();
  Frames(5);
  const float vy = vel().y;
  runner().Jump();  // still in the air, no landing yet
  // No frame passes between the two readings, so exact equality is fair. After five frames the
  // speed has dropped from 15 to about 11.7, and an accepted second jump would set it back to 15.
  EXPECT_FLOAT_EQ(vel().y, vy);
}

TEST_F(Runner, ASneakersJumpStopsRisingAtSevenAndFallsUnderNinePointEight) {
  GoLive();
  Manageritem::giay = true;
  runner().Jump();
  EXPECT_NEAR(vel().y, 27, 1e-3);
  EXPECT_FLOAT_EQ(rr::PhysicsWorld::gravity().y, -15);
  // The change of gravity marks the moment the rise is cut short, so the height is read just as
  // the runner has passed 7.
  RunUntil([&] { return rr::PhysicsWorld::gravity().y != -15; }, 60);
  EXPECT_FLOAT_EQ(rr::PhysicsWorld::gravity().y, -9.8f);
  EXPECT_GE(pos().y, 7);
  // Falling from a little over 7 to 0.8 at 9.8 takes about 1.1 s, some 70 frames, so 90 leave time
  // to land.
  RunTracking(90);
  // Without the cut, 27 * 27 / (2 * 15) = 24.3 above the starting 0.8 gives the 25 named here.
  EXPECT_LT(maxY, 7.6f) << "it stops near 7, far below the 25 it would reach";
  EXPECT_NEAR(pos().y, 0.8f, 0.05f);
}

TEST_F(Runner, ARollShortensTheCapsuleForHalfASecond) {
  GoLive();
  auto* capsule = runnerObject_->GetComponent<rr::CapsuleCollider>();
  runner().StartRoutine(runner().Muvingdow());
  EXPECT_FLOAT_EQ(capsule->height(), 1);
  // The centre drops along with the height so that the feet stay put. Taking the height end to
  // end, the bottom moves only from -0.965 to -0.95, while the top comes down from about 0.8 to
  // 0.05.
  EXPECT_FLOAT_EQ(capsule->center().y, -0.45f);
  EXPECT_TRUE(runner().animationPlayer->GetBool("nam"));
  // The two waits end at 0.45 and 0.55 s, either side of the half second.
  Seconds(0.45);
  EXPECT_FLOAT_EQ(capsule->height(), 1);
  Seconds(0.1);
  EXPECT_FLOAT_EQ(capsule->height(), 1.77f);
  EXPECT_FLOAT_EQ(capsule->center().y, -0.08f);
  EXPECT_FALSE(runner().animationPlayer->GetBool("nam"));

  // Sneakers hold the short capsule.
  Manageritem::giay = true;
  runner().StartRoutine(runner().Muvingdow());
  EXPECT_NEAR(vel().y, -15, 1e-3);
  // Past the half second at which the capsule grew back above, so the short height is being kept
  // and not merely still running.
  Seconds(0.6);
  EXPECT_FLOAT_EQ(capsule->height(), 1);
}

TEST_F(Runner, RollingOnTheBoardShowsTheBoardPoseThenPutsTheBoardBack) {
  GoLive();
  // The flag and the visible board are separate, so both are set to put the runner on the board.
  Manageritem::van = true;
  runner().SetVan(true);
  runner().StartRoutine(runner().Muvingdow());
  EXPECT_TRUE(runner().downvan->activeSelf());
  EXPECT_FALSE(runner().skate[9]->activeSelf()) << "the board leaves the feet";
  EXPECT_TRUE(runner().animationPlayer->GetBool("downhavevan"));
  // "nam" is the pose for a roll on foot; on the board "downhavevan" takes its place.
  EXPECT_FALSE(runner().animationPlayer->GetBool("nam"));
  Seconds(0.45);
  EXPECT_TRUE(runner().downvan->activeSelf());
  Seconds(0.1);
  EXPECT_FALSE(runner().downvan->activeSelf());
  EXPECT_TRUE(runner().skate[9]->activeSelf());
  EXPECT_FALSE(runner().animationPlayer->GetBool("downhavevan"));
}

TEST_F(Runner, RollingWhileFlyingDoesNothing) {
  GoLive();
  Manageritem::baylongcoin = true;
  auto* capsule = runnerObject_->GetComponent<rr::CapsuleCollider>();
  runner().StartRoutine(runner().Muvingdow());
  // Read without running a frame, because an accepted roll shortens the capsule within
  // StartRoutine itself.
  EXPECT_FLOAT_EQ(capsule->height(), 1.77f);
}

TEST_F(Runner, TheStartLinePutsRunnerAndModelInTheCentreLaneFacingAhead) {
  // Off the centre lane and too high on purpose; only z, the 6, may survive the call.
  runner().transform().setPosition({2.5f, 1.4f, 6});
  runner().intheplaysceenmain();
  EXPECT_EQ(pos(), rr::Vec3(0, 0.8f, 6));
  // The model stands one unit below the runner: 0.8 - 1 = -0.2.
  EXPECT_NEAR(glm::distance(runner().playermodol->transform().position(), rr::Vec3(0, -0.2f, 6)), 0, 1e-4);
  EXPECT_NEAR(glm::distance(runner().checkdie->transform().position(), pos()), 0, 1e-4);
  EXPECT_NEAR(runner().rotationanimation.y, 0, 1e-4);
  EXPECT_NEAR(glm::dot(runner().playermodol->transform().forward(), rr::Vec3(0, 0, 1)), 1, 1e-3);
  EXPECT_TRUE(runner().animationPlayer->GetBool("play"));
  EXPECT_FALSE(runner().animationPlayer->GetBool("again"));
  for (const auto& prop : runner().biinhxit) EXPECT_FALSE(prop->activeSelf());
}

TEST_F(Runner, TheRunStartTurnsTheModelFromTheMenuTowardTheTrack) {
  runner().muvingtomodelonthestart();
  const rr::Vec3 model = runner().playermodol->transform().position();
  // The model has to face a fixed point near the start, seen from where it stands. Both vectors
  // have length 1, so their dot product is 1 when they agree, and the tolerance of 1e-3 allows
  // about 2.5 degrees.
  const rr::Vec3 want = glm::normalize(rr::Vec3(0, 0.2f, -3.3f) - model);
  EXPECT_NEAR(glm::dot(runner().playermodol->transform().forward(), want), 1, 1e-3);
  EXPECT_TRUE(runner().animationPlayer->GetBool("play"));
}

}  // namespace
}  // namespace game::test
