// The flow of play from launch to a run: the loading bar, the menu's texts, the start of a run, the
// HUD and its gap to the best, the speed-up, the head-start button, restarting and going home.
#include <algorithm>
#include <climits>
#include <vector>

#include "platform/engine/SceneManager.h"
#include "platform/engine/UiDrawList.h"
#include "platform/engine/ui/Slider.h"
#include "ui/DefaultButton.h"
#include "support/FixedLoadingPace.h"
#include "ui/FlowScene.h"

namespace game::test {
namespace {

class RunFlow : public FlowScene {
 protected:
  // The bar's value each frame until the menu shows, with the frame's game time.
  struct BarTrace {
    std::vector<float> values;
    double menuAt = -1;
  };

  BarTrace TraceBar(double limit) {
    BarTrace trace;
    const double start = rr::Time::time();
    while (rr::Time::time() - start < limit) {
      trace.values.push_back(ui().Ontheloading->value());
      if (Shown("panelmain") && !Shown("paneloading")) {
        trace.menuAt = rr::Time::time() - start;
        break;
      }
      rr::Engine::RunFrames(1);
    }
    return trace;
  }
};

TEST_F(RunFlow, AtTheFixedPaceTheLoadingBarFillsInFifteenSecondsThenTheMenuShows) {
  rr::test::FixedLoadingPace pace;
  save().SetInt("coin", 1234);
  save().SetInt("key", 3);
  save().SetInt("van", 4);
  Build();
  EXPECT_TRUE(Shown("paneloading"));
  EXPECT_FALSE(Shown("panelmain"));
  EXPECT_FALSE(Shown("panelcoin"));
  Seconds(7.5);
  const float half = ui().Ontheloading->value();
  EXPECT_NEAR(half, 49, 2);
  EXPECT_TRUE(Shown("paneloading"));
  Seconds(7.8);
  EXPECT_FALSE(Shown("paneloading"));
  EXPECT_TRUE(Shown("panelmain"));
  EXPECT_FLOAT_EQ(ui().Ontheloading->value(), 99);
  EXPECT_EQ(TextOf("showcoin"), "1234");
  EXPECT_EQ(TextOf("showkey"), "3");
  EXPECT_EQ(TextOf("showvan"), "4");
  EXPECT_EQ(TextOf("showvan1"), "4");
}

TEST_F(RunFlow, TheLoadingBarFollowsTheWorkYetIsSeenFillingBeforeTheMenu) {
  save().SetInt("coin", 1234);
  Build();
  const BarTrace trace = TraceBar(5);
  ASSERT_GT(trace.menuAt, 0) << "the menu shows";
  EXPECT_LE(trace.menuAt, 1.5) << "as soon as the scene's start is laid out";
  EXPECT_GE(trace.menuAt, 0.8) << "yet after the bar was seen";
  EXPECT_TRUE(std::is_sorted(trace.values.begin(), trace.values.end())) << "the bar only fills";
  EXPECT_GT(std::count_if(trace.values.begin(), trace.values.end(), [](float v) { return v > 0 && v < 99; }), 20)
      << "over many frames";
  EXPECT_FLOAT_EQ(ui().Ontheloading->value(), 99);
  EXPECT_TRUE(Makesupway::StartLaidOut());
  EXPECT_EQ(TextOf("showcoin"), "1234");
}

TEST_F(RunFlow, TheMenuWaitsForTheTracksStartHoweverLongItTakes) {
  Build();
  // The pools built a pattern each 0.3 s: the start takes some 5 s, well past the bar's minimum.
  Makesupway::makemap->delayy = 0.3f;
  const BarTrace trace = TraceBar(30);
  EXPECT_TRUE(Makesupway::StartLaidOut());
  EXPECT_GT(trace.menuAt, 3);
  EXPECT_GT(std::count(trace.values.begin(), trace.values.end(), 98.f), 100) << "the bar holds just short of full";
}

TEST_F(RunFlow, MenuShowsTheBestANumberEvenOnAFreshInstall) {
  struct Case {
    int best;
    const char* shown;
  };
  for (const Case& c : {Case{0, "0"}, Case{1234, "1234"}}) {
    SCOPED_TRACE(c.best);
    SetUp();
    save().SetInt("coinmuving", c.best);
    Build();
    EXPECT_EQ(TextOf("ShowHighscor3D"), c.shown);
    TearDown();
  }
}

TEST_F(RunFlow, PlayStartsTheRunAtSpeedFiveAfterEightTenths) {
  BuildToMenu();
  Press("btnplay");
  Frames(1);
  EXPECT_TRUE(Shown("panelcoin"));
  EXPECT_FALSE(Shown("panelmain"));
  Seconds(0.7);
  EXPECT_FALSE(Playermuving::isplay);
  Seconds(0.15);
  EXPECT_TRUE(Playermuving::isplay);
  EXPECT_FALSE(Active("btnplay"));
  EXPECT_TRUE(emty::isactac);
  EXPECT_EQ(emty::die, 1);
}

TEST_F(RunFlow, TheDefaultButtonIsPlayOnTheMenu) {
  BuildToMenu();
  EXPECT_TRUE(DefaultButton::PressShown());
  Seconds(1);
  EXPECT_TRUE(Playermuving::isplay);
}

TEST_F(RunFlow, HowToPlayShowsOnTheFirstRunOfAFreshInstallOnly) {
  for (bool tutorialDone : {false, true}) {
    SCOPED_TRACE(tutorialDone);
    SetUp();
    if (tutorialDone) save().SetInt("hd", 1);
    BuildToMenu();
    Press("btnplay");
    Seconds(1);
    EXPECT_EQ(Active("UIHowToPlay"), !tutorialDone);
    TearDown();
  }
}

TEST_F(RunFlow, HudShowsScoreCoinsAndTheGapToTheBest) {
  save().SetInt("coinmuving", 500);
  BuildToMenu();
  FreezeRunnerLive();
  UImanager::coinforuplv = INT_MAX;  // no speed-up in the way
  struct Case {
    int score;
    const char* gap;
  };
  for (const Case& c : {Case{0, "500"}, Case{480, "20"}, Case{499, "1"}, Case{500, "000"}, Case{750, "000"}}) {
    SCOPED_TRACE(c.score);
    UImanager::coinmuving = c.score;
    UImanager::coin = c.score / 10;
    Frames(1);
    EXPECT_EQ(TextOf("gettex"), c.gap);
    // The run's numbers carry leading zeros on the HUD.
    EXPECT_EQ(std::stoi(TextOf("cointxt")), c.score);
    EXPECT_EQ(std::stoi(TextOf("coinmain")), c.score / 10);
  }
}

TEST_F(RunFlow, SpeedUpDoublesTheThresholdSevenTimesToAboutOnePointOneFive) {
  BuildToMenu();
  FreezeRunnerLive();
  rr::Time::setTimeScale(0.8f);
  UImanager::coinforuplv = 1000;
  // Each threshold passed raises the pace once.
  UImanager::coinmuving = 1001;
  Frames(3);
  EXPECT_EQ(UImanager::coinforuplv, 2000);
  EXPECT_NEAR(rr::Time::timeScale(), 0.85f, 1e-5);
  // Far past them all, the pace rises one step a frame until it is past 1.1, then no more.
  UImanager::coinmuving = 1000000;
  Frames(20);
  EXPECT_EQ(UImanager::coinforuplv, 128000);
  EXPECT_NEAR(rr::Time::timeScale(), 1.15f, 1e-4);
}

// Paused past the last speed-up, with the score beyond a threshold the pace no longer follows, the
// game stands still: the stopped clock is no pace to speed up, or the paused run would crawl on
// behind the panel (and its score, which the pace scales, would collapse).
TEST_F(RunFlow, APausedRunStandsStillWhateverItsScore) {
  save().SetInt("hd", 1);
  BuildToMenu();
  TapOn("btnplay");
  Seconds(4);
  ASSERT_TRUE(Playermuving::isplay);
  FreezeRunnerLive();
  rr::Time::setTimeScale(1.15f);
  UImanager::coinforuplv = 128000;
  UImanager::coinmuving = 130000;
  Frames(3);
  ASSERT_NEAR(rr::Time::timeScale(), 1.15f, 1e-5) << "no speed-up past 1.1";
  TapOn("BtnPause");
  ASSERT_EQ(rr::Time::timeScale(), 0.f);
  Frames(30);
  EXPECT_EQ(rr::Time::timeScale(), 0.f);
  EXPECT_EQ(UImanager::coinforuplv, 128000);
}

TEST_F(RunFlow, FrameRateTextHoldsStill) {
  Build();
  const auto changesOver = [](int frames, double (*frameTime)(int)) {
    std::string last = TextOf("SHOW");
    int changes = 0;
    for (int i = 0; i < frames; ++i) {
      rr::Engine::Frame(frameTime(i));
      if (TextOf("SHOW") != last) ++changes, last = TextOf("SHOW");
    }
    return changes;
  };
  // From the first frame on at a steady 60.
  EXPECT_EQ(changesOver(240, [](int) { return 1.0 / 60; }), 0);
  EXPECT_EQ(TextOf("SHOW"), "FPS : 60");
  // A rate that wavers between 59 and 61 frames a second is shown as one figure.
  EXPECT_LE(changesOver(600, [](int i) { return i % 2 ? 1.0 / 59 : 1.0 / 61; }), 1);
  // A slowed game draws as many frames as ever.
  rr::Time::setTimeScale(0.5f);
  changesOver(120, [](int) { return 1.0 / 60; });
  EXPECT_EQ(TextOf("SHOW"), "FPS : 60");
  // A real drop shows.
  changesOver(120, [](int) { return 1.0 / 30; });
  EXPECT_EQ(TextOf("SHOW"), "FPS : 30");
}

TEST_F(RunFlow, HeadStartButtonComesTwoSecondsInForThreeSecondsWhenOneIsOwned) {
  for (int owned : {0, 1}) {
    SCOPED_TRACE(owned);
    SetUp();
    save().SetInt("fly", owned);
    BuildToMenu();
    Press("btnplay");
    Seconds(2.9);
    EXPECT_EQ(Active("btnitemfly"), owned == 1);
    if (owned) {
      EXPECT_EQ(TextOf("CountItemFly"), "1");
    }
    Seconds(3.1);
    EXPECT_FALSE(Active("btnitemfly"));
    TearDown();
  }
}

TEST_F(RunFlow, PlayAgainPressedTwiceRestartsOnce) {
  BuildToMenu();
  ASSERT_TRUE(ui().calll);
  ui().playAgain();
  EXPECT_FALSE(ui().calll);
  EXPECT_TRUE(Playermuving::isplay);
  EXPECT_FLOAT_EQ(Playermuving::speedmuving, 15);
  // The second press would clear the new run's counters again.
  UImanager::coinmuving = 77;
  ui().playAgain();
  EXPECT_EQ(UImanager::coinmuving, 77);
  GameSeconds(0.55);
  EXPECT_TRUE(ui().calll);
  EXPECT_FALSE(Active("Playagainshowhide"));
}

TEST_F(RunFlow, HomeReloadsTheGameSceneAtNormalTime) {
  rr::SceneManager::Register(content::kGameSceneIndex, "game", content::BuildGameScene);
  BuildToMenu();
  rr::Time::setTimeScale(0.8f);
  const uint64_t loads = rr::SceneManager::loadsDone();
  ui().gotohome();
  Frames(2);
  EXPECT_EQ(rr::SceneManager::loadsDone(), loads + 1);
  EXPECT_FLOAT_EQ(rr::Time::timeScale(), 1);
  EXPECT_TRUE(Shown("paneloading"));
}

TEST_F(RunFlow, SentToTheBackgroundALiveRunPausesAndTheMenuDoesNot) {
  BuildToMenu();
  rr::Engine::SetApplicationPaused(true);
  Frames(1);
  EXPECT_FLOAT_EQ(rr::Time::timeScale(), 1);
  rr::Engine::SetApplicationPaused(false);
  Press("btnplay");
  Seconds(1);
  Playermuving::speedmuving = 15;  // at full pace, as the pause button wants
  rr::Engine::SetApplicationPaused(true);
  Frames(1);
  EXPECT_FLOAT_EQ(rr::Time::timeScale(), 0);
  EXPECT_TRUE(Shown("panelpause"));
  EXPECT_TRUE(Playermuving::isplay);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

class DrawnRunFlow : public FlowScene {
 protected:
  bool drawing() const override { return true; }
};

// The score and coins change most frames of a run: each change draws its own text again and lays
// nothing else out, and the HUD it leaves is the one a whole layout makes.
TEST_F(DrawnRunFlow, TheRunsNumbersDrawThemselvesAgainAlone) {
  save().SetInt("hd", 1);
  BuildToMenu();
  Press("btnplay");
  Seconds(3);
  ASSERT_TRUE(Playermuving::isplay);
  FreezeRunnerLive();
  UImanager::coinforuplv = INT_MAX;  // no speed-up in the way
  Frames(2);
  const uint64_t layouts = rr::ui::UiSystem::layoutCount(), redraws = rr::ui::UiSystem::redrawCount();
  for (int i = 1; i <= 30; ++i) {
    UImanager::coinmuving = i * 37;
    UImanager::coin = i;
    Frames(1);
    ASSERT_EQ(std::stoi(TextOf("cointxt")), i * 37);
  }
  EXPECT_EQ(rr::ui::UiSystem::layoutCount(), layouts) << "a number's change laid the whole HUD out again";
  EXPECT_GE(rr::ui::UiSystem::redrawCount(), redraws + 60);
  const std::vector<rr::UiQuad> kept = rr::UiDrawList::Current().quads();
  rr::ui::UiSystem::MarkDirty();
  Frames(1);
  const std::vector<rr::UiQuad>& whole = rr::UiDrawList::Current().quads();
  ASSERT_EQ(kept.size(), whole.size());
  for (size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(kept[i].min, whole[i].min) << "quad " << i;
    EXPECT_EQ(kept[i].max, whole[i].max) << "quad " << i;
    EXPECT_EQ(kept[i].uvMin, whole[i].uvMin) << "quad " << i;
    EXPECT_EQ(kept[i].color, whole[i].color) << "quad " << i;
  }
}

}  // namespace
}  // namespace game::test
