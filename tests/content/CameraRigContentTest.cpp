// The camera rig as the scene builds it: the menu view frames the model, the intro swings round
// behind the runner and starts the run at its end without a jump in the view, and the run is
// framed from behind and above with the lane ahead readable for 60 units and the guard below the
// runner.
#include <gtest/gtest.h>

#include "chaser/ChaserScene.h"
#include "content/CameraRigContent.h"
#include "content/CameraRigIntro.h"
#include "platform/engine/Camera.h"

namespace game::test {
namespace {

class CameraRigContent : public ChaserScene {
 protected:
  void SetUp() override {
    ChaserScene::SetUp();
    save().SetInt("hd", 1);
    BuildWithChaser();
  }
  rr::Camera& lens() { return *cam().GetComponent<rr::Camera>(); }
  content::CameraRigIntro& intro() { return *rig().GetComponent<content::CameraRigIntro>(); }
  bool OnScreen(const rr::Vec3& p) {
    const rr::Vec3 s = lens().WorldToScreenPoint(p);
    return s.z > 0 && s.x >= 0 && s.x <= kScreenW && s.y >= 0 && s.y <= kScreenH;
  }
  rr::Vec3 Screen(const rr::Vec3& p) { return lens().WorldToScreenPoint(p); }

  // The start as the run manager plays it: the rig's intro, and 0.5 s later the run goes live at 5.
  void PlayTheIntro() {
    rig().amin->setEnabled(true);
    Frames(2);
    rig().amin->SetBool("play", true);
    Seconds(0.5);
    Playermuving::isplay = true;
    Playermuving::speedmuving = 5;
    runner().muvingtomodelonthestart();
  }
};

TEST_F(CameraRigContent, TheMenuViewFramesTheModelAndStaysStill) {
  rig().amin->setEnabled(true);
  Frames(30);
  rr::GameObject& model = *runner().playermodol.get();
  EXPECT_TRUE(OnScreen(model.transform().position() + rr::Vec3(0, 0.9f, 0)));
  EXPECT_NEAR(glm::length(cam().transform().position() - content::kMenuCameraPosition), 0, 1e-3);
  EXPECT_FALSE(Perencamera::isfolowwenstartnew);
}

TEST_F(CameraRigContent, TheIntroEndsByStartingTheRunWithoutAJumpInTheView) {
  PlayTheIntro();
  rr::Vec3 last = cam().transform().position();
  float biggestStep = 0;
  while (!intro().finished() && intro().elapsed() < 5) {
    Frames(1);
    biggestStep = std::max(biggestStep, glm::length(cam().transform().position() - last));
    last = cam().transform().position();
  }
  ASSERT_TRUE(intro().finished());
  EXPECT_NEAR(intro().elapsed(), content::CameraRigIntro::kDuration, 1.0 / 60);
  EXPECT_FALSE(rig().alow) << "the run start ran";
  EXPECT_FLOAT_EQ(pos().x, 0) << "the runner is on the start line";
  EXPECT_EQ(UImanager::coinforuplv, 1000);
  // The hand-over to the follow (the ramp's lock-on later snaps the lag it built up, as it must).
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    biggestStep = std::max(biggestStep, glm::length(cam().transform().position() - last));
    last = cam().transform().position();
  }
  EXPECT_TRUE(Perencamera::isfolowwenstartnew);
  EXPECT_LT(biggestStep, 0.6f) << "the camera glides from the menu to the run";
  EXPECT_FLOAT_EQ(lens().fieldOfView, content::kFieldOfView);
}

TEST_F(CameraRigContent, TheRunIsSeenFromBehindAndAboveWithSixtyUnitsOfLaneAhead) {
  PlayTheIntro();
  Seconds(6);
  ASSERT_FALSE(rig().isfolowsoll);
  const rr::Vec3 r = pos();
  const rr::Vec3 c = cam().transform().position();
  EXPECT_LT(c.z, r.z - 5) << "behind";
  EXPECT_GT(c.y, r.y + 4) << "above";

  const rr::Vec3 feet = r - rr::Vec3(0, 1, 0), head = r + rr::Vec3(0, 0.8f, 0);
  ASSERT_TRUE(OnScreen(feet));
  ASSERT_TRUE(OnScreen(head));
  EXPECT_LT(Screen(head).y, kScreenH * 0.5f) << "the runner stands in the lower half";
  EXPECT_NEAR(Screen(head).x, kScreenW * 0.5f, kScreenW * 0.05f);
  for (const float lane : {-2.5f, 0.0f, 2.5f}) {
    SCOPED_TRACE(lane);
    const rr::Vec3 ahead{lane, -0.165f, r.z + 60};
    EXPECT_TRUE(OnScreen(ahead));
    EXPECT_GT(Screen(ahead).y, Screen(head).y);
  }
  // A train 60 ahead, seen whole.
  EXPECT_TRUE(OnScreen({0, 3.2f, r.z + 60}));

  // The guard close behind shows below the runner, hiding no more than its feet.
  folow::distance = 2;
  Frames(2);
  const rr::Vec3 guardHead = guard().transform().position() + rr::Vec3(0, 2.05f, 0);
  const rr::Vec3 knees = r - rr::Vec3(0, 0.5f, 0);
  EXPECT_LT(Screen(guardHead).y, Screen(knees).y);
}

}  // namespace
}  // namespace game::test
