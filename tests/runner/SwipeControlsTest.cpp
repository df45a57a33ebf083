// Swipes as a player makes them, through the pointer: the direction table with its vertical and
// exact-diagonal cases, the top band, one action per touch, and when swipes are ignored.
#include <gtest/gtest.h>

#include "runner/RunnerScene.h"

namespace game::test {
namespace {

// What a swipe started, read back from the runner's physics and not from the input code. Swipe
// feeds a press and a move through the input queue and Observe turns capsule height and velocity
// into one of these values. Sideways actions are named by world axis, so a test states where the
// runner goes.
enum class Action { None, Jump, Roll, TowardPlusX, TowardMinusX };

class Swipes : public RunnerScene {
 protected:
  void SetUp() override {
    RunnerScene::SetUp();
    Build();
    GoLive();
  }

  // A press at `from`, then one move by (dx, dy), one event a frame; what the runner started.
  Action Swipe(rr::Vec2 from, float dx, float dy) {
    // Speed left from an earlier action would pass Observe's thresholds and be taken for this
    // swipe's result.
    runner().rb->setVelocity({0, 0, 0});
    rr::Input::QueuePress(from.x, from.y);
    rr::Input::QueueMove(from.x + dx, from.y + dy, false);
    // One frame takes the press and the next the move. The result is read before the release is
    // queued, so the move alone must start the action.
    Frames(2);
    const Action seen = Observe();
    rr::Input::QueueRelease(from.x + dx, from.y + dy);
    Frames(1);
    return seen;
  }

  Action Observe() {
    auto* capsule = runnerObject_->GetComponent<rr::CapsuleCollider>();
    // Height is tested first, so a shortened capsule counts as a roll whatever the velocity is.
    if (capsule->height() < 1.5f) return Action::Roll;
    if (vel().y > 10) return Action::Jump;
    if (vel().x > 10) return Action::TowardPlusX;
    if (vel().x < -10) return Action::TowardMinusX;
    return Action::None;
  }

  const rr::Vec2 centre{kScreenW / 2.0f, kScreenH / 2.0f};
};

TEST_F(Swipes, EachDirectionStartsItsRunnerAction) {
  struct Case {
    float dx, dy;
    Action want;
    const char* what;
  };
  // The larger of |dx| and |dy| picks the axis: (60, 120) is a jump, (120, 60) a lane change. At
  // (100, 100) neither is larger, so nothing starts although both are well over 36 px.
  const Case cases[] = {
      {0, 120, Action::Jump, "straight up"},
      {0, -120, Action::Roll, "straight down"},
      {120, 0, Action::TowardPlusX, "right of the screen moves toward +x"},
      {-120, 0, Action::TowardMinusX, "left of the screen moves toward -x"},
      {60, 120, Action::Jump, "steep up and right"},
      {-60, 120, Action::Jump, "steep up and left"},
      {120, 60, Action::TowardPlusX, "shallow right and up"},
      {120, -60, Action::TowardPlusX, "shallow right and down"},
      {-120, -60, Action::TowardMinusX, "shallow left and down"},
      {-60, -120, Action::Roll, "steep down and left"},
      {100, 100, Action::None, "exact diagonal up-right"},
      {-100, 100, Action::None, "exact diagonal up-left"},
      {100, -100, Action::None, "exact diagonal down-right"},
      {-100, -100, Action::None, "exact diagonal down-left"},
      {30, 0, Action::None, "shorter than a fifteenth of the width (36 px)"},
  };
  for (const Case& c : cases) {
    // A fresh start for each: standing, on the ground, in the centre lane.
    GoLive(pos().z);
    runner().alowjupm = true;
    runner().StartRoutine(runner().backtotruposison());
    Seconds(0.6);
    // Placed again after the wait, at x 0, so that a lane is free on both sides.
    runner().transform().setPosition({0, 0.8f, pos().z});
    EXPECT_EQ(Swipe(centre, c.dx, c.dy), c.want) << c.what;
  }
}

TEST_F(Swipes, APressInTheTopEighthStartsNoSwipe) {
  const float band = kScreenH - kScreenH / 8;  // 840
  // The press is at 845 and the move ends at 545, outside the band: where the touch starts
  // decides. From the centre such a downward move would be a roll.
  EXPECT_EQ(Swipe({centre.x, band + 5}, 0, -300), Action::None) << "starts in the top band";
  EXPECT_EQ(Swipe({centre.x, band - 200}, 150, 0), Action::TowardPlusX) << "just below it";
}

TEST_F(Swipes, AFingerThatKeepsMovingMakesOneActionOnly) {
  rr::Input::QueuePress(centre.x, centre.y);
  rr::Input::QueueMove(centre.x + 80, centre.y, false);
  // This move adds another 120 px, enough for a swipe of its own had the touch not been used up.
  rr::Input::QueueMove(centre.x + 200, centre.y, false);
  rr::Input::QueueMove(centre.x + 300, centre.y, false);
  rr::Input::QueueRelease(centre.x + 300, centre.y);
  Seconds(1.5);
  EXPECT_NEAR(pos().x, 2.5f, 0.01f) << "one lane, not two";
}

TEST_F(Swipes, IgnoredBeforeTheStartLineAndWhileTheRunIsSlow) {
  struct Case {
    float z, speed;
    bool live;
  };
  // Each row breaks one condition and keeps the other two good, so a None points to that
  // condition.
  for (const Case c : {Case{-3, 15, true}, Case{20, 10, true}, Case{20, 15, false}}) {
    GoLive(c.z);
    // Set after GoLive, which puts speed back to 15 and isplay to true.
    Playermuving::speedmuving = c.speed;
    Playermuving::isplay = c.live;
    EXPECT_EQ(Swipe(centre, 0, 150), Action::None) << "z " << c.z << " speed " << c.speed << " live " << c.live;
  }
}

}  // namespace
}  // namespace game::test
