// The runner as a player sees it, rendered offscreen: the menu pose, mid-jump, mid-roll and
// mid-lane-change from behind, and all 27 characters side by side. Each check is on pixels that
// matter: the figure is on screen (the frame changes where it stands when it is hidden), and every
// character of the line-up covers its own cell. Set RR_SHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Screenshot.h"
#include "platform/engine/Window.h"
#include "runner/RunnerScene.h"
#include "runner/SwipeControls.h"
#include "support/FixedLoadingPace.h"
#include "support/OffscreenView.h"

namespace game::test {
namespace {

using rr::test::Frame;
using rr::test::OffscreenView;

class RunnerShots : public RunnerScene {
 protected:
  void SetUp() override {
    RunnerScene::SetUp();
    std::string error;
    ASSERT_TRUE(OpenView(kScreenW, kScreenH, error)) << "no offscreen rendering here: " << error;
    // A returning player: the open track lies ahead, not the tutorial stretch with its train.
    save().SetInt("hd", 1);
    rr::Engine::BeginConstruction();
    content::BuildGameScene();
    rr::Engine::EndConstruction();
    runner_ = Playermuving::player;
    runnerObject_ = &runner_->gameObject();
    camera_ = rr::Camera::main();
    ASSERT_NE(camera_, nullptr);
  }

  bool OpenView(int w, int h, std::string& error) { return view_.Open(w, h, error); }
  Frame Render() { return view_.Render(); }
  static void Keep(const Frame& f, const std::string& name) { OffscreenView::Keep(f, name); }
  static int Differing(const Frame& a, const Frame& b) { return OffscreenView::Differing(a, b); }

  // Renders, then renders again with the model hidden: the pixels the figure covers.
  int FigurePixels(const std::string& name) {
    const Frame with = Render();
    Keep(with, name);
    runner().playermodol->SetActive(false);
    const Frame without = Render();
    runner().playermodol->SetActive(true);
    return Differing(with, without);
  }

  // The view a run is seen from: behind and above the runner, looking down the track.
  void CameraBehind() {
    const rr::Vec3 p = pos();
    camera_->transform().setPosition({p.x * 0.5f, 3.4f, p.z - 5.5f});
    camera_->transform().LookAt({p.x * 0.8f, 1.2f, p.z + 4});
  }

  // The shots want the open track of the first seconds, before the first obstacle groups are
  // placed (some 4 s in at the fixed pace; at once when loading follows the work).
  rr::test::FixedLoadingPace pace_;
  OffscreenView view_;
  rr::Camera* camera_ = nullptr;
};

TEST_F(RunnerShots, TheMenuPoseFacesTheMenuCamera) {
  Seconds(2);
  const int covered = FigurePixels("runner-menu");
  EXPECT_GT(covered, 4000) << "the character stands large in the menu view";
}

TEST_F(RunnerShots, MidJumpMidRollAndMidLaneChangeFromBehind) {
  GoLive(20);
  runner().intheplaysceenmain();
  Seconds(0.5);
  struct Shot {
    const char* name;
    void (*act)(Playermuving&);
    double after;
  };
  const Shot shots[] = {
      {"runner-jump", [](Playermuving& r) { r.Jump(); }, 0.25},
      {"runner-roll", [](Playermuving& r) { r.StartRoutine(r.Muvingdow()); }, 0.2},
      {"runner-lane-change", [](Playermuving& r) { r.StartRoutine(r.Muvingleft()); }, 0.07},
  };
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.name);
    s.act(runner());
    Seconds(s.after);
    CameraBehind();
    EXPECT_GT(FigurePixels(s.name), 1500) << "the figure is on screen";
    Seconds(1);  // back to running on the ground
    runner().alowjupm = true;  // landing is told by the contacts, which this scene leaves out
  }
}

TEST_F(RunnerShots, ContactSheetOfAllCharacters) {
  // Stand the 27 in three rows of nine in front of a camera, each in its idle pose.
  std::string error;
  ASSERT_TRUE(OpenView(1800, 1000, error)) << error;
  for (int i = 0; i < Playermuving::kCharacters; ++i) {
    rr::GameObject& m = *runner().Allplayer[i];
    m.SetActive(true);
    m.transform().SetParent(nullptr);
    m.transform().setPosition({(4 - i % 9) * 1.25f, 19.4f - (i / 9) * 2.3f, 40});
    m.transform().setEulerAngles({0, 0, 0});
  }
  camera_->transform().setPosition({0, 17.9f, 54});
  camera_->transform().LookAt({0, 17.9f, 40});
  camera_->fieldOfView = 40;
  Frames(10);
  const Frame all = Render();
  Keep(all, "runner-characters");
  for (int i = 0; i < Playermuving::kCharacters; ++i) {
    rr::GameObject& m = *runner().Allplayer[i];
    m.SetActive(false);
    const Frame without = Render();
    m.SetActive(true);
    EXPECT_GT(Differing(all, without), 2000) << m.name() << " shows in its cell";
  }
}

}  // namespace
}  // namespace game::test
