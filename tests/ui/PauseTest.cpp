// The pause panel of a run: when a pause is refused, the two ways back, the adverts they lead to,
// the countdown that gives the game its time back, the settings opened from the pause, and the
// leading zeros on the HUD.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/KeyGestures.h"
#include "platform/engine/Time.h"
#include "platform/social/FakeSocialSdk.h"
#include "ui/DefaultButton.h"
#include "ui/Delaystart.h"
#include "platform/engine/CapsuleCollider.h"
#include "platform/engine/Rigidbody.h"
#include "ui/FlowScene.h"
#include "ui/autoscale.h"
#include "ui/inthepanelpause.h"

namespace game::test {
namespace {

// Drives the pause panel through a run already started from the menu, mostly by pressing the
// buttons by name and reading back panels, HUD texts, the time scale and the events a fake social
// SDK records. The tests share static game state, such as the runner's speed, the time scale and
// the countdown figure, so setup order matters. Most tests first bring the run to full pace,
// because a pause at the starting speed is refused. Countdowns are then stepped by frames, since
// game time stands still while paused.
class Pause : public FlowScene {
 protected:
  void SetUp() override {
    FlowScene::SetUp();
    Delaystart::delaysecons = 3;  // no countdown left over from an earlier scene
    // Installed before the menu is built, so that the menu's own advert request already goes to
    // the fake. The saved "hd" of 1 keeps the how-to-play screen out of the run.
    rr::SocialSdk::SetCurrent(&social_);
    save().SetInt("hd", 1);
    BuildToMenu();
    Press("btnplay");
    // Play takes about 0.8 s to set the run going, so one second is enough for it to be live.
    Seconds(1);
  }
  void TearDown() override {
    FlowScene::TearDown();
    // The SDK holds a bare pointer to a member of this fixture, so it is cleared before that
    // member is destroyed, and only after the scene is gone.
    rr::SocialSdk::SetCurrent(nullptr);
  }
  // Held where it stands and out of harm's way: a train coming down the lane would still end the run.
  void HoldRunner() {
    FreezeRunnerLive();
    runner().rb->setIsKinematic(true);
    runner().rb->setVelocity({0, 0, 0});
    if (auto* body = runner().GetComponent<rr::CapsuleCollider>()) body->setEnabled(false);
  }
  // The run at full pace a while after the start, held where it stands.
  void AtFullPace(float timeScale) {
    HoldRunner();
    GameSeconds(8);
    // Speed and time scale are set last, after the eight seconds have run, so the pause finds
    // exactly these values.
    Playermuving::speedmuving = 15;
    rr::Time::setTimeScale(timeScale);
  }
  int Asked(const std::string& event) const {
    return static_cast<int>(std::count(social_.events.begin(), social_.events.end(), event));
  }
  // The countdown runs on real time: frames pass while the game stands still.
  void RealSeconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

  rr::FakeSocialSdk social_;
};

TEST_F(Pause, APauseRightAfterTheStartIsIgnored) {
  // Speed 5 is the starting pace, at which the pause button has no effect; AtFullPace sets 15.
  ASSERT_EQ(Playermuving::speedmuving, 5);
  const float scale = rr::Time::timeScale();
  Press("BtnPause");
  Frames(1);
  EXPECT_FALSE(Shown("panelpause"));
  EXPECT_EQ(rr::Time::timeScale(), scale);
  EXPECT_EQ(Asked("SA On PauseBtn"), 0);
}

TEST_F(Pause, EscapePausesAndEnterResumesAsThePlayersButtonsDo) {
  DefaultButton::BindKeys();
  AtFullPace(0.95f);
  EXPECT_FALSE(DefaultButton::PressShown()) << "a run going on has no button to take it further";
  EXPECT_TRUE(rr::KeyGestures::OnKeyDown(rr::GameKey::Escape));
  Frames(1);
  ASSERT_TRUE(Shown("panelpause"));
  EXPECT_TRUE(rr::KeyGestures::OnKeyDown(rr::GameKey::Enter));
  Frames(2);
  EXPECT_FALSE(Shown("panelpause"));
  EXPECT_TRUE(Shown("showtextwhait")) << "the countdown back into the run";
  // The pressers are set through static calls and would outlive this test, so both are cleared.
  rr::KeyGestures::SetButtonPresser(nullptr);
  rr::KeyGestures::SetFocusPresser(nullptr);
}

TEST_F(Pause, TheCountdownGivesBackTheTimeScaleOfThePause) {
  AtFullPace(0.95f);
  Press("BtnPause");
  Frames(1);
  ASSERT_TRUE(Shown("panelpause"));
  EXPECT_FALSE(Active("panelshowitem"));
  EXPECT_EQ(rr::Time::timeScale(), 0);
  EXPECT_FLOAT_EQ(inthepanelpause::datatime, 0.95f);

  Press("btnresume");
  Frames(2);
  EXPECT_FALSE(Shown("panelpause"));
  EXPECT_TRUE(Shown("showtextwhait"));
  EXPECT_TRUE(Active("panelshowitem"));
  EXPECT_EQ(TextOf("delaysecon"), "3");
  RealSeconds(1);
  EXPECT_EQ(TextOf("delaysecon"), "2");
  EXPECT_EQ(rr::Time::timeScale(), 0) << "the game stands still through the countdown";
  RealSeconds(1);
  EXPECT_EQ(TextOf("delaysecon"), "1");
  // The extra tenth, six frames, carries the wait past the last tick instead of ending right on
  // it.
  RealSeconds(1.1);
  EXPECT_FLOAT_EQ(rr::Time::timeScale(), 0.95f) << "not 1, not the start's 0.8";
  EXPECT_FALSE(Shown("showtextwhait"));
  EXPECT_EQ(Delaystart::delaysecons, 3);
}

TEST_F(Pause, APauseDuringTheCountdownIsIgnored) {
  AtFullPace(0.9f);
  Press("BtnPause");
  Press("btnresume");
  RealSeconds(1.2);
  // A figure other than 3 proves the countdown is under way, as it returns to 3 when finished.
  ASSERT_NE(Delaystart::delaysecons, 3);
  // Called directly, so the refusal must come from the method and not from a button out of reach.
  inthepanelpause::pauses->pause();
  EXPECT_FALSE(Shown("panelpause"));
  RealSeconds(3);
  EXPECT_FLOAT_EQ(rr::Time::timeScale(), 0.9f);
}

TEST_F(Pause, AnAdvertFollowsTheNextPauseAfterTheCountdownButNotAfterTheQuickWayBack) {
  AtFullPace(1);
  const int shown = Asked("displayad");  // the menu's own advert came before
  Press("BtnPause");
  EXPECT_EQ(Asked("SA On PauseBtn"), 1);
  EXPECT_EQ(Asked("displayad"), shown + 1);
  Press("btnresume");
  RealSeconds(3.5);
  ASSERT_EQ(rr::Time::timeScale(), 1);

  Press("BtnPause");
  EXPECT_EQ(Asked("SA On PauseBtn"), 2) << "after the countdown";
  Press("btnresumehere");
  Frames(1);
  EXPECT_FALSE(Shown("panelpause"));
  EXPECT_TRUE(Shown("showtextwhait"));
  EXPECT_EQ(TextOf("delaysecon"), "3");
  // This countdown is quicker: 33 frames bring it to 2 and it is gone within 1.75 s, where the
  // other needs about three.
  RealSeconds(0.55);
  EXPECT_EQ(TextOf("delaysecon"), "2");
  EXPECT_EQ(Playermuving::speedmuving, 0) << "the runner is held in place";
  RealSeconds(1.2);
  EXPECT_FALSE(Shown("showtextwhait"));
  EXPECT_EQ(rr::Time::timeScale(), 1) << "the quick way back goes on at the pause's pace";
  EXPECT_EQ(Playermuving::speedmuving, 15);
  EXPECT_TRUE(Active("panelshowitem"));

  Press("BtnPause");
  EXPECT_TRUE(Shown("panelpause"));
  EXPECT_EQ(Asked("SA On PauseBtn"), 2) << "the quick way back leaves the next pause without an advert";
}

TEST_F(Pause, BothCountdownsShowThreeTwoOneAndThenTheRun) {
  AtFullPace(1);
  for (const char* way : {"btnresume", "btnresumehere"}) {
    SCOPED_TRACE(way);
    Press("BtnPause");
    Press(way);
    std::vector<std::string> seen;
    // The first two frames run regardless, giving the countdown time to appear; 300 frames cap the
    // wait. It must finish before the second way is tried, since a pause during it is ignored.
    for (int frame = 0; frame < 5 * 60 && (frame < 2 || Shown("showtextwhait")); ++frame) {
      Frames(1);
      const std::string figure = TextOf("delaysecon");
      if (Shown("showtextwhait") && (seen.empty() || seen.back() != figure)) seen.push_back(figure);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(rr::Time::timeScale(), 1) << "the run goes on";
  }
}

TEST_F(Pause, TheSettingsOpenOverThePauseAndCloseBackToIt) {
  AtFullPace(1);
  Press("BtnPause");
  Press("btnpausesetting");
  Frames(1);
  EXPECT_TRUE(Shown("showsetting"));
  EXPECT_FALSE(Shown("panelmain")) << "the menu, with its stale best, stays away";
  EXPECT_TRUE(inthepanelpause::ispause);
  ExpectEveryWidgetOnTop();
  Press("btnclosesetting");
  Frames(1);
  EXPECT_FALSE(Shown("showsetting"));
  EXPECT_FALSE(Shown("panelmain"));
  // The flag falls while the game is still paused: it follows the settings opened from the pause,
  // not the pause itself.
  EXPECT_FALSE(inthepanelpause::ispause);
  EXPECT_TRUE(Shown("panelpause"));
  EXPECT_EQ(rr::Time::timeScale(), 0) << "still paused";
}

TEST_F(Pause, TheHudNumbersGetTheirLeadingZerosOnceAndKeepThem) {
  HoldRunner();
  struct Case {
    int score, coins;
    const char *scoreText, *coinText;
  };
  // The prefix depends on the number of digits: 4321 has four, gets "00" and becomes "004321",
  // while 42 coins get "00" and become "0042".
  for (const Case& c : {Case{7, 42, "00007", "0042"}, Case{123456, 5, "123456", "0005"}, Case{4321, 12345, "004321", "12345"},
                        Case{0, 0, "00000", "0000"}}) {
    UImanager::coinmuving = c.score;
    UImanager::coin = c.coins;
    Frames(3);
    EXPECT_EQ(TextOf("cointxt"), c.scoreText) << c.score;
    EXPECT_EQ(TextOf("coinmain"), c.coinText) << c.coins;
  }
  Playermuving::isplay = false;
  UImanager::coinmuving = 9;
  ASSERT_NE(autoscale::atsc, nullptr);
  // With the run stopped, the text stays as the last case left it: the 9 isn't picked up, and
  // "00000" gains no further zero, though its length of five would call for one.
  autoscale::atsc->toscale();
  EXPECT_EQ(TextOf("cointxt"), "00000") << "a pause pads what the HUD shows";
}

TEST_F(Pause, ThePrefixTables) {
  // Indexed by digit count. The width isn't constant: one digit of distance fills five places and
  // two fill six; three digits of coins fill four and four fill five.
  const char* distance[] = {"0000", "0000", "0000", "000", "00", "0", "", ""};
  const char* coins[] = {"000", "000", "00", "0", "0", "", "", ""};
  for (size_t length = 0; length < 8; ++length) {
    EXPECT_EQ(autoscale::DistancePrefix(length), distance[length]) << length;
    EXPECT_EQ(autoscale::CoinPrefix(length), coins[length]) << length;
  }
}

TEST_F(Pause, ThePanelsAdvertButtonAlwaysAsks) {
  AtFullPace(1);
  const int shown = Asked("displayad");
  Press("BtnPause");
  inthepanelpause::pauses->AdsShw();
  inthepanelpause::pauses->AdsShw();
  // One request comes from the pause itself and one from each direct call, even with the panel
  // already open.
  EXPECT_EQ(Asked("SA On PauseBtn"), 3);
  EXPECT_EQ(Asked("displayad"), shown + 3);
}

}  // namespace
}  // namespace game::test
