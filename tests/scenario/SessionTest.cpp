// One session the way a player has it: launch, the loading bar, the menu, a run that crashes, a
// revive paid with a key, a second crash with no keys left, the offer running out, the new-best view
// and the score panel, play again, another crash and home to a fresh menu that remembers the best.
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/SceneManager.h"
#include "track/goodCPU.h"
#include "ui/FlowScene.h"

namespace game::test {
namespace {

class Session : public FlowScene {
 protected:
  // Until the run is over, by the track (the tutorial stretch ends an undodged run within seconds)
  // or, past `seconds`, by the guard's grab.
  void RunUntilDeath(double seconds) {
    for (double t = 0; t < seconds && Playermuving::isplay; t += 1.0 / 60) Frames(1);
    if (Playermuving::isplay) Die();
    Frames(1);
    ASSERT_FALSE(Playermuving::isplay);
  }
  void WaitFor(const char* panel, double seconds) {
    for (double t = 0; t < seconds && !Shown(panel); t += 1.0 / 60) Frames(1);
    ASSERT_TRUE(Shown(panel)) << panel;
  }
};

TEST_F(Session, LaunchPlayDieReviveDieTimeOutScorePlayAgainHome) {
  rr::SceneManager::Register(content::kGameSceneIndex, "game", content::BuildGameScene);
  save().SetInt("key", 1);
  Build();
  EXPECT_TRUE(Shown("paneloading"));
  Seconds(15.2);
  ASSERT_TRUE(Shown("panelmain"));
  EXPECT_EQ(TextOf("ShowHighscor3D"), "0");
  EXPECT_EQ(TextOf("showkey"), "1");

  Press("btnplay");
  Seconds(1);
  ASSERT_TRUE(Playermuving::isplay);
  EXPECT_TRUE(Shown("panelcoin"));
  RunUntilDeath(20);
  EXPECT_TRUE(save().HasKey("hd"));
  const float fellAtX = runner().transform().position().x;

  // The first revive costs the one key.
  WaitFor("panelseleckey", 1);
  EXPECT_EQ(TextOf("yourkeyneed"), "1");
  Press("btnusekey");
  Frames(1);
  EXPECT_EQ(data().getkey(), 0);
  GameSeconds(0.6);
  ASSERT_TRUE(Playermuving::isplay);
  EXPECT_NEAR(runner().transform().position().x, fellAtX, 0.3f);
  const int scoreBefore = UImanager::coinmuving;
  GameSeconds(1);
  EXPECT_GT(UImanager::coinmuving, scoreBefore) << "the run goes on";

  // The second asks two and none are left: the offer runs out.
  RunUntilDeath(30);
  WaitFor("panelseleckey", 1);
  EXPECT_EQ(TextOf("yourkeyneed"), "2");
  Press("btnusekey");
  Frames(2);
  EXPECT_TRUE(Active("notinapkey"));
  const int best = data().getmuving();
  EXPECT_GT(best, 0);
  WaitFor("newcoinmaxmung", 3);  // a fresh install's first score is a new best
  EXPECT_EQ(TextOf("newsoccoretxt"), std::to_string(best));
  GameSeconds(1.1);
  Press("btntapcontinue");
  WaitFor("panellost", 1);
  GameSeconds(2.4);
  EXPECT_EQ(TextOf("yourcoinmuvingnow"), std::to_string(best));
  EXPECT_EQ(TextOf("yourcoin"), std::to_string(data().Getcoin()));

  // Play again in the same scene: the price is back to one key.
  const uint64_t loads = rr::SceneManager::loadsDone();
  GameSeconds(1);
  Press("Playagainshowhide");
  Frames(1);
  EXPECT_FALSE(Shown("panellost"));
  // The new run counts from 0 (the rig's ramp first steps the runner back a little, which is no
  // distance run).
  EXPECT_EQ(UImanager::coinmuving, 0);
  GameSeconds(3);
  ASSERT_TRUE(Playermuving::isplay);
  // The world is in view again and the coins ahead wake.
  EXPECT_GE(rr::Camera::main()->farClipPlane, 100);
  ASSERT_NE(goodCPU::intance, nullptr);
  EXPECT_TRUE(goodCPU::intance->GetComponent<rr::Collider>()->enabled());
  RunUntilDeath(30);
  WaitFor("panelseleckey", 1);
  EXPECT_EQ(TextOf("yourkeyneed"), "1");
  Frames(101);
  GameSeconds(3);
  ASSERT_TRUE(Shown("panellost") || Shown("newcoinmaxmung"));
  if (Shown("newcoinmaxmung")) {
    Press("btntapcontinue");
    GameSeconds(2.5);
  }
  EXPECT_EQ(rr::SceneManager::loadsDone(), loads) << "play again stays in the scene";

  // Home: the scene is built afresh, the loading bar runs again, and the menu shows the best.
  const int finalBest = data().getmuving();
  Press("btnhome");
  Frames(2);
  EXPECT_EQ(rr::SceneManager::loadsDone(), loads + 1);
  EXPECT_TRUE(Shown("paneloading"));
  Seconds(15.2);
  ASSERT_TRUE(Shown("panelmain"));
  EXPECT_EQ(TextOf("ShowHighscor3D"), std::to_string(finalBest));
}

}  // namespace
}  // namespace game::test
