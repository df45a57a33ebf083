// The chase and the camera as a player sees them, rendered offscreen in the whole game scene: a
// stumble against a train with the guard rushing in close behind, the catch at the next one, and a
// jetpack lift-off with the guard giving up. Each check is on pixels that matter: the figure is on screen (the
// frame changes where it stands when it is hidden). Set RR_SHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "chaser/ChaserScene.h"
#include "content/GameScene.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshBuilder.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Screenshot.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Window.h"
#include "platform/engine/ui/UiSystem.h"
#include "runner/SwipeControls.h"
#include "support/OffscreenView.h"

namespace game::test {
namespace {

using rr::test::Frame;
using rr::test::OffscreenView;

class ChaseShots : public ChaserScene {
 protected:
  void SetUp() override {
    ChaserScene::SetUp();
    std::string error;
    ASSERT_TRUE(view_.Open(kScreenW, kScreenH, error)) << "no offscreen rendering: " << error;
    save().SetInt("hd", 1);
    rr::Engine::BeginConstruction();
    content::BuildGameScene();
    rr::Engine::EndConstruction();
    runner_ = Playermuving::player;
    ASSERT_NE(runner_, nullptr);
    ASSERT_NE(emty::emtyplayer, nullptr);
  }

  // From launch through the loading bar, the play button and the intro to a run at full pace.
  void StartARun() {
    Seconds(16);
    std::string why;
    ASSERT_TRUE(rr::ui::UiSystem::PressByName("btnplay", &why)) << why;
    Seconds(0.3 + 0.5 + 0.05);
    while (!Perencamera::isfolowwenstartnew && rr::Time::time() < 40) Frames(1);
    ASSERT_TRUE(Perencamera::isfolowwenstartnew) << "the intro started the run";
    Frames(30);
    ASSERT_TRUE(Playermuving::isplay);
  }

  Frame Render() { return view_.Render(); }
  static void Keep(const Frame& f, const std::string& name) { OffscreenView::Keep(f, name); }
  static int Differing(const Frame& a, const Frame& b) { return OffscreenView::Differing(a, b); }

  // Keeps the frame and tells how many pixels `figure` covers in it.
  int Covered(rr::GameObject& figure, const std::string& name) {
    const Frame with = Render();
    Keep(with, name);
    figure.SetActive(false);
    const Frame without = Render();
    figure.SetActive(true);
    return Differing(with, without);
  }

  // A train along the right lane, for the runner to swipe into its side.
  void TrainOnTheRight() {
    rr::GameObject& train = rr::GameObject::Create("train");
    train.setTag("ship");
    train.transform().setPosition({2.5f, 1.6f, pos().z + 8});
    train.AddComponent<rr::BoxCollider>().setSize({2.3f, 3.2f, 16});
    rr::MeshBuilder body;
    body.Box({0, 0, 0}, {2.3f, 3.2f, 16}, rr::Material::ColorFromRgb(0xE76F51));
    body.Box({-1.16f, 0.5f, 0}, {0.02f, 0.9f, 14}, rr::Material::ColorFromRgb(0xA8DADC));  // windows
    train.AddComponent<rr::MeshRenderer>(rr::Mesh::Add(body.Build()), rr::Material{});
  }

  OffscreenView view_;
};

TEST_F(ChaseShots, AStumbleBringsTheGuardCloseBehind) {
  StartARun();
  // As after the start's close phase: the guard is far back and counted far.
  emty::die = 0;
  folow::distance = emty::kFarDistance;
  Frames(20);
  rr::GameObject& guardFigure = guardAnimator().gameObject();
  EXPECT_LT(Covered(guardFigure, "chase-0-far"), 400) << "far back, the guard is small or out of view";

  TrainOnTheRight();
  runner().StartRoutine(runner().Muvingleft());
  for (int i = 0; i < 30 && emty::die == 0; ++i) Frames(1);
  ASSERT_EQ(emty::die, 1) << "the stumble was counted";
  const char* names[] = {"chase-1-hit", "chase-2-rush", "chase-3-close"};
  const double gaps[] = {0.05, 0.3, 0.45};
  int covered = 0;
  for (int i = 0; i < 3; ++i) {
    Seconds(gaps[i]);
    covered = Covered(guardFigure, names[i]);
  }
  EXPECT_NEAR(folow::distance, 2, 1e-3);
  EXPECT_GT(covered, 6000) << "the guard fills the bottom of the view, close behind";
  EXPECT_GT(Covered(*runner().playermodol.get(), "chase-4-runner"), 1500) << "the runner still shows";
  EXPECT_TRUE(Playermuving::isplay);
}

TEST_F(ChaseShots, AStumbleWhileTheGuardIsCloseIsTheCatch) {
  StartARun();  // the start's close phase: he is counted close
  ASSERT_EQ(emty::die, 1);
  TrainOnTheRight();
  runner().StartRoutine(runner().Muvingleft());
  for (int i = 0; i < 30 && Playermuving::isplay; ++i) Frames(1);
  ASSERT_FALSE(Playermuving::isplay) << "caught";
  Seconds(0.6);
  rr::GameObject& guardFigure = guardAnimator().gameObject();
  EXPECT_GT(Covered(guardFigure, "catch-0-grab"), 3000) << "the guard stands at the runner's side";
  EXPECT_GT(Covered(*runner().playermodol.get(), "catch-1-runner"), 1500);
}

TEST_F(ChaseShots, AJetpackLiftOffLeavesTheGuardBehind) {
  StartARun();
  rr::GameObject& pickup = rr::GameObject::Create("bay");
  pickup.setTag("bay");
  pickup.transform().setPosition({0, 0.8f, pos().z + 3});
  auto& volume = pickup.AddComponent<rr::SphereCollider>();
  volume.setRadius(0.6f);
  volume.setIsTrigger(true);
  for (int i = 0; i < 30 && !Manageritem::baycoin; ++i) Frames(1);
  ASSERT_TRUE(Manageritem::baycoin) << "the jetpack was picked up";
  EXPECT_EQ(emty::die, 0) << "the guard gave up";
  const char* names[] = {"jetpack-0-pickup", "jetpack-1-lift", "jetpack-2-climb", "jetpack-3-cruise"};
  const double gaps[] = {0.02, 0.3, 0.7, 3.0};
  int covered = 0;
  for (int i = 0; i < 4; ++i) {
    Seconds(gaps[i]);
    covered = Covered(*runner().playermodol.get(), names[i]);
    EXPECT_GT(covered, 800) << names[i] << ": the runner stays in view";
  }
  EXPECT_GT(pos().y, 10) << "up at cruise height";
}

}  // namespace
}  // namespace game::test
