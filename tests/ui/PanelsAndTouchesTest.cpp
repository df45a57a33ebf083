// The game across its screens, touched as a player touches it: taps where the buttons are drawn
// and swipes. Where a panel opens from another, what it leads back to; the swipe and double-tap
// recognisers around the buttons; the pause's two ways back used one after the other; the phone's
// back key on every screen.
#include <gtest/gtest.h>

#include "platform/engine/CapsuleCollider.h"
#include "platform/engine/KeyGestures.h"
#include "platform/engine/Random.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Image.h"
#include "ui/Canvatbuyshop.h"
#include "ui/DefaultButton.h"
#include "ui/Delaystart.h"
#include "ui/FlowScene.h"
#include "chaser/emty.h"
#include "chaser/folow.h"
#include "platform/engine/Camera.h"

namespace game::test {
namespace {

class PanelsAndTouches : public FlowScene {
 protected:
  void SetUp() override {
    FlowScene::SetUp();
    Delaystart::delaysecons = 3;
    save().SetInt("hd", 1);  // past the tutorial
    save().SetInt("coinmuving", 1000000);  // no new best on the way to the score panel
    DefaultButton::BindKeys();
  }
  void TearDown() override {
    rr::KeyGestures::SetButtonPresser(nullptr);
    rr::KeyGestures::SetFocusPresser(nullptr);
    rr::KeyGestures::SetBackPresser(nullptr);
    FlowScene::TearDown();
  }
  // A run under way at full pace, on a stretch with nothing in the way, the guard fallen back.
  void UnderWay() {
    for (int i = 0; i < 60 * 20 && (Playermuving::speedmuving < 15 || emty::die != 0); ++i) {
      if (Makesupway* track = Makesupway::makemap) track->Enable();
      Frames(1);
    }
    ASSERT_TRUE(Playermuving::isplay);
    ASSERT_GE(Playermuving::speedmuving, 15);
    if (Makesupway* track = Makesupway::makemap) track->Enable();
    Frames(2);
    pace_ = rr::Time::timeScale();
  }
  // Seconds of the game's clock on a stretch kept clear of obstacles.
  void ClearWay(double seconds) {
    for (double t = 0; t < seconds;) {
      if (Makesupway* track = Makesupway::makemap) track->Enable();
      Frames(1);
      t += rr::Time::deltaTime();
    }
  }
  void StartRun() {
    rr::Random::Seed(8);
    BuildToMenu();
    TapOn("btnplay");
    UnderWay();
  }
  // Two taps on the track, their presses `apart` seconds apart, each press and release a frame.
  void DoubleTap(double apart) {
    const int gap = static_cast<int>(apart / rr::Time::kFixedFrame + 0.5);
    for (int tap = 0; tap < 2; ++tap) {
      rr::Input::QueuePress(100, 300);
      Frames(1);
      rr::Input::QueueRelease(100, 300);
      Frames(tap == 0 ? gap - 1 : 3);
    }
  }
  void Back() { rr::KeyGestures::OnKeyDown(rr::GameKey::Escape); Frames(2); }
  // Until the score panel, the revive offer let run out.
  void DieToScorePanel() {
    Die();
    for (int i = 0; i < 60 * 12 && !Shown("panellost"); ++i) Frames(1);
    ASSERT_TRUE(Shown("panellost"));
  }
  float Lane() { return runner().transform().position().x; }

  float pace_ = 0;  // the time scale of the run before a pause
};

TEST_F(PanelsAndTouches, ResumeAfterAnEarlierQuickResumeGivesTheRunBack) {
  StartRun();
  TapOn("BtnPause");
  TapOn("btnresumehere");
  Frames(3 * 60);
  ASSERT_FLOAT_EQ(rr::Time::timeScale(), pace_);
  TapOn("BtnPause");
  ASSERT_TRUE(Shown("panelpause"));
  TapOn("btnresume");
  Frames(4 * 60);
  EXPECT_FLOAT_EQ(rr::Time::timeScale(), pace_) << "the run goes on";
  EXPECT_FALSE(Shown("showtextwhait"));
}

TEST_F(PanelsAndTouches, ATapLeavesTheNextSwipeItsOwn) {
  StartRun();
  const float lane = Lane();
  // A tap low on the right, then a swipe right from the middle: read from the tap's spot, the
  // swipe would be a jump or a roll.
  rr::PointerGestures::QueueTap(500, 200);
  Frames(3);
  Swipe(rr::SwipeDir::Right);
  GameSeconds(0.5);
  EXPECT_GT(Lane(), lane + 1) << "the swipe right moved the runner a lane right";
}

TEST_F(PanelsAndTouches, ASwipeOnThePausePanelIsNotCarriedOutOnResume) {
  StartRun();
  const float lane = Lane();
  TapOn("BtnPause");
  // Beside the panel's buttons, from the left edge.
  rr::Input::QueuePress(20, 480);
  for (float x : {60.f, 110.f, 160.f}) rr::Input::QueueMove(x, 480, /*mergeWithLast=*/false);
  rr::Input::QueueRelease(160, 480);
  Frames(6);
  TapOn("btnresume");
  Frames(4 * 60);
  ASSERT_FLOAT_EQ(rr::Time::timeScale(), pace_);
  GameSeconds(0.5);
  EXPECT_NEAR(Lane(), lane, 0.1f);
}

TEST_F(PanelsAndTouches, TheTapOnPlayAgainIsNotHalfADoubleTap) {
  save().SetInt("van", 2);
  StartRun();
  DieToScorePanel();
  GameSeconds(1);
  TapOn("Playagainshowhide");
  UnderWay();
  Swipe(rr::SwipeDir::Right);
  GameSeconds(0.5);
  EXPECT_EQ(data().getvan(), 2) << "no hoverboard spent";
  EXPECT_FALSE(Manageritem::van);
  // A real double tap still rides one, once the recogniser has let the swipe's press go.
  GameSeconds(1.2);
  DoubleTap(0.12);
  Seconds(1.2);
  DoubleTap(0.12);
  EXPECT_TRUE(Manageritem::van);
  EXPECT_EQ(data().getvan(), 1);
}

TEST_F(PanelsAndTouches, AfterPlayAgainTheScoreCountsUpFromZero) {
  StartRun();
  DieToScorePanel();
  GameSeconds(1);
  TapOn("Playagainshowhide");
  int least = 0;
  for (int i = 0; i < 60 * 3; ++i) {
    Frames(1);
    least = std::min(least, UImanager::coinmuving);
  }
  EXPECT_EQ(least, 0);
  EXPECT_GT(UImanager::coinmuving, 0);
}

TEST_F(PanelsAndTouches, StandingOnTheScorePanelWindsUpNoFall) {
  StartRun();
  DieToScorePanel();
  Seconds(60);
  EXPECT_GT(runner().rb->velocity().y, -20);
}

TEST_F(PanelsAndTouches, ABoxBoughtInTheShopOpensInFrontOfItAndIsPaidOnce) {
  save().SetInt("coin", 1200);
  BuildToMenu();
  TapOn("btnopenshopinthemain");
  TapOn("MysteryBox_buy");
  ASSERT_TRUE(Shown("panelbox"));
  EXPECT_EQ(data().Getcoin(), 700);
  EXPECT_EQ(TopOf("btnopenbox"), "btnopenbox");
  ExpectEveryWidgetOnTop();
  // The buy button lies under the box now; pressed anyway, it takes nothing more.
  Press("MysteryBox_buy");
  Frames(1);
  EXPECT_EQ(data().Getcoin(), 700);
  TapOn("btnopenbox");
  GameSeconds(2.1);
  TapOn("btnclosebox");
  EXPECT_FALSE(Shown("panelbox"));
  EXPECT_TRUE(Shown("shoppanel")) << "back in the shop";
  EXPECT_FALSE(Shown("panellost"));
}

TEST_F(PanelsAndTouches, ChangingTheShopsTabAndBuyingAtOnceKeepsCharactersAndBoardsApart) {
  save().SetInt("coin", 200000);
  BuildToMenu();
  TapOn("btnMe");
  // Two characters owned, the one at the mark offered to SELECT; a board bought the same way.
  TapOn("nvgirl");
  Seconds(1);
  TapOn("btnbuyshop");
  TapOn("btnpurchaseyes");
  TapOn("princess2");
  Seconds(1);
  ASSERT_EQ(TextOf("cost"), "SELECT");
  // The buy button pressed in the frames right after the tab's tap.
  TapOn("btnbuyboard");
  // (Refused while the entry offered is the one in use: the button then says SELECTED, faded.)
  rr::ui::PressByName("btnbuyshop");
  Frames(1);
  EXPECT_EQ(data().Getvanuser(), "vanchinh") << "no character filed as the board";
  EXPECT_EQ(data().Getnowcharacter(), "nvgirl");
  TapOn("vantron");
  Seconds(1);
  TapOn("btnbuyshop");
  TapOn("btnpurchaseyes");
  ASSERT_EQ(data().Getvanuser(), "vantron");
  TapOn("vanchinh");
  Seconds(1);
  ASSERT_EQ(TextOf("cost"), "SELECT");
  TapOn("btnbuycharacter");
  rr::ui::PressByName("btnbuyshop");
  Frames(1);
  EXPECT_TRUE(Canvatbuyshop::isCharacter(data().Getnowcharacter())) << data().Getnowcharacter();
  EXPECT_EQ(data().Getvanuser(), "vantron") << "the board stays";
}

TEST_F(PanelsAndTouches, ClosingTheShopsFreeCoinsTabGoesBackToTheUpgrades) {
  BuildToMenu();
  TapOn("btnopenshopinthemain");
  TapOn("btnshopfreecoins");
  ASSERT_TRUE(Shown("panelEarmCoin"));
  TapOn("btncloseearm");
  EXPECT_TRUE(Shown("shoppanel"));
  EXPECT_TRUE(Active("panel_main_shop"));
  ExpectEveryWidgetOnTop();
  TapOn("btncloseshop");
  EXPECT_FALSE(Shown("shoppanel"));
  EXPECT_TRUE(Shown("panelmain"));
}

TEST_F(PanelsAndTouches, UseKeysIsFadedWhileThePlayerHoldsTooFewKeys) {
  save().SetInt("key", 0);
  StartRun();
  Die();
  GameSeconds(0.3);
  ASSERT_TRUE(Shown("panelseleckey"));
  rr::ui::Image* back = rr::GameObject::Find("btnusekey")->GetComponent<rr::ui::Image>();
  const rr::Vec4 faded = back->color();
  save().SetInt("key", 5);
  Frames(1);
  EXPECT_NE(back->color(), faded) << "bright once the keys are there";
}

// Escape as a phone's back key: each screen's way out, in the order a player meets them.
TEST_F(PanelsAndTouches, TheBackKeyClosesThePanelOnTop) {
  BuildToMenu();
  struct Case {
    const char* open;
    const char* panel;
  };
  for (const Case& c : {Case{"btnopenshopinthemain", "shoppanel"}, Case{"btnsetinginthemain", "showsetting"},
                        Case{"btnfreecoins", "panelEarmCoin"}, Case{"btnleaderboard", "PanelActip"},
                        Case{"btnbuyvan", "showbuyvaninthemain"}, Case{"btnMe", "MEnubuy"}}) {
    SCOPED_TRACE(c.open);
    TapOn(c.open);
    ASSERT_TRUE(Shown(c.panel));
    Back();
    Frames(3);
    EXPECT_FALSE(Shown(c.panel));
    EXPECT_TRUE(Shown("panelmain"));
  }
  // A dear purchase's question: the back key says no.
  save().SetInt("coin", 100000);
  TapOn("btnMe");
  TapOn("nvgau");
  Seconds(1);
  TapOn("btnbuyshop");
  ASSERT_TRUE(Shown("purchase_sheet"));
  Back();
  EXPECT_FALSE(Shown("purchase_sheet"));
  EXPECT_EQ(data().Getcoin(), 100000) << "nothing bought";
  EXPECT_TRUE(Shown("MEnubuy"));
  Back();
  ASSERT_TRUE(Shown("panelmain"));
  // On the menu it asks; STAY keeps the game, and the back key closes the question too.
  Back();
  ASSERT_TRUE(Active("panelquit"));
  ExpectEveryWidgetOnTop();
  TapOn("btnquitno");
  EXPECT_FALSE(Active("panelquit"));
  Back();
  ASSERT_TRUE(Active("panelquit"));
  Back();
  EXPECT_FALSE(Active("panelquit"));
}

TEST_F(PanelsAndTouches, TheBackKeyPausesARunAndResumesIt) {
  StartRun();
  Back();
  ASSERT_TRUE(Shown("panelpause"));
  Back();
  EXPECT_FALSE(Shown("panelpause"));
  EXPECT_TRUE(Shown("showtextwhait")) << "the countdown back into the run";
  Frames(4 * 60);
  EXPECT_FLOAT_EQ(rr::Time::timeScale(), pace_);
}

// At the start of a run the guard runs close behind: the camera behind him still sees the runner,
// whichever lane the runner takes.
TEST_F(PanelsAndTouches, TheGuardCloseBehindLeavesTheRunnerInView) {
  rr::Random::Seed(8);
  BuildToMenu();
  TapOn("btnplay");
  // From the first seconds, as he runs up during the camera's sweep, to each lane in turn.
  ClearWay(1.5);
  for (int lane : {0, -1, 0, 1}) {
    if (lane < 0) Swipe(rr::SwipeDir::Left);
    if (lane > 0 || (lane == 0 && Lane() < -1)) Swipe(rr::SwipeDir::Right);
    ClearWay(1.2);
    ASSERT_TRUE(Playermuving::isplay);
    ASSERT_LE(folow::distance, emty::kFarDistance - 1) << "the guard is close behind";
    const rr::Camera& lens = *rr::Camera::main();
    const rr::Vec3 g = emty::emtyplayer->transform().position();
    const rr::Vec3 left = lens.WorldToScreenPoint(g + rr::Vec3(-0.45f, 0, 0));
    const rr::Vec3 right = lens.WorldToScreenPoint(g + rr::Vec3(0.45f, 0, 0));
    const rr::Vec3 r = runner().transform().position();
    for (float up : {0.3f, 0.9f}) {
      const rr::Vec3 at = lens.WorldToScreenPoint(r + rr::Vec3(0, up, 0));
      EXPECT_TRUE(at.x < std::min(left.x, right.x) || at.x > std::max(left.x, right.x))
          << "runner at x " << r.x << " is behind the guard at x " << g.x << " (" << up << " up)";
    }
  }
}

}  // namespace
}  // namespace game::test
