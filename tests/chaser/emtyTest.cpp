// The guard's counter, gate, chase and grab on the real scene: a first stumble brings him close for
// 6.4 s, a second one while he is close is a catch, and the catch holds him at the runner's side.
#include <gtest/gtest.h>

#include <cmath>

#include "chaser/ChaserScene.h"
#include "platform/engine/BoxCollider.h"

namespace game::test {
namespace {

class Guard : public ChaserScene {
 protected:
  void SetUp() override {
    ChaserScene::SetUp();
    BuildWithChaser();
  }

  // A run as it goes once the start is over: live, the guard far back and his count at 0.
  void LiveWithGuardFar() {
    GoLive(20);
    folow::distance = emty::kFarDistance;
    emty::die = 0;
    Frames(2);
  }
};

TEST_F(Guard, AtCreationHeIsCloseCountedTwentyBackWithTheDogAtHome) {
  Frames(1);
  EXPECT_EQ(emty::die, 1);
  EXPECT_TRUE(emty::alowcallhere);
  EXPECT_FALSE(emty::isactac);
  EXPECT_FLOAT_EQ(folow::distance, 20);
  EXPECT_NEAR(guardZBehind(), 20, 1e-3);
  EXPECT_FALSE(dogShown());
  ASSERT_NE(dog(), nullptr);
  EXPECT_EQ(dog()->name(), "Dog");
}

TEST_F(Guard, TwoHitsAFiftiethApartCountOnceAndAHitAfterTheGateCounts) {
  LiveWithGuardFar();
  Stumble();
  EXPECT_EQ(emty::die, 1);
  EXPECT_FALSE(emty::alowcallhere);
  Seconds(0.05);
  Stumble();  // the same crash touching again
  EXPECT_EQ(emty::die, 1);
  EXPECT_TRUE(Playermuving::isplay);
  Seconds(0.07);
  EXPECT_TRUE(emty::alowcallhere);
  Stumble();
  EXPECT_EQ(emty::die, 0) << "the second counted hit is a catch, and the count starts again";
  EXPECT_FALSE(Playermuving::isplay);
}

// Through the runner's own contacts: a side swipe into a train is one counted hit that brings the
// guard close; the same swipe while he is close is the catch.
TEST_F(Guard, SideSwipesIntoATrainCountOnceEachAndTheSecondIsTheCatch) {
  LiveWithGuardFar();
  rr::GameObject& train = rr::GameObject::Create("train");
  train.setTag("ship");
  train.transform().setPosition({2.5f, 1.6f, pos().z + 30});
  train.AddComponent<rr::BoxCollider>().setSize({2.3f, 3.2f, 80});
  runner().StartRoutine(runner().Muvingleft());
  Seconds(1.0);
  EXPECT_EQ(emty::die, 1) << "one crash, one count";
  EXPECT_TRUE(Playermuving::isplay);
  EXPECT_NEAR(pos().x, 0, 0.05f) << "bounced back to its lane";
  EXPECT_NEAR(folow::distance, 2, 1e-3) << "the guard came close";

  runner().StartRoutine(runner().Muvingleft());
  Seconds(1.0);
  EXPECT_EQ(emty::die, 0);
  EXPECT_FALSE(Playermuving::isplay) << "caught";
  EXPECT_FLOAT_EQ(folow::distance, emty::kGrabDistance);
}

TEST_F(Guard, TheApproachFromTenTakesFortyStepsToTwoAndTheDogJoins) {
  LiveWithGuardFar();
  Stumble();
  EXPECT_TRUE(dogShown());
  Frames(39);
  EXPECT_NEAR(folow::distance, 2.2f, 1e-3);
  Frames(1);
  EXPECT_NEAR(folow::distance, 2.0f, 1e-3);
  Frames(10);
  EXPECT_NEAR(folow::distance, 2.0f, 1e-3) << "he stops at 2";
  EXPECT_NEAR(guardZBehind(), 2.0f, 0.05f);
  EXPECT_TRUE(guardAnimator().GetBool("play"));
}

TEST_F(Guard, AHitDuringTheClosePhaseCatchesAndAfterItOnlyBringsHimCloseAgain) {
  // The start of a run: the run manager counts him close, the rig starts the chase.
  GoLive(20);
  folow::distance = emty::kFarDistance;
  emty::die = 1;
  guard().StartRoutine(guard().animationrunplay());
  Seconds(6.0);  // 40 frames of approach, then well inside the 6.4 s close phase
  EXPECT_EQ(emty::die, 1);
  Stumble();
  EXPECT_FALSE(Playermuving::isplay) << "caught";
  EXPECT_TRUE(guardAnimator().GetBool("cut"));
}

TEST_F(Guard, AfterTheClosePhaseHeFallsBackToTenAndTheNextHitOnlyBringsHimClose) {
  GoLive(20);
  folow::distance = emty::kFarDistance;
  emty::die = 1;
  guard().StartRoutine(guard().animationrunplay());
  Seconds(40 / 60.0 + 6.4 + 0.1);
  EXPECT_EQ(emty::die, 0) << "the close phase is over";
  EXPECT_NEAR(folow::distance, 2.0f, 1e-3) << "he waits 2 s before dropping back";
  Seconds(2.0);
  Seconds(1.5);  // 80 steps of 0.1
  EXPECT_NEAR(folow::distance, 10.0f, 1e-3);
  EXPECT_FALSE(dogShown());
  Stumble();
  EXPECT_EQ(emty::die, 1);
  EXPECT_TRUE(Playermuving::isplay);
}

TEST_F(Guard, ANewHitWhileHeDropsBackStopsTheDropBack) {
  LiveWithGuardFar();
  Stumble();
  Seconds(40 / 60.0 + 6.4 + 2.0 + 0.3);  // a little way into the drop-back
  const float partWay = folow::distance;
  ASSERT_GT(partWay, 2.5f);
  ASSERT_LT(partWay, 9.0f);
  Stumble();
  EXPECT_EQ(emty::die, 1);
  Seconds(1.0);
  const float close = folow::distance;
  EXPECT_LE(close, 2.0f);
  EXPECT_GT(close, 1.79f) << "the last step of 0.2 may take him just inside 2";
  Seconds(2.0);
  EXPECT_FLOAT_EQ(folow::distance, close) << "close again, and he stays close";
}

TEST_F(Guard, WhenTheRunIsOverAtTheEndOfTheClosePhaseThereIsNoFallBack) {
  LiveWithGuardFar();
  Stumble();
  Seconds(3.0);
  Playermuving::isplay = false;
  Seconds(6.0);
  EXPECT_EQ(emty::die, 1) << "no fall-back: he is still counted close";
  EXPECT_TRUE(dogShown());
}

TEST_F(Guard, ACatchOnAHoverboardPlaysTheGrabButDoesNotEndTheRun) {
  LiveWithGuardFar();
  emty::die = 1;
  Manageritem::van = true;
  guard().startatact();
  EXPECT_EQ(emty::die, 0);
  EXPECT_TRUE(guardAnimator().GetBool("cut"));
  EXPECT_FLOAT_EQ(folow::distance, emty::kGrabDistance);
  EXPECT_TRUE(Playermuving::isplay);
  ASSERT_NE(runner().animationPlayer, nullptr);
  EXPECT_FALSE(runner().animationPlayer->GetBool("die"));
}

TEST_F(Guard, TheGrabSideFollowsTheLaneWithMinusTwoAsTheLeftLane) {
  struct Case {
    float x;
    float side;        // folow.height1
    float yaw;         // degrees, in [0, 360)
    bool rightHand;
  };
  for (const Case c : {Case{-2.5f, 0.5f, 200, true}, Case{-2.0f, 0.5f, 200, true}, Case{-1.99f, -1.3f, 120, false},
                       Case{0, -1.3f, 120, false}, Case{2.5f, -1.3f, 120, false}}) {
    SCOPED_TRACE(c.x);
    guard().ResutTranformemty();
    runner().transform().setPosition({c.x, 0.8f, 20});
    guard().OnanimationCash();
    EXPECT_FLOAT_EQ(folow::distance, 0.5f);
    EXPECT_FLOAT_EQ(folow::height1, c.side);
    EXPECT_NEAR(guard().transform().eulerAngles().y, c.yaw, 0.01f);
    EXPECT_FLOAT_EQ(IkEmty::iklegth1, c.rightHand ? 1 : 0);
    EXPECT_FLOAT_EQ(IkEmty::iklegth, c.rightHand ? 0 : 1);
  }
}

TEST_F(Guard, ACatchHoldsHimAtHalfAUnitUntilTheResetPutsHimTenBack) {
  LiveWithGuardFar();
  emty::die = 1;
  Stumble();  // the catch, and the chase the runner starts after it
  Seconds(8);
  EXPECT_FLOAT_EQ(folow::distance, 0.5f);
  EXPECT_NEAR(guardZBehind(), 0.5f, 1e-3);
  guard().ResutTranformemty();
  EXPECT_FLOAT_EQ(folow::distance, 10);
  EXPECT_FLOAT_EQ(folow::height1, 0);
  EXPECT_FLOAT_EQ(IkEmty::iklegth, 0);
  EXPECT_FLOAT_EQ(IkEmty::iklegth1, 0);
  EXPECT_NEAR(guard().transform().eulerAngles().y, 0, 1e-3);
  EXPECT_FALSE(guardAnimator().GetBool("cut"));
}

TEST_F(Guard, TheApproachCheckEndsTheRunUpOnceHeIsTwoBehind) {
  GoLive(20);
  folow::distance = emty::kFarDistance;
  guard().StartRoutine(guard().intheplay());
  guard().actac();
  EXPECT_TRUE(guardAnimator().GetBool("play"));
  Frames(20);
  EXPECT_TRUE(emty::isactac);
  Frames(25);
  EXPECT_FALSE(emty::isactac);
  EXPECT_FALSE(guardAnimator().GetBool("play"));
}

TEST_F(Guard, GivingUpAndReArming) {
  LiveWithGuardFar();
  Stumble();
  Frames(10);
  const float distance = folow::distance;
  guard().exittheactack();  // a jetpack took off
  EXPECT_EQ(emty::die, 0);
  EXPECT_FALSE(dogShown());
  EXPECT_FLOAT_EQ(folow::distance, distance);

  emty::alowcallhere = false;
  guard().Agan();  // a revive
  EXPECT_EQ(emty::die, 1);
  EXPECT_TRUE(emty::isactac);
  EXPECT_TRUE(emty::alowcallhere);
}

TEST_F(Guard, PauseFreezesHisAnimatorAndTheJumpFollowsTheRunner) {
  guard().jump();
  EXPECT_TRUE(guardAnimator().GetBool("jump"));
  guard().ExitJump();
  EXPECT_FALSE(guardAnimator().GetBool("jump"));
  guard().OnthePause();
  EXPECT_FALSE(guardAnimator().enabled());
  guard().OntheResume();
  EXPECT_TRUE(guardAnimator().enabled());
  guard().actacisfolowplayer();
  EXPECT_TRUE(guardAnimator().GetBool("play"));
}

TEST_F(Guard, TheFollowerEasesSidewaysAndInHeightButNeverLeavesItsBand) {
  GoLive(20);
  folow::distance = 2;
  runner().transform().setPosition({2.5f, 0.8f, 30});
  Frames(1);
  const rr::Vec3 g = guard().transform().position();
  EXPECT_NEAR(g.z, pos().z - 2, 1e-3) << "z is tied to the runner's";
  EXPECT_GT(g.x, 0.0f);
  EXPECT_LT(g.x, 0.2f) << "x eases at 2 per second";
  Seconds(4);
  EXPECT_NEAR(guard().transform().position().x, 2.5f, 0.01f);
  // However high the runner goes, the guard stays in his band.
  guard().GetComponent<folow>()->height = 20;
  Seconds(5);
  EXPECT_FLOAT_EQ(guard().transform().position().y, folow::kHighest);
}

}  // namespace
}  // namespace game::test
