// The double tap that puts the runner on a hoverboard from stock: its timing, its reset, and when
// it is not heard.
#include <gtest/gtest.h>

#include "runner/RunnerScene.h"
#include "runner/input.h"

namespace game::test {
namespace {

class DoubleTap : public RunnerScene {
 protected:
  void SetUp() override {
    RunnerScene::SetUp();
    Build();
    ui_ = &rr::GameObject::Create("UImanager").AddComponent<UImanager>();
    UImanager::uimanager = ui_;
    UImanager::getvan = true;
    GoLive();
  }

  // Two taps whose presses are `apart` seconds apart (whole frames), then a frame for the answer.
  void Taps(double apart) {
    // Adding 0.5 rounds to the nearest frame, where plain truncation could lose one to
    // floating-point error. At 60 frames a second 0.15 s is 9 frames: one is run after the first
    // press and the other 8 after its release.
    const int gap = static_cast<int>(apart / rr::Time::kFixedFrame + 0.5);
    rr::Input::QueuePress(100, 300);
    Frames(1);
    rr::Input::QueueRelease(100, 300);
    Frames(gap - 1);
    rr::Input::QueuePress(100, 300);
    Frames(1);
    rr::Input::QueueRelease(100, 300);
    Frames(3);
  }

  // Asks for both the rule flag and the visible board, so one without the other does not count as
  // riding.
  bool riding() { return Manageritem::van && runner().skate[9]->activeSelf(); }

  UImanager* ui_ = nullptr;
};

TEST_F(DoubleTap, TwoTapsAFewFramesApartMountABoardFromStock) {
  data().savevan(1);
  Taps(0.15);
  EXPECT_TRUE(riding());
  EXPECT_EQ(data().getvan(), 0) << "one board from stock";
  EXPECT_TRUE(runner().animationPlayer->GetBool("van"));
}

TEST_F(DoubleTap, TapsTooFarApartDoNothingAndTheNextPairWaitsForTheReset) {
  data().savevan(2);
  // At 0.3 s the pair is too slow, while 0.15 s was accepted above, so the limit lies between the
  // two.
  Taps(0.3);
  EXPECT_FALSE(riding());
  EXPECT_EQ(data().getvan(), 2);
  Taps(0.1);
  EXPECT_FALSE(riding()) << "the first pair is still held";
  Seconds(1.1);
  Taps(0.1);
  EXPECT_TRUE(riding()) << "after the 1 s reset a double tap works again";
}

TEST_F(DoubleTap, NothingWithoutABoardInStockWhilePausedOrFlying) {
  data().savevan(0);
  Taps(0.1);
  EXPECT_FALSE(riding()) << "empty stock";

  data().savevan(1);
  rr::Time::setTimeScale(0);
  Taps(0.1);
  rr::Time::setTimeScale(1);
  Frames(2);
  EXPECT_FALSE(riding()) << "paused";

  // Waits out the 1 s reset, so that a refusal below is due to the flight and not to taps still
  // held from the paused case.
  Seconds(1.1);
  Manageritem::baycoin = true;
  Taps(0.1);
  Manageritem::baycoin = false;
  Frames(2);
  EXPECT_FALSE(riding()) << "short jetpack flying";
  EXPECT_EQ(data().getvan(), 1);
}

TEST_F(DoubleTap, TheBoardLastsThirtySecondsThenTheModelComesDown) {
  data().savevan(1);
  Taps(0.1);
  ASSERT_TRUE(riding());
  // The two waits end at about 29.5 and 30.5 s, either side of the thirty; the few frames Taps
  // runs after mounting are too short to matter.
  Seconds(29.5);
  EXPECT_TRUE(Manageritem::van);
  Seconds(1);
  EXPECT_FALSE(Manageritem::van);
  EXPECT_FALSE(runner().skate[9]->activeSelf());
  EXPECT_FALSE(runner().animationPlayer->GetBool("van"));
}

}  // namespace
}  // namespace game::test
