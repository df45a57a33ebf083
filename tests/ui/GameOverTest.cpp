// The game over: banking the run, the revive offer with its rising key price, the countdown running
// out, the guard letting go after a revive, the score panel's count-up, the new-best view and
// playing again from it.
#include <string>
#include <vector>

#include "chaser/IkEmty.h"
#include "chaser/emty.h"
#include "chaser/folow.h"
#include "content/Thumbnails.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "ui/FlowScene.h"
#include "ui/NewHighscore.h"

namespace game::test {
namespace {

class GameOver : public FlowScene {
 protected:
  // On the menu with this save, then into a live run.
  void StartRun() {
    // A best out of reach, so that the run ends on the score panel unless a test sets a best.
    if (!save().HasKey("coinmuving")) save().SetInt("coinmuving", 1000000);
    BuildToMenu();
    Press("btnplay");
    Seconds(1);
    ASSERT_TRUE(Playermuving::isplay);
    // Standing still in its lane, the runner meets nothing but the deaths the test deals.
    Playermuving::speedmuving = 0;
  }
  // Past the 0.25 s before the offer opens.
  void DieAndWaitForOffer() {
    Die();
    GameSeconds(0.3);
    ASSERT_TRUE(Shown("panelseleckey"));
  }
  // The 100 steps of the bar, one a frame, and the second after them.
  void LetTheOfferRunOut() { Frames(101); }
};

TEST_F(GameOver, ReviveCostsOneTwoEightSixteenKeysAndATimeOutResetsThePrice) {
  save().SetInt("key", 40);
  StartRun();
  int keys = 40;
  for (int price : {1, 2, 8, 16}) {
    SCOPED_TRACE(price);
    DieAndWaitForOffer();
    EXPECT_EQ(TextOf("yourkeyneed"), std::to_string(price));
    EXPECT_EQ(TextOf("yourkey"), std::to_string(keys));
    Press("btnusekey");
    Frames(2);
    keys -= price;
    EXPECT_EQ(data().getkey(), keys);
    EXPECT_FALSE(Shown("panelseleckey"));
    Seconds(1.5);  // the hand-over and the track's push-back give the run back
    ASSERT_TRUE(Playermuving::isplay);
  }
  // Four revives cost 27 keys; the fifth death asks 32, more than the 13 left: the offer runs out.
  DieAndWaitForOffer();
  EXPECT_EQ(TextOf("yourkeyneed"), "32");
  LetTheOfferRunOut();
  EXPECT_EQ(ui().needkey, 0);
  EXPECT_EQ(ui().checkthedie, 0);
  EXPECT_EQ(UImanager::coinforuplv, 5000);
  EXPECT_EQ(data().getkey(), 13);
  // The next run's first death asks one key again.
  Seconds(2.5);
  Press("Playagainshowhide");
  Seconds(1.5);
  ASSERT_TRUE(Playermuving::isplay);
  DieAndWaitForOffer();
  EXPECT_EQ(TextOf("yourkeyneed"), "1");
}

TEST_F(GameOver, TooFewKeysShowTheNoticeAndTheBarRunsOnToTheScorePanel) {
  StartRun();
  DieAndWaitForOffer();
  EXPECT_EQ(TextOf("yourkeyneed"), "1");
  const float before = ui().timerforkey->value();
  Press("btnusekey");
  Frames(3);
  EXPECT_TRUE(Active("notinapkey"));
  EXPECT_FALSE(UImanager::selectkey);
  EXPECT_LT(ui().timerforkey->value(), before);
  EXPECT_EQ(data().getkey(), 0);
  LetTheOfferRunOut();
  EXPECT_TRUE(Shown("panellost"));
  EXPECT_FALSE(Shown("panelseleckey"));
  EXPECT_FALSE(Playermuving::isplay);
  // The notice goes once the panel is through.
  Seconds(2.2);
  EXPECT_FALSE(Active("notinapkey"));
  EXPECT_TRUE(Active("Playagainshowhide"));
}

// The score panel pictures the character the run was played with, as the player has it selected.
TEST_F(GameOver, TheScorePanelShowsThePictureOfTheSelectedCharacter) {
  save().SetString("nowcharacter", "nvgau");
  StartRun();
  DieAndWaitForOffer();
  LetTheOfferRunOut();
  ASSERT_TRUE(Shown("panellost"));
  rr::GameObject* view = rr::GameObject::Find("showPlayeronlost");
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->activeInHierarchy());
  std::vector<const rr::ui::Image*> pictures;
  for (rr::GameObject* o : rr::GameObject::All())
    if (o->activeInHierarchy() && o->parent() && o->parent()->parent() == view)
      if (const auto* image = o->GetComponent<rr::ui::Image>()) pictures.push_back(image);
  ASSERT_EQ(pictures.size(), 1u) << "one character stands on the panel";
  const int shown = pictures.front()->texture();
  EXPECT_EQ(shown, content::Thumbnails::Of(data().Getnowcharacter()));
  EXPECT_NE(shown, content::Thumbnails::Of("princess2")) << "not the starter's picture";
}

TEST_F(GameOver, FirstGameOverMarksTheTutorialDone) {
  StartRun();
  ASSERT_FALSE(save().HasKey("hd"));
  ASSERT_TRUE(Makesupway::isnewgame);
  Die();
  EXPECT_EQ(save().GetInt("hd"), 1);
  EXPECT_FALSE(Makesupway::isnewgame);
}

// A revived run reaches the game over again with all its coins: only those gathered since the
// last game over may be added to the balance.
TEST_F(GameOver, EachCoinOfARevivedRunIsBankedOnce) {
  save().SetInt("coin", 100);
  save().SetInt("key", 1);
  StartRun();
  UImanager::coin = 30;
  DieAndWaitForOffer();
  EXPECT_EQ(data().Getcoin(), 130);
  ui().Lost();  // a second game over while the offer is up banks nothing new
  EXPECT_EQ(data().Getcoin(), 130);
  Press("btnusekey");
  Seconds(1.5);
  ASSERT_TRUE(Playermuving::isplay);
  UImanager::coin = 50;
  DieAndWaitForOffer();
  EXPECT_EQ(data().Getcoin(), 150);
  LetTheOfferRunOut();
  GameSeconds(2.4);
  EXPECT_EQ(TextOf("yourcoinnow"), "50");
  EXPECT_EQ(TextOf("yourcoin"), "150");
  // A fresh run starts its own count.
  Press("Playagainshowhide");
  Seconds(1.5);
  UImanager::coin = 7;
  Die();
  EXPECT_EQ(data().Getcoin(), 157);
}

// The tutorial mark, the best score and the coins of a game over reach the save in one commit, as
// do a revive's keys and a box's prize: a crash in between never keeps half of them.
TEST_F(GameOver, BankingPayingAndPrizesEachCommitOnce) {
  save().SetInt("coinmuving", 10);
  save().SetInt("key", 3);
  StartRun();
  FreezeRunnerLive();
  UImanager::coinmuving = 400;
  UImanager::coin = 25;
  const uint64_t before = store_->commits();
  Die();
  EXPECT_EQ(store_->commits(), before + 1);
  EXPECT_EQ(store_->pendingWrites(), 0u);
  EXPECT_EQ(save().GetInt("hd"), 1);
  EXPECT_EQ(data().getmuving(), 400);
  EXPECT_EQ(data().Getcoin(), 25);
  GameSeconds(0.3);
  const uint64_t beforeRevive = store_->commits();
  Press("btnusekey");
  Frames(2);
  EXPECT_EQ(store_->commits(), beforeRevive + 1);
  EXPECT_EQ(data().getkey(), 2);
  const uint64_t beforePrize = store_->commits();
  ui().randumiteminthebox();
  EXPECT_EQ(store_->commits(), beforePrize + 1);
}

TEST_F(GameOver, BestScoreIsKeptAndANewBestOpensTheViewWithTheSelectedCharacter) {
  struct Case {
    int score;
    bool newBest;
  };
  for (const Case& c : {Case{900, false}, Case{1001, true}}) {
    SCOPED_TRACE(c.score);
    SetUp();
    save().SetInt("coinmuving", 1000);
    save().SetInt("key", 5);
    StartRun();
    FreezeRunnerLive();
    UImanager::coinmuving = c.score;
    Die();
    EXPECT_EQ(data().getmuving(), c.newBest ? 1001 : 1000);
    EXPECT_EQ(TextOf("showhighscoreinpanellost"), c.newBest ? "1001" : "1000");
    Seconds(0.3);
    LetTheOfferRunOut();
    EXPECT_EQ(Shown("newcoinmaxmung"), c.newBest);
    EXPECT_EQ(Shown("panellost"), !c.newBest);
    if (c.newBest) {
      EXPECT_EQ(TextOf("newsoccoretxt"), "1001");
      EXPECT_FALSE(Shown("panelcoin"));
      const std::string selected = data().Getnowcharacter();
      int shown = 0;
      for (const auto& figure : ui().showlisChaRacTer) {
        ASSERT_TRUE(figure);
        if (figure->activeSelf()) {
          ++shown;
          EXPECT_EQ(figure->name(), selected);
        }
      }
      EXPECT_EQ(shown, 1);
      // A tap goes on to the score panel, counting up the run.
      Seconds(1.2);
      Press("btntapcontinue");
      Frames(1);
      EXPECT_FALSE(Shown("newcoinmaxmung"));
      EXPECT_TRUE(Shown("panellost"));
      Seconds(2.5);
      EXPECT_EQ(TextOf("yourcoinmuvingnow"), "1001");
      EXPECT_EQ(TextOf("yourcoinmuving"), "1001");
      EXPECT_EQ(TextOf("yourkeytxt"), "5");
    }
    TearDown();
  }
}

// A run with coins ends on a new best; the player taps through the new-best view and PLAY AGAIN,
// where the buttons are drawn. The new run's HUD starts from no coins and the score from its start.
TEST_F(GameOver, PlayAgainFromTheNewBestViewStartsTheHudWithNoCoins) {
  save().SetInt("coinmuving", 10);
  StartRun();
  FreezeRunnerLive();
  UImanager::coin = 3456;
  UImanager::coinmuving = 98765;
  Frames(1);
  ASSERT_EQ(std::stoi(TextOf("coinmain")), 3456) << "the HUD shows the run's coins";
  Die();
  Seconds(0.3);
  LetTheOfferRunOut();
  ASSERT_TRUE(Shown("newcoinmaxmung"));
  GameSeconds(1.2);
  TapOn("btntapcontinue");
  ASSERT_TRUE(Shown("panellost"));
  GameSeconds(2.5);
  TapOn("Playagainshowhide");
  EXPECT_FALSE(Shown("panellost"));
  EXPECT_FALSE(Shown("newcoinmaxmung"));
  ASSERT_TRUE(Shown("panelcoin"));
  EXPECT_EQ(std::stoi(TextOf("coinmain")), 0);
  EXPECT_LT(std::stoi(TextOf("cointxt")), 100) << "the score counts from the new run's start";
  GameSeconds(1);
  ASSERT_TRUE(Playermuving::isplay);
  EXPECT_EQ(std::stoi(TextOf("coinmain")), UImanager::coin) << "and counts this run's coins alone";
  EXPECT_LT(UImanager::coin, 50);
}

// The guard's second count is the catch: he holds the runner at half a unit with one hand. A revive
// paid with a key, tapped where the button is drawn, makes him let go: as the run goes on he is back
// at his distance at rest with both hands' reach weights at 0 (the chase then starts afresh).
TEST_F(GameOver, AfterAPaidReviveTheGuardLetsGo) {
  save().SetInt("key", 1);
  StartRun();
  ASSERT_NE(emty::emtyplayer, nullptr);
  emty& guard = *emty::emtyplayer;
  emty::die = 1;
  guard.startatact();
  GameSeconds(0.3);
  ASSERT_TRUE(Shown("panelseleckey"));
  ASSERT_FLOAT_EQ(folow::distance, emty::kGrabDistance) << "he holds the runner";
  ASSERT_FLOAT_EQ(IkEmty::iklegth + IkEmty::iklegth1, 1) << "with one hand";
  TapOn("btnusekey");
  GameSeconds(0.6);
  ASSERT_TRUE(Playermuving::isplay);
  EXPECT_EQ(data().getkey(), 0) << "the revive was paid";
  EXPECT_FLOAT_EQ(folow::distance, emty::kFarDistance);
  EXPECT_FLOAT_EQ(IkEmty::iklegth, 0);
  EXPECT_FLOAT_EQ(IkEmty::iklegth1, 0);
  EXPECT_FALSE(guard.amin->GetBool("cut"));
}

TEST_F(GameOver, CountUpOfFiftySevenStepsByTwoAndLandsExactly) {
  BuildToMenu();
  ui().StartRoutine(ui().delayforcoinmuving(57, 3));
  std::vector<std::string> seen, seenCoins;
  for (int step = 0; step < 20; ++step) {
    const std::string before = TextOf("yourcoinmuvingnow");
    for (int f = 0; f < 60 && TextOf("yourcoinmuvingnow") == before; ++f) Frames(1);
    seen.push_back(TextOf("yourcoinmuvingnow"));
    seenCoins.push_back(TextOf("yourcoinnow"));
  }
  std::vector<std::string> expected;
  for (int k = 1; k <= 19; ++k) expected.push_back(std::to_string(2 * k));
  expected.push_back("57");
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(seenCoins.front(), "0");
  EXPECT_EQ(seenCoins.back(), "3");
}

TEST_F(GameOver, NewBestFigureGlidesToWithinAUnitOfItsMarkAndStepsBack) {
  BuildToMenu();
  NewHighscore* figure = NewHighscore::newhigh;
  ASSERT_EQ(figure, nullptr);  // it wakes when the view first opens
  ui().opennewHideSocore->SetActive(true);
  Frames(1);
  figure = NewHighscore::newhigh;
  ASSERT_NE(figure, nullptr);
  Seconds(3);
  const float rest = glm::distance(figure->transform().position(), figure->getnewPosition->transform().position());
  EXPECT_LE(rest, 1.0f);
  EXPECT_GT(rest, 0.95f);
  figure->backtotranform();
  const float back = glm::distance(figure->transform().position(), figure->getnewPosition->transform().position());
  EXPECT_NEAR(back, rest + 0.6f, 1e-3);
}

}  // namespace
}  // namespace game::test
