// Every screen of the flow as the player sees it, rendered offscreen at 540×960 and 1080×1920: the
// screen is drawn (its pixels change when it is hidden), its words fit their boxes, no two of its
// words overlap, and the new-best figure stands in view. Set RR_SHOT_DIR to keep the pictures.
#include <cstdlib>
#include <functional>

#include "content/HouseAdScreen.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Screenshot.h"
#include "platform/engine/Window.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/ShotScene.h"

namespace game::test {
namespace {

class InterfaceShots : public ShotScene {
 protected:
  void SetUp() override {
    ShotScene::SetUp();
    if (HasFatalFailure()) return;
    save().SetInt("coin", 12840);
    save().SetInt("key", 7);
    save().SetInt("van", 3);
    save().SetInt("fly", 2);
    save().SetInt("coinmuving", 8650);
  }

  // The tutorial's swipe hint slides across the screen and off it on purpose.
  static bool Travels(rr::GameObject* o) {
    for (; o; o = o->parent())
      if (o->name() == "stylemuving") return true;
    return false;
  }
  static rr::GameObject* ScreenOf(rr::GameObject* o) {
    while (o->parent() && !o->parent()->GetComponent<rr::ui::Canvas>()) o = o->parent();
    return o->parent() ? o : nullptr;
  }

  // The words of one screen fit their boxes and the canvas, and none lies over another.
  void ExpectWordsClear(const std::string& screen) {
    std::vector<const rr::ui::Text*> words;
    for (rr::GameObject* o : rr::GameObject::All())
      if (auto* t = o->GetComponent<rr::ui::Text>())
        if (o->activeInHierarchy() && !t->text().empty() && !Travels(o) && ScreenOf(o) && ScreenOf(o)->name() == screen)
          words.push_back(t);
    ExpectWordsFit(screen, words);
  }

  // The screen is drawn: hiding it changes a good part of the picture.
  void ExpectShown(const std::string& screen, const std::string& shot, int least) {
    rr::GameObject* o = rr::GameObject::Find(screen);
    ASSERT_NE(o, nullptr) << screen;
    const Frame with = Render();
    Keep(with, shot);
    o->SetActive(false);
    const Frame without = Render();
    // The screen must be active again before the word check, which only gathers texts that are
    // active in the hierarchy.
    o->SetActive(true);
    // The divisions are whole-number ones: the factor is 1 at 540×960 and 2 × 2 = 4 at 1080×1920,
    // so a least of 60000 becomes 240000. A size that is no multiple of 540×960 would be rounded
    // down.
    EXPECT_GT(Differing(with, without), least * (w_ / 540) * (h_ / 960)) << screen;
    ExpectWordsClear(screen);
  }

  // Stopping the runner keeps the world from scrolling, so the two pictures compared differ by the
  // hidden screen rather than by the track.
  void StartRun() {
    BuildToMenu();
    Press("btnplay");
    Seconds(1);
    Playermuving::speedmuving = 0;
  }
};

TEST_P(InterfaceShots, LoadingAndMenu) {
  Build();
  Seconds(0.5);
  ExpectShown("paneloading", "loading", 200000);
  Seconds(1.5);
  ExpectShown("panelmain", "menu", 40000);
}

TEST_P(InterfaceShots, HudDuringARun) {
  StartRun();
  FreezeRunnerLive();
  UImanager::coinmuving = 4321;
  UImanager::coin = 87;
  Seconds(3);  // the head-start button is up
  ExpectShown("panelcoin", "hud", 25000);
}

TEST_P(InterfaceShots, ReviveOfferAndTooFewKeys) {
  StartRun();
  // Overrides the 7 keys from SetUp, so that pressing the use-key button is refused and the panel
  // stays up for the second picture.
  save().SetInt("key", 0);
  Die();
  GameSeconds(0.3);
  // Thirty of the bar's 100 one-frame steps pass here. The pictures and the press use up only a
  // few more, so the offer is still open for both checks.
  Frames(30);
  ExpectShown("panelseleckey", "revive", 60000);
  Press("btnusekey");
  Frames(2);
  ExpectShown("panelseleckey", "revive-no-keys", 60000);
}

TEST_P(InterfaceShots, NewBestViewWithTheFigureThenTheScorePanel) {
  StartRun();
  FreezeRunnerLive();
  UImanager::coinmuving = 9876;
  UImanager::coin = 143;
  Die();
  GameSeconds(0.3);
  // The 100 steps of the bar and one frame after them let the offer run out, which leads on to the
  // new-best view.
  Frames(101);
  Seconds(1);
  ASSERT_TRUE(Shown("newcoinmaxmung"));
  ExpectShown("newcoinmaxmung", "new-best", 30000);
  // The selected character stands in the camera's short view.
  const Frame with = Render();
  // Only the figure is switched off this time, with the rest of the view left standing, so the
  // difference measures the figure alone.
  ui().opennewHideSocore->SetActive(false);
  const Frame without = Render();
  ui().opennewHideSocore->SetActive(true);
  EXPECT_GT(Differing(with, without), 9000 * (w_ / 540) * (h_ / 960));
  Press("btntapcontinue");
  GameSeconds(2.5);
  ExpectShown("panellost", "score", 200000);
}

TEST_P(InterfaceShots, MysteryBoxPickedUpInTheRunOpensWhenTheOfferRunsOut) {
  StartRun();
  // Sets the flag directly in place of a pickup. It has to be set before the offer runs out, when
  // the flow chooses between the box and the score panel.
  Manageritem::box = true;
  Die();
  GameSeconds(0.3);
  Frames(101);
  ASSERT_TRUE(Shown("panelbox"));
  EXPECT_FALSE(Manageritem::box);
  EXPECT_FALSE(Shown("panellost"));
  ExpectShown("panelbox", "box-closed", 200000);
  Press("btnopenbox");
  GameSeconds(0.8);
  ExpectShown("panelbox", "box-open", 200000);
}

TEST_P(InterfaceShots, EveryHouseAdBannerFitsItsStrip) {
  BuildToMenu();
  for (const rr::HouseAdCreative& creative : rr::HouseAdNetwork::Creatives()) {
    content::HouseAdScreen::Instance().ShowBanner(creative, rr::BannerPosition::Top, [] {});
    Keep(Render(), "house-ad-banner");
    const rr::GameObject* canvas = rr::GameObject::Find("HouseAdBannerCanvas");
    ASSERT_NE(canvas, nullptr);
    int words = 0;
    for (rr::GameObject* o : rr::GameObject::All()) {
      // The banner hangs from a canvas of its own, not from "Canvas", so ScreenOf would give null
      // here. The walk goes to the topmost object instead.
      const rr::GameObject* top = o;
      while (top->parent()) top = top->parent();
      const auto* t = o->GetComponent<rr::ui::Text>();
      if (top != canvas || !t || !o->activeInHierarchy()) continue;
      ++words;
      const rr::ui::Rect box = t->GetComponent<rr::ui::RectTransform>()->canvasRect();
      EXPECT_LE(t->preferredSize().x, box.size().x + 1) << "\"" << t->text() << "\" runs off the banner";
      EXPECT_LE(t->preferredSize().y, box.size().y + 1) << "\"" << t->text() << "\" is taller than the banner";
    }
    EXPECT_EQ(words, 2) << "the advert's line and its tag";
    // Hidden before the next creative is shown, so that the count of two covers one banner's
    // texts.
    content::HouseAdScreen::Instance().HideBanner();
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, InterfaceShots, ::testing::Values(std::pair{540, 960}, std::pair{1080, 1920}, std::pair{1280, 720},
                                                           std::pair{480, 640}, std::pair{2560, 1440}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace game::test
