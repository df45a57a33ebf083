// The playtester: what it reads down the lanes, and a run of the whole game in its hands.
#include <gtest/gtest.h>

#include "content/TrackTemplates.h"
#include "platform/engine/Random.h"
#include "runner/Autoplay.h"
#include "runner/RunnerScene.h"
#include "ui/FlowScene.h"

namespace game::test {
namespace {

class AutoplayReads : public RunnerScene {
 protected:
  void SetUp() override {
    RunnerScene::SetUp();
    Build();
    bot_ = &rr::GameObject::Create("Autoplay").AddComponent<Autoplay>();
    GoLive(1500);
  }
  Autoplay* bot_ = nullptr;
};

TEST_F(AutoplayReads, ATrainIsAWallABarrierIsAJumpOrARoll) {
  const float z = pos().z;
  rr::Instantiate(content::StationaryTrain(0), {0, 1.6f, z + 40}, rr::Quat(1, 0, 0, 0));
  rr::Instantiate(content::LowBarrier(), {-2.5f, 0.5f, z + 30}, rr::Quat(1, 0, 0, 0));
  rr::Instantiate(content::HighBarrier(), {2.5f, 1.4f, z + 30}, rr::Quat(1, 0, 0, 0));
  Frames(1);
  const auto& lanes = bot_->lanes();
  // The train's front is 3.8 before its centre; the runner has moved on a frame.
  EXPECT_NEAR(lanes[1].wall, 40 - 3.8f, 1.0f);
  EXPECT_GT(lanes[0].wall, 60);
  EXPECT_NEAR(lanes[0].jump, 30, 1.0f);
  EXPECT_GT(lanes[0].roll, 60);
  EXPECT_NEAR(lanes[2].roll, 30, 1.0f);
  EXPECT_GT(lanes[2].jump, 60);

  // Left alone it runs the middle lane into the train; the bot steps aside and comes through.
  for (int i = 0; i < 60 * 6 && Playermuving::isplay; ++i) Frames(1);
  EXPECT_TRUE(Playermuving::isplay);
  EXPECT_GT(pos().z, z + 60) << "past all three";
}

class AutoplayRun : public FlowScene {
 protected:
  void TearDown() override {
    Autoplay::Enable(false);
    FlowScene::TearDown();
  }
};

// From the menu on, with nobody but the bot at the controls.
TEST_F(AutoplayRun, TheBotStartsARunRunsItAndTakesCoins) {
  rr::Random::Seed(2);
  save().SetInt("hd", 1);
  Autoplay::Enable();
  Build();
  ASSERT_NE(Autoplay::instance, nullptr);
  GameSeconds(15.5 + 60);
  const Autoplay& bot = *Autoplay::instance;
  EXPECT_GE(bot.runs, 1) << "it pressed play";
  EXPECT_GT(std::max(bot.longestRun, bot.currentRun), 25) << "it lives a while";
  EXPECT_GT(runner().transform().position().z, 400);
  EXPECT_GT(UImanager::coin + data().Getcoin(), 10) << "and picks up coins on the way";
}

}  // namespace
}  // namespace game::test
