// The lesser buttons, each tapped where it is drawn: RESTART in the settings starts the game afresh
// (from the pause panel too, whose stopped clock the new scene must not inherit), the menu's
// free-coins button has an advert loaded, the character shop's BACK puts the menu straight, and the
// speed slider that a setting shows sets the game's pace.
#include <gtest/gtest.h>

#include "ads/N_IronSorce.h"
#include "content/Scenes.h"
#include "platform/ads/FakeAdMediationSdk.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/RectTransform.h"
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
    Seconds(4);
    EXPECT_TRUE(Shown("panelmain")) << "through the loading bar to the menu";
    EXPECT_FALSE(Playermuving::isplay);
    Relaunch();
  }
}

TEST_F(MenuButtons, TheFreeCoinsButtonHasAnAdvertLoaded) {
  BuildToMenu();
  const int before = sdk.loads;
  TapOn("btnfreecoins");
  EXPECT_EQ(sdk.loads, before + 1);
}

TEST_F(MenuButtons, BackFromTheCharacterShopPutsTheMenuStraight) {
  BuildToMenu();
  TapOn("btnMe");
  ASSERT_TRUE(Shown("MEnubuy"));
  save().SetInt("key", 7);  // a key came while the shop was open
  TapOn("btngotothemain");
  EXPECT_FALSE(Shown("MEnubuy"));
  EXPECT_TRUE(Shown("panelmain"));
  EXPECT_TRUE(Active("btnplay"));
  EXPECT_EQ(TextOf("yourkey"), "7") << "the revive panel's key count is read afresh";
}

TEST_F(MenuButtons, TheSpeedSliderShowsOnlyWhenAskedForAndSetsThePace) {
  BuildToMenu();
  StartRun();
  EXPECT_FALSE(Active("timer")) << "players never see it";

  rr::Settings shown;
  shown.speedSlider = "shown";
  rr::Settings::SetCurrent(shown);
  Relaunch();
  BuildToMenu();
  StartRun();
  ASSERT_TRUE(Active("timer"));
  const rr::ui::Rect at = rr::ui::RectTransform::Of(*rr::GameObject::Find("timer")).screenRect();
  // A drag from the middle to three quarters along: 150 hundredths of the normal pace.
  rr::Input::QueuePress(at.center().x, at.center().y);
  rr::Input::QueueMove(at.min.x + at.size().x * 0.75f, at.center().y, false);
  rr::Input::QueueRelease(at.min.x + at.size().x * 0.75f, at.center().y);
  Frames(3);
  EXPECT_NEAR(rr::Time::timeScale(), 1.5f, 0.02f);
}

}  // namespace
}  // namespace game::test
