// The town behind a paused run, as the player sees it under the pause panel and a full-screen
// advert: drawn once and then shown from the kept image, pixel for pixel what drawing it live gives,
// while the advert shows and after it closes; drawn every frame again once the run goes on.
#include <string>

#include "content/HouseAdScreen.h"
#include "platform/ads/HouseAdDisplay.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/engine/Time.h"
#include "ui/Delaystart.h"
#include "ui/ShotScene.h"

namespace game::test {
namespace {

class SceneUnderAdvert : public ShotScene {
 protected:
  void SetUp() override {
    ShotScene::SetUp();
    if (HasFatalFailure()) return;
    Delaystart::delaysecons = 3;
    rr::Input::SetScreenSize(w_, h_);
    save().SetInt("hd", 1);
  }
  void TearDown() override {
    content::HouseAdScreen::Instance().CloseCard();
    ShotScene::TearDown();
  }

  // `n` frames of the game, each drawn; how many of them showed the kept image.
  int KeptOf(int n) {
    int kept = 0;
    for (int i = 0; i < n; ++i) {
      Render();
      kept += view_.stats().sceneKept;
    }
    return kept;
  }
  // The frame just drawn again as a renderer that never saw the game draws it.
  void ExpectLive(const char* screen) {
    const Frame shown = view_.Render();
    EXPECT_TRUE(view_.stats().sceneKept) << screen;
    const Frame live = view_.RenderAfresh();
    EXPECT_TRUE(shown.rgba == live.rgba) << screen << ": " << Differing(shown, live) << " pixels differ from the live picture";
    Keep(shown, std::string("kept-") + screen);
  }
};

TEST_P(SceneUnderAdvert, APausedRunIsShownFromItsKeptImageUntilItRunsAgain) {
  BuildToMenu();
  TapOn("btnplay");
  HoldRunner();
  GameSeconds(8);
  EXPECT_EQ(KeptOf(10), 0) << "the running town changes every frame";

  TapOn("BtnPause");
  ASSERT_TRUE(Shown("panelpause"));
  ASSERT_EQ(rr::Time::timeScale(), 0);
  content::HouseAdScreen& ads = content::HouseAdScreen::Instance();
  // The pause opens an advert when one is loaded; the house's own card otherwise.
  if (!ads.cardShown()) ads.ShowCard(rr::HouseAdNetwork::Creatives().front(), {}, {});
  EXPECT_GE(KeptOf(5), 3) << "behind the pause and the advert the town stands still";
  ExpectLive("advert-over-pause");

  // The close button comes after its delay, on real time; a tap on it closes the card.
  Frames(static_cast<int>(rr::HouseAdDisplay::kCloseDelaySeconds * 60) + 10);
  TapOn(content::HouseAdScreen::kCardClose);
  ASSERT_FALSE(ads.cardShown());
  EXPECT_EQ(KeptOf(3), 3) << "the advert's closing changes only the UI";
  ExpectLive("pause");

  TapOn("btnresume");
  for (int i = 0; i < 60 * 6 && rr::Time::timeScale() == 0; ++i) Frames(1);
  ASSERT_GT(rr::Time::timeScale(), 0);
  GameSeconds(0.5);
  EXPECT_EQ(KeptOf(10), 0) << "the run goes on: the town is drawn again every frame";
}

INSTANTIATE_TEST_SUITE_P(Windows, SceneUnderAdvert,
                         ::testing::Values(std::pair{540, 960}, std::pair{1280, 720}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace game::test
