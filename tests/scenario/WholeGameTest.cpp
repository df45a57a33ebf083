// The whole game played only as a player plays it: taps where the buttons are drawn and swipes,
// from a fresh install (with coins saved up) through the tutorial, every shop, a mystery box, a run
// with both ways back from the pause, a revive paid in keys, the score panel, play again, home, the
// settings, free coins and the leaderboard. On every screen every button a tap can reach is its own
// top: nothing covers another; and every tap does what the button shows.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/PointerGestures.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Text.h"
#include "ui/FlowScene.h"

namespace game::test {
namespace {

constexpr int kSavedCoins = 300000;
constexpr double kReaction = 0.45;

class WholeGame : public FlowScene {
 protected:
  // A tap on a button that must be reachable, then the screen it leads to checked whole.
  void TapTo(const std::string& button, const std::string& panel) {
    ASSERT_EQ(TopOf(button), button) << "nothing covers " << button;
    TapOn(button);
    ASSERT_TRUE(Shown(panel) || Active(panel)) << button << " leads to " << panel;
    ExpectEveryWidgetOnTop();
  }
  void WaitFor(const std::string& panel, double seconds) {
    for (double t = 0; t < seconds && !Shown(panel); t += 1.0 / 60) Frames(1);
    ASSERT_TRUE(Shown(panel)) << panel;
  }
  // The tutorial's hints, followed as a player follows them: a swipe the way each arrow points.
  int FollowTheHints(double seconds) {
    int followed = 0;
    std::string last;
    for (double t = 0; t < seconds && Playermuving::isplay && Active("UIHowToPlay"); t += 1.0 / 60) {
      Frames(1);
      rr::GameObject* img = rr::GameObject::Find("img");
      if (!img) continue;
      const auto* arrow = img->GetComponent<rr::ui::Text>();
      if (arrow->color().a < 0.5f || arrow->text() == last) continue;
      last = arrow->text();
      const rr::SwipeDir dir = last == "\xE2\x86\x92"   ? rr::SwipeDir::Right
                               : last == "\xE2\x86\x90" ? rr::SwipeDir::Left
                               : last == "\xE2\x86\x91" ? rr::SwipeDir::Up
                                                        : rr::SwipeDir::Down;
      // A player's reaction: the swipe comes a moment after the arrow shows.
      GameSeconds(kReaction);
      rr::PointerGestures::QueueSwipe(dir);
      ++followed;
    }
    return followed;
  }
  // Until the run is over by the track or, past `seconds`, by the guard's grab.
  void RunUntilDeath(double seconds) {
    for (double t = 0; t < seconds && Playermuving::isplay; t += 1.0 / 60) Frames(1);
    if (Playermuving::isplay) Die();
    Frames(1);
    ASSERT_FALSE(Playermuving::isplay);
  }
  // The run's pace once it is past the start, where a pause is taken.
  void UntilFullPace() {
    for (int i = 0; i < 60 * 10 && Playermuving::isplay && Playermuving::speedmuving <= 10; ++i) Frames(1);
  }
  std::string Model() { return runner().playermodol ? runner().playermodol->name() : ""; }
};

TEST_F(WholeGame, PlayedByTapsAndSwipesFromAFreshInstall) {
  rr::SceneManager::Register(content::kGameSceneIndex, "game", content::BuildGameScene);
  save().SetInt("coin", kSavedCoins);
  save().SetInt("key", 1);
  Build();
  WaitFor("panelmain", 20);
  ExpectEveryWidgetOnTop();
  EXPECT_EQ(TextOf("ShowHighscor3D"), "0");

  // The upgrade shop: an upgrade, a hoverboard, a head start, a mystery box opened in front of it,
  // the free-coins tab and back.
  TapTo("btnopenshopinthemain", "shoppanel");
  EXPECT_EQ(TextOf("txtcoininshop"), std::to_string(kSavedCoins));
  TapTo("imgSuperMagnet", "imgSuperMagnet");
  Seconds(0.5);
  TapOn("imgSuperMagnet_buy");
  EXPECT_EQ(data().GetDataItemMagnet(), 1);
  int coins = data().Getcoin();
  EXPECT_LT(coins, kSavedCoins);
  Seconds(0.7);  // the balance counts down to what is left
  EXPECT_EQ(TextOf("txtcoininshop"), std::to_string(coins)) << "the balance follows the buy";
  TapOn("imgHoverboard");
  Seconds(0.5);
  TapOn("imgHoverboard_buy");
  EXPECT_EQ(data().getvan(), 1);
  EXPECT_EQ(TextOf("imgHoverboard_line"), "You have : 1");
  coins = data().Getcoin();
  TapTo("MysteryBox_buy", "panelbox");
  EXPECT_EQ(data().Getcoin(), coins - 500);
  TapOn("btnopenbox");
  GameSeconds(2.1);
  TapTo("btnclosebox", "shoppanel");
  EXPECT_FALSE(Shown("panelbox"));
  TapTo("btnshopfreecoins", "panelEarmCoin");
  TapTo("btncloseearm", "panel_main_shop");
  TapTo("btncloseshop", "panelmain");
  EXPECT_FALSE(Shown("shoppanel"));

  // The character and board shop: a character and a board bought; BACK to the menu.
  TapTo("btnMe", "MEnubuy");
  TapOn("nvgau");
  Seconds(1);
  EXPECT_EQ(TextOf("cost"), "66000");
  TapTo("btnbuyshop", "purchase_sheet");  // a dear one asks first
  EXPECT_EQ(data().Getnowcharacter(), "princess2") << "nothing bought before the yes";
  TapOn("btnpurchaseyes");
  EXPECT_EQ(data().Getnowcharacter(), "nvgau");
  EXPECT_EQ(TextOf("cost"), "SELECTED");
  TapTo("btnbuyboard", "MEnubuy");
  Seconds(1);
  TapOn("vantron");
  Seconds(1);
  TapTo("btnbuyshop", "purchase_sheet");
  TapOn("btnpurchaseyes");
  EXPECT_EQ(data().Getvanuser(), "vantron");
  TapTo("btngotothemain", "panelmain");
  EXPECT_FALSE(Shown("MEnubuy"));

  // The first run is the tutorial: the hints are followed, then the run goes on at full pace.
  TapOn("btnplay");
  GameSeconds(1);
  ASSERT_TRUE(Playermuving::isplay);
  EXPECT_EQ(Model(), "nvgau") << "the character bought is the one that runs";
  EXPECT_GE(FollowTheHints(40), 1);
  ASSERT_TRUE(Playermuving::isplay) << "the run is still on at the pause";
  UntilFullPace();
  ASSERT_TRUE(Playermuving::isplay);
  ExpectEveryWidgetOnTop();

  // Pause, the quick way back; pause again, the countdown back.
  TapTo("BtnPause", "panelpause");
  EXPECT_EQ(rr::Time::timeScale(), 0);
  TapTo("btnresumehere", "showtextwhait");
  Frames(3 * 60);
  EXPECT_GT(rr::Time::timeScale(), 0) << "the run goes on";
  TapTo("BtnPause", "panelpause");
  TapTo("btnresume", "showtextwhait");
  Frames(4 * 60);
  EXPECT_GT(rr::Time::timeScale(), 0) << "the run goes on after a quick resume and a resume";

  // A crash, the revive paid with the one key; a second crash with none left.
  RunUntilDeath(60);
  WaitFor("panelseleckey", 2);
  ExpectEveryWidgetOnTop();
  EXPECT_EQ(TextOf("yourkeyneed"), "1");
  TapOn("btnusekey");
  EXPECT_EQ(data().getkey(), 0);
  GameSeconds(0.6);
  ASSERT_TRUE(Playermuving::isplay) << "revived";
  RunUntilDeath(60);
  WaitFor("panelseleckey", 2);
  TapOn("btnusekey");
  EXPECT_TRUE(Active("notinapkey")) << "two keys asked, none held";
  ExpectEveryWidgetOnTop();

  // A fresh install's first score is a best: its view, then the score panel.
  WaitFor("newcoinmaxmung", 5);
  const int best = data().getmuving();
  EXPECT_GT(best, 0);
  GameSeconds(1.1);
  TapTo("btntapcontinue", "panellost");
  GameSeconds(2.5);
  ExpectEveryWidgetOnTop();
  EXPECT_EQ(TextOf("yourcoinmuvingnow"), std::to_string(best));

  // Play again: a run in the same scene, counting from 0, on the board bought.
  const uint64_t loads = rr::SceneManager::loadsDone();
  GameSeconds(1);
  TapOn("Playagainshowhide");
  EXPECT_FALSE(Shown("panellost"));
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    ASSERT_GE(UImanager::coinmuving, 0);
  }
  GameSeconds(3);
  ASSERT_TRUE(Playermuving::isplay);
  EXPECT_EQ(Model(), "nvgau");
  RunUntilDeath(60);
  WaitFor("panelseleckey", 2);
  for (int i = 0; i < 60 * 12 && !Shown("panellost"); ++i) {
    Frames(1);
    if (Shown("newcoinmaxmung") && TopOf("btntapcontinue") == "btntapcontinue" && Shown("newcoinmaxmung")) {
      GameSeconds(1.1);
      TapOn("btntapcontinue");
    }
  }
  ASSERT_TRUE(Shown("panellost"));
  EXPECT_EQ(rr::SceneManager::loadsDone(), loads) << "play again stays in the scene";

  // Home: the scene is built afresh and the menu shows the best.
  const int finalBest = data().getmuving();
  TapOn("btnhome");
  EXPECT_EQ(rr::SceneManager::loadsDone(), loads + 1);
  WaitFor("panelmain", 20);
  ExpectEveryWidgetOnTop();
  EXPECT_EQ(TextOf("ShowHighscor3D"), std::to_string(finalBest));

  // The settings: the sound switched off and on again; free coins; the leaderboard.
  TapTo("btnsetinginthemain", "showsetting");
  const int sound = save().GetInt("setting");
  TapOn("btnsound");
  EXPECT_NE(save().GetInt("setting"), sound);
  TapOn("btnsound");
  EXPECT_EQ(save().GetInt("setting"), sound);
  TapTo("btnclosesetting", "panelmain");
  EXPECT_FALSE(Shown("showsetting"));
  TapTo("btnfreecoins", "panelEarmCoin");
  TapTo("btncloseearm", "panelmain");
  EXPECT_FALSE(Shown("panelEarmCoin"));
  TapTo("btnleaderboard", "PanelActip");
  TapTo("btnclosesocial", "panelmain");
  EXPECT_FALSE(Shown("PanelActip"));
}

}  // namespace
}  // namespace game::test
