// Crashes in the whole game scene, through the player's own swipes: running head-on into a train
// ends the run and opens the revive offer; swiping into a train's side knocks the runner back to
// its lane, brings the guard close, and the run goes on.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/TrackTemplates.h"
#include "platform/engine/PointerGestures.h"
#include "platform/engine/Random.h"
#include "ui/FlowScene.h"

namespace game::test {
namespace {

class Crash : public FlowScene {
 protected:
  // A run under way at full pace, on a stretch with nothing in the way, the guard fallen back.
  void RunUnderWay() {
    rr::Random::Seed(8);
    save().SetInt("hd", 1);  // the tutorial is done
    BuildToMenu();
    Press("btnplay");
    for (int i = 0; i < 60 * 20 && (Playermuving::speedmuving < 15.5f || emty::die != 0); ++i) {
      if (Makesupway* track = Makesupway::makemap) track->Enable();
      Frames(1);
    }
    ASSERT_TRUE(Playermuving::isplay);
    ASSERT_GE(Playermuving::speedmuving, 15.5f);
    ASSERT_EQ(emty::die, 0) << "the guard has dropped back";
    if (Makesupway* track = Makesupway::makemap) track->Enable();
    Frames(2);
  }
  rr::Vec3 Pos() { return runner().transform().position(); }
  rr::GameObject& TrainAt(float x, float ahead) {
    return rr::Instantiate(content::StationaryTrain(0), {x, 1.6f, Pos().z + ahead}, rr::Quat(1, 0, 0, 0));
  }
};

TEST_F(Crash, HeadOnIntoATrainTheRunnerDiesAndTheReviveOfferOpens) {
  RunUnderWay();
  TrainAt(Pos().x, 14);
  for (int i = 0; i < 120 && Playermuving::isplay; ++i) Frames(1);
  EXPECT_FALSE(Playermuving::isplay);
  EXPECT_TRUE(runner().animationPlayer->GetBool("die"));
  GameSeconds(0.3);
  EXPECT_TRUE(Shown("panelseleckey"));
}

TEST_F(Crash, ASwipeIntoATrainsSideKnocksTheRunnerBackAndTheGuardComesClose) {
  RunUnderWay();
  ASSERT_NEAR(Pos().x, 0, 1e-3);
  TrainAt(2.5f, 3);
  rr::PointerGestures::QueueSwipe(rr::SwipeDir::Right);
  float furthest = 0;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    furthest = std::max(furthest, Pos().x);
  }
  EXPECT_GT(furthest, 0.2f) << "it set off for the next lane";
  EXPECT_LT(furthest, 1.5f) << "and never got there";
  EXPECT_NEAR(Pos().x, 0, 1e-3) << "back on its own lane";
  EXPECT_TRUE(Playermuving::isplay) << "a stumble is not a death";
  EXPECT_EQ(emty::die, 1) << "the guard is close behind";
  EXPECT_FALSE(runner().animationPlayer->GetBool("die"));
}

}  // namespace
}  // namespace game::test
