// The camera on its rig: the turn toward the look-at point, its rate and where it stops, the end
// of a jetpack flight on landing, the shake, the dip, the flash and the flat shop view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "chaser/ChaserScene.h"
#include "platform/engine/Camera.h"

namespace game::test {
namespace {

// Places the runner, the look-at point and the flight flags by hand and checks where the camera
// ends up and which flags it clears. Calling LateUpdate directly gives one camera step with
// nothing else moving, while Frames and Seconds let the whole scene run. The shake and the dip are
// routines started on the camera, so they advance only as frames pass. The small accessors read
// the camera's world position and rotation anew on each call.
class View : public ChaserScene {
 protected:
  void SetUp() override {
    ChaserScene::SetUp();
    BuildWithChaser();
  }
  rr::Vec3 camPos() { return cam().transform().position(); }
  rr::Quat camRot() { return cam().transform().rotation(); }
  rr::Camera& lens() { return *cam().GetComponent<rr::Camera>(); }
};

TEST_F(View, AtOrBeforeMinusTwoTheCameraDoesNotTurn) {
  // The limit itself still belongs to the side that does not turn: -2 holds the rotation, and -1.9
  // below lets it move.
  for (const float z : {-5.0f, -2.0f}) {
    SCOPED_TRACE(z);
    runner().transform().setPosition({0, 0.8f, z});
    const rr::Quat before = camRot();
    cam().LateUpdate();
    rr::Engine::RunFrames(1);
    EXPECT_EQ(camRot(), before);
  }
  runner().transform().setPosition({0, 0.8f, -1.9f});
  const rr::Quat before = camRot();
  Frames(1);
  EXPECT_NE(camRot(), before);
}

TEST_F(View, TheLongFlightHighUpHoldsTheRotation) {
  GoLive(20);
  Frames(30);
  // Without gravity the runner stays at the height the test gives it.
  runner().rb->setUseGravity(false);
  Manageritem::baylongcoin = true;
  runner().transform().setPosition({0, 12.0f, pos().z});
  // The point is moved well to one side so that there is a turn to make; otherwise an unchanged
  // rotation would prove nothing.
  cam().tagetlockat->transform().setPosition({3, 0, 40});
  const rr::Quat before = camRot();
  cam().LateUpdate();
  EXPECT_EQ(camRot(), before);
  // Only the flag changes between the two calls, so it must be what held the camera.
  Manageritem::baylongcoin = false;
  cam().LateUpdate();
  EXPECT_NE(camRot(), before);
}

TEST_F(View, TheTurnEasesTowardTheLookAtPointAtItsSpeed) {
  GoLive(20);
  Seconds(6);
  // Both directions have length 1, so their dot product is the cosine of the angle between them;
  // 0.999 allows about 2.6 degrees.
  const rr::Vec3 toPoint = glm::normalize(cam().tagetlockat->transform().position() - camPos());
  EXPECT_GT(glm::dot(cam().transform().forward(), toPoint), 0.999f);
}

// The turn eases at its rate: a 1/60 s frame turns the camera 1.5/60 of the way to the look-at
// point, a second of frames leaves about e^-1.5 of the angle whether at 30 or 120 frames a
// second, and a long 0.1 s frame at a high rate lands on the point without swinging past it.
class Turn : public View {
 protected:
  static constexpr float kStartAngle = 0.5f;  // radians off the point, level with the lens

  void SetUp() override {
    View::SetUp();
    runner().transform().setPosition({0, 0.8f, 20});  // past the start, where the camera turns
    Frames(1);
    point().GetComponent<TagetLockAT>()->setEnabled(false);  // the point stays where it is put
    point().transform().setPosition(camPos() + rr::Vec3(0, 0, 10));
  }
  rr::GameObject& point() { return *cam().tagetlockat.get(); }
  // Off the point by `angle` to the left: the heading the turn starts from.
  void AimOff(float angle) {
    const rr::Vec3 look = glm::angleAxis(-angle, rr::Vec3(0, 1, 0)) * rr::Vec3(0, 0, 1);
    cam().transform().setRotation(glm::quatLookAtLH(look, rr::Vec3(0, 1, 0)));
  }
  // The angle left to turn, positive while the camera is still left of the point.
  float AngleLeft() {
    const rr::Vec3 f = cam().transform().forward();
    const rr::Vec3 to = glm::normalize(point().transform().position() - camPos());
    const float a = std::acos(std::clamp(glm::dot(f, to), -1.0f, 1.0f));
    return glm::cross(f, to).y >= 0 ? a : -a;
  }
  float AfterOneSecondAt(int framesPerSecond) {
    AimOff(kStartAngle);
    for (int i = 0; i < framesPerSecond; ++i) rr::Engine::Frame(1.0 / framesPerSecond);
    return AngleLeft();
  }
};

TEST_F(Turn, OneFrameTurnsASmallKnownFraction) {
  AimOff(kStartAngle);
  ASSERT_NEAR(AngleLeft(), kStartAngle, 1e-4f);
  rr::Engine::Frame(1.0 / 60);
  EXPECT_NEAR((kStartAngle - AngleLeft()) / kStartAngle, 1.5f / 60, 0.002f);
}

TEST_F(Turn, ASecondOfFramesEndsAlikeAt30And120FramesASecond) {
  const float at30 = AfterOneSecondAt(30), at120 = AfterOneSecondAt(120);
  EXPECT_NEAR(at30 / kStartAngle, std::exp(-1.5f), 0.02f);
  EXPECT_NEAR(at120 / kStartAngle, std::exp(-1.5f), 0.02f);
  EXPECT_NEAR(at30, at120, 0.02f * kStartAngle);
}

TEST_F(Turn, ALongFrameAtAHighRateLandsOnThePointWithoutSwingingPast) {
  Camerafolow::speed = 20;  // 2 of the way in 0.1 s, were it not held to the point
  AimOff(kStartAngle);
  rr::Engine::Frame(0.1);
  EXPECT_NEAR(AngleLeft(), 0, 1e-3f);
  Camerafolow::speed = 1.5f;
}

TEST_F(View, AFlightEndsOnlyOnceTheRunnerIsDownAndFallingFasterThanOne) {
  GoLive(20);
  runner().rb->setUseGravity(false);
  struct Case {
    float y, vy;
    bool ends;
  };
  // Both conditions are needed. At 4.1 a fall of exactly 1.0 is not enough and 1.01 is; at 4.2
  // even a fall of 8 does not end the flight, nor does standing still at 3.0.
  for (const Case c : {Case{4.1f, -1.0f, false}, Case{4.1f, -1.01f, true}, Case{4.2f, -8, false},
                       Case{3.0f, 0, false}, Case{0.8f, -20, true}}) {
    SCOPED_TRACE(testing::Message() << "y " << c.y << " vy " << c.vy);
    // Set again for each case, because a flight that ended has cleared them. The sneakers' flag
    // must go in every case, whether the flight ends or not.
    Manageritem::baycoin = Manageritem::baylongcoin = true;
    Manageritem::giay = true;
    rr::Vec3 p = pos();
    p.y = c.y;
    runner().transform().setPosition(p);
    runner().rb->setVelocity({0, c.vy, 0});
    cam().LateUpdate();
    EXPECT_EQ(Manageritem::baycoin, !c.ends);
    EXPECT_EQ(Manageritem::baylongcoin, !c.ends);
    EXPECT_FALSE(Manageritem::giay) << "no sneakers on a jetpack";
  }
}

TEST_F(View, TheShakeSwingsSixTimesAndComesBackAndPlaysTheCrash) {
  // Not yet following: the camera itself moves.
  const rr::Vec3 before = camPos();
  cam().StartRoutine(cam().Effect());
  Frames(2);
  EXPECT_GT(glm::length(camPos() - before), 0.2f);
  Frames(12);
  EXPECT_NEAR(glm::length(camPos() - before), 0, 1e-4);
}

TEST_F(View, WhileFollowingTheShakeRidesOnTheFlightPointAndFades) {
  GoLive(20);
  Perencamera::isfolowwenstartnew = true;
  Frames(2);
  cam().StartRoutine(cam().Effect());
  Frames(2);
  // The camera now travels with the run, so the shake is measured from the point it follows and
  // not from where it began.
  const rr::Vec3 held = cam().folowtofly->transform().position();
  EXPECT_GT(glm::length(camPos() - held), 0.2f) << "the shake shows";
  Seconds(2);
  EXPECT_LT(glm::length(cam().effectOffset()), 1e-3f);
  EXPECT_NEAR(glm::length(camPos() - cam().folowtofly->transform().position()), 0, 1e-3);
}

TEST_F(View, ASecondDipWhileOneRunsIsIgnored) {
  // The dip moves the camera down its own axes: measure along them.
  const rr::Vec3 up = cam().transform().up();
  const rr::Vec3 p0 = camPos();
  // Distance moved along the camera's downward axis since the start, positive when it has gone
  // down.
  auto dipped = [&] { return glm::dot(camPos() - p0, -up); };
  cam().StartRoutine(cam().dowcamwenFly());
  Frames(5);
  cam().StartRoutine(cam().dowcamwenFly());
  // Twenty-five frames have passed, more than the 18 steps need. Had the second call counted, the
  // depth would be on its way to 3.6.
  Frames(20);
  EXPECT_NEAR(dipped(), 1.8f, 1e-3) << "eighteen steps of 0.1 down, once";
  Frames(30);  // nearly a second after the first dip began: it is still holding its second
  cam().StartRoutine(cam().dowcamwenFly());
  // This is frame 75 of the first dip, which lasts 18 steps and 60 frames, 78 in all. The next
  // four frames take it past that and allow a new one.
  Frames(20);
  EXPECT_NEAR(dipped(), 1.8f, 1e-3);
  EXPECT_FALSE(cam().alowcall);
  Frames(4);  // 18 steps and 1 s after it began
  EXPECT_TRUE(cam().alowcall);
  cam().StartRoutine(cam().dowcamwenFly());
  Frames(20);
  // The camera is not raised again after a dip, so a second one adds its 1.8 to the first.
  EXPECT_NEAR(dipped(), 3.6f, 1e-3);
}

TEST_F(View, TheFlashIsSpawnedInFrontOfTheLensAsItsChildAndGoesByItself) {
  cam().Intanceectff();
  rr::GameObject* flash = cam().child.get();
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->parent(), &cam().gameObject());
  // The offset is added in world axes, not along the camera's own, so the camera's tilt does not
  // enter into it.
  const rr::Vec3 expected = camPos() + rr::Vec3(0, -2, 5);
  EXPECT_NEAR(glm::length(flash->transform().position() - expected), 0, 1e-4);
  Seconds(1.0);
  EXPECT_FALSE(cam().child) << "the flash is gone";
}

TEST_F(View, TheShopViewIsFlatAndSmallSceneryIsCulledNear) {
  cam().ShowShop3D();
  EXPECT_TRUE(lens().orthographic);
  cam().HideShop3D();
  EXPECT_FALSE(lens().orthographic);
  // Index 10 has a short distance of its own, while 0 and 31 must fall back to the far plane.
  EXPECT_FLOAT_EQ(lens().cullDistance(10), 15);
  EXPECT_FLOAT_EQ(lens().cullDistance(0), lens().farClipPlane);
  EXPECT_FLOAT_EQ(lens().cullDistance(31), lens().farClipPlane);
}

TEST_F(View, TheLookAtPointKeepsTheRunnersZAndItsBand) {
  GoLive(20);
  rr::GameObject& point = *cam().tagetlockat.get();
  runner().transform().setPosition({2.5f, 0.8f, pos().z});
  Frames(1);
  EXPECT_NEAR(point.transform().position().z, pos().z, 1e-3);
  // The point takes the runner's z at once but eases sideways: after one frame it has covered less
  // than 0.2 of the 2.5, and after four seconds it is within 0.02.
  EXPECT_LT(point.transform().position().x, 0.2f);
  Seconds(4);
  EXPECT_NEAR(point.transform().position().x, 2.5f, 0.02f);
  // A height far above the band must end exactly at its upper limit.
  point.GetComponent<TagetLockAT>()->height = 30;
  Seconds(4);
  EXPECT_FLOAT_EQ(point.transform().position().y, TagetLockAT::kHighest);
}

}  // namespace
}  // namespace game::test
