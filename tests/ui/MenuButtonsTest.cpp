// RESTART GAME in the settings, tapped where it is drawn, starts the game afresh from the menu and
// from a paused run (whose stopped clock and held poses the new scene must not inherit); the speed
// slider that a setting puts in a run reads the game's pace and sets it.
#include <gtest/gtest.h>

#include "ads/N_IronSorce.h"
#include "chaser/IKanimation.h"
#include "chaser/IkEmty.h"
#include "content/Scenes.h"
#include "platform/ads/FakeAdMediationSdk.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/settings/Settings.h"
#include "ui/FlowScene.h"

namespace game::test {
namespace {

class MenuButtons : public FlowScene {
 protected:
  void SetUp() override {
    FlowScene::SetUp();
    content::RegisterScenes();
    // No advert fills, so none stands over the panels the taps are for.
    sdk.onLoad = rr::FakeAdMediationSdk::LoadAnswer::Fail;
    rr::AdMediationSdk::SetCurrent(&sdk);
    rr::AdMediationSdk::Install();
    N_IronSorce::Instance()->hasad = false;
  }
  void TearDown() override {
    FlowScene::TearDown();
    rr::AdMediationSdk::SetCurrent(nullptr);
    rr::Settings::SetCurrent(rr::Settings{});
  }
  // A new launch on the same save: the engine forgets the scene, its systems and the scene list.
  void Relaunch() {
    rr::Engine::Shutdown();
    content::RegisterScenes();
    Playermuving::isplay = false;
    rr::ui::UiSystem::Install(false);
    rr::AdMediationSdk::Install();
  }
  void StartRun() {
    save().SetInt("hd", 1);
    TapOn("btnplay");
    Seconds(3);
    ASSERT_TRUE(Playermuving::isplay);
  }
  rr::FakeAdMediationSdk sdk;
};

TEST_F(MenuButtons, RestartFromTheMenusSettingsOrThePausedRunStartsTheGameAfresh) {
  for (const bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "from the paused run" : "from the menu");
    BuildToMenu();
    rr::GameObject::Create("left from before");
    if (paused) {
      StartRun();
      IKanimation::iklegth = 1;  // the magnet's raised arm, and the chaser's hand on the runner
      IkEmty::iklegth = 1;
      TapOn("BtnPause");
      ASSERT_EQ(rr::Time::timeScale(), 0.f);
      TapOn("btnpausesetting");
    } else {
      TapOn("btnsetinginthemain");
    }
    TapOn("btnrestartgame");
    EXPECT_EQ(rr::GameObject::Find("left from before"), nullptr) << "the scene was loaded again";
    EXPECT_TRUE(Shown("paneloading"));
    EXPECT_EQ(rr::Time::timeScale(), 1.f);
    EXPECT_EQ(IKanimation::iklegth, 0.f) << "the new scene's runner does not start in the magnet pose";
    EXPECT_EQ(IkEmty::iklegth, 0.f) << "nor its chaser reaching";
    Seconds(4);
    EXPECT_TRUE(Shown("panelmain")) << "through the loading bar to the menu";
    EXPECT_FALSE(Playermuving::isplay);
    Relaunch();
  }
}

TEST_F(MenuButtons, TheSpeedSliderShowsOnlyWhenAskedForFollowsThePaceAndSetsIt) {
  BuildToMenu();
  StartRun();
  EXPECT_EQ(rr::GameObject::Find("timer"), nullptr) << "players never see it";

  rr::Settings shown;
  shown.speedSlider = "shown";
  rr::Settings::SetCurrent(shown);
  Relaunch();
  BuildToMenu();
  EXPECT_FALSE(Active("timer")) << "not on the menu";
  StartRun();
  FreezeRunnerLive();  // no train ends the run before the test does
  ASSERT_TRUE(Active("timer"));
  rr::GameObject& timer = *rr::GameObject::Find("timer");
  auto& slider = *timer.GetComponent<rr::ui::Slider>();
  rr::Time::setTimeScale(0.85f);  // a speed-up, as the score passes a threshold
  Frames(1);
  EXPECT_EQ(slider.value(), 85) << "it reads the pace the game has reached";

  const rr::ui::Rect at = rr::ui::RectTransform::Of(timer).screenRect();
  // A drag from the middle to three quarters along: 150 hundredths of the normal pace.
  rr::Input::QueuePress(at.center().x, at.center().y);
  rr::Input::QueueMove(at.min.x + at.size().x * 0.75f, at.center().y, false);
  rr::Input::QueueRelease(at.min.x + at.size().x * 0.75f, at.center().y);
  Frames(3);
  EXPECT_NEAR(rr::Time::timeScale(), 1.5f, 0.02f);
  Frames(30);
  EXPECT_NEAR(rr::Time::timeScale(), 1.5f, 0.02f) << "and the pace stays where the finger left it";

  // The pause hides it with the in-run buttons, so that no drag starts the stopped game.
  TapOn("BtnPause");
  EXPECT_FALSE(Active("timer"));
  TapOn("btnresume");
  Seconds(4);
  EXPECT_TRUE(Active("timer"));
  // The run's end puts it away with the pause button, once the revive offer has run out.
  Die();
  EXPECT_TRUE(Active("timer")) << "still there while the revive offer counts down";
  for (int i = 0; i < 60 * 15 && Active("timer"); ++i) Frames(1);
  EXPECT_FALSE(Active("timer"));
  EXPECT_FALSE(Playermuving::isplay);
}

}  // namespace
}  // namespace game::test
