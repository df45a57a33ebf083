// The runner's side of the game over: lifted back into the run where it fell, reset for the next
// run, paused and resumed.
#include "runner/RunnerScene.h"
#include "ui/UImanager.h"

namespace game::test {
namespace {

class ReviveResetPause : public RunnerScene {
 protected:
  void SetUp() override {
    RunnerScene::SetUp();
    Build();
  }
  void Fall() {
    Playermuving::isplay = false;
    runner().rb->setVelocity(rr::Vec3(0));
  }
};

TEST_F(ReviveResetPause, ReviveLiftsTheRunnerFourUnitsInTheSameLane) {
  GoLive(40);
  runner().transform().setPosition({2.5f, 0.8f, 57});
  Fall();
  runner().rb->setUseGravity(false);
  runner().playnowthehere();
  EXPECT_FLOAT_EQ(pos().x, 2.5f);
  EXPECT_NEAR(pos().y, 4.8f, 1e-4);
  EXPECT_FLOAT_EQ(pos().z, 57);
  EXPECT_TRUE(runner().rb->useGravity());
  EXPECT_NEAR(runner().playermodol->transform().position().y, 3.8f, 1e-4);
  // Back on the ground once the run goes on.
  Playermuving::isplay = true;
  Seconds(1.5);
  EXPECT_NEAR(pos().y, 0.8f, 0.05f);
  EXPECT_NEAR(pos().x, 2.5f, 0.05f);
}

TEST_F(ReviveResetPause, ResetStandsTheRunnerInTheMiddleAndTheNextScoreCountsFromThere) {
  GoLive(40);
  runner().transform().setPosition({-2.5f, 0.8f, 120});
  Fall();
  runner().StartRoutine(runner().playagain(0));
  EXPECT_FLOAT_EQ(rr::Time::timeScale(), 1);
  EXPECT_FLOAT_EQ(pos().x, 0);
  EXPECT_NEAR(pos().y, 1.8f, 1e-4);
  Seconds(0.6);
  EXPECT_FLOAT_EQ(runner().savethetranformcheckformuvingvoin, 120);
  // The next run scores from this z on: nothing at once, and distance from here after.
  Playermuving::isplay = true;
  Frames(1);
  EXPECT_LE(UImanager::coinmuving, 2);
  EXPECT_GE(UImanager::coinmuving, 0);
}

TEST_F(ReviveResetPause, PauseStopsEverythingAndResumeSpeedDependsOnTheFlight) {
  struct Case {
    bool longFlight, shortFlight;
    float speed;
    bool gravity;
  };
  for (const Case& c : {Case{true, false, 28, false}, Case{false, true, 15, true}, Case{false, false, 15, true}}) {
    SCOPED_TRACE(c.longFlight ? "long jetpack" : c.shortFlight ? "short jetpack" : "on foot");
    GoLive(30);
    Manageritem::baylongcoin = c.longFlight;
    Manageritem::baycoin = c.shortFlight;
    runner().PauseGame();
    EXPECT_FLOAT_EQ(Playermuving::speedmuving, 0);
    EXPECT_EQ(runner().rb->velocity(), rr::Vec3(0));
    EXPECT_FALSE(runner().rb->useGravity());
    ASSERT_NE(runner().animationPlayer, nullptr);
    EXPECT_FALSE(runner().animationPlayer->enabled());
    EXPECT_TRUE(Playermuving::isplay);
    runner().ExitPause();
    EXPECT_FLOAT_EQ(Playermuving::speedmuving, c.speed);
    EXPECT_EQ(runner().rb->useGravity(), c.gravity);
    EXPECT_TRUE(runner().animationPlayer->enabled());
    Manageritem::baylongcoin = Manageritem::baycoin = false;
  }
}

}  // namespace
}  // namespace game::test
