// The first run's swipe hints: each starts once as the runner passes its mark, slides the way to
// swipe and fades, and the last one ends the tutorial's slow start.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/RectTransform.h"
#include "track/Makesupway.h"
#include "platform/engine/CapsuleCollider.h"
#include "platform/engine/Rigidbody.h"
#include "ui/FlowScene.h"

namespace game::test {
namespace {

class Tutorial : public FlowScene {
 protected:
  void SetUp() override {
    FlowScene::SetUp();
    BuildToMenu();
    Press("btnplay");
    Seconds(1);
    ASSERT_TRUE(Active("UIHowToPlay")) << "a fresh install's first run";
    ASSERT_TRUE(Makesupway::isnewgame);
    HoldRunner();
    GameSeconds(8);  // past the camera's intro, which sets the tutorial's slow pace
  }
  // Held where it stands and out of harm's way: a train coming down the lane would still end the run.
  void HoldRunner() {
    FreezeRunnerLive();
    runner().rb->setIsKinematic(true);
    runner().rb->setVelocity({0, 0, 0});
    if (auto* body = runner().GetComponent<rr::CapsuleCollider>()) body->setEnabled(false);
  }
  void At(float z) {
    rr::Vec3 p = runner().transform().position();
    p.z = z;
    runner().transform().setPosition(p);
  }
  // Where the hint stands, in screen pixels (two a canvas unit at 540 × 960).
  static rr::Vec2 HintAt() {
    return rr::ui::RectTransform::Of(*rr::GameObject::Find("stylemuving")).anchoredPosition() * 0.5f;
  }
  static float Turn() { return rr::GameObject::Find("img")->transform().localEulerAngles().z; }
  static float Alpha() { return rr::GameObject::Find("img")->GetComponent<rr::ui::Text>()->color().a; }
};

TEST_F(Tutorial, EachHintStartsAtItsMarkSlidesTheWayToSwipeAndFades) {
  At(7);
  Frames(5);
  EXPECT_FLOAT_EQ(Alpha(), 0) << "nothing before the first mark";

  struct Case {
    float z;
    rr::Vec2 start;
    rr::Vec2 step;
    float turn;
    const char* arrow;
  };
  const Case cases[] = {{8, {0, 480}, {20, 0}, 0, "\xE2\x86\x92"},
                        {29, {540, 480}, {-20, 0}, 180, "\xE2\x86\x90"},
                        {41, {270, 0}, {0, 20}, 90, "\xE2\x86\x91"},
                        {56, {270, 960}, {0, -20}, -90, "\xE2\x86\x93"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    At(c.z);
    Frames(2);
    const rr::Vec2 first = HintAt();
    Frames(10);
    const rr::Vec2 moved = HintAt() - first;
    EXPECT_NEAR(moved.x, c.step.x * 10, 1);
    EXPECT_NEAR(moved.y, c.step.y * 10, 1);
    EXPECT_LE(glm::length(first - c.start), 2 * 20 + 1) << "a step or two from where it starts";
    EXPECT_NEAR(std::abs(std::remainder(Turn() - c.turn, 360.f)), 0, 0.01);
    EXPECT_LT(Alpha(), 1);
    EXPECT_EQ(TextOf("img"), c.arrow);
    Frames(100);  // the up hint never stops early: let each run out before the next
  }
}

TEST_F(Tutorial, TheLastHintEndsTheSlowStartAndTheHintsComeOnce) {
  for (float z : {8.f, 29.f, 41.f, 56.f}) {
    At(z);
    Frames(3);
  }
  rr::Time::setTimeScale(0.6f);
  Frames(120);
  EXPECT_FLOAT_EQ(rr::Time::timeScale(), 0.8f);
  EXPECT_FALSE(Active("UIHowToPlay"));
}

TEST_F(Tutorial, TheHintsGoAwayWhenTheRunStops) {
  At(8);
  Frames(3);
  Playermuving::isplay = false;
  Frames(1);
  EXPECT_FALSE(Active("UIHowToPlay"));
}

// The reminder of the moves stands where the player reads it without losing the runner: clear of
// the runner, from its feet to its head, and of the HUD above.
TEST_F(Tutorial, TheReminderOfTheMovesLeavesTheRunnerInView) {
  At(8);
  Frames(3);
  ASSERT_TRUE(Active("UIHowToPlay"));
  rr::ui::UiSystem::Layout();
  const rr::ui::Rect hint = rr::ui::RectTransform::Of(*rr::GameObject::Find("UIHowToPlay")).screenRect();
  const rr::Vec3 feet = runner().transform().position();
  for (float up : {0.f, 0.9f, 1.7f}) {
    const rr::Vec3 at = rr::Camera::main()->WorldToScreenPoint(feet + rr::Vec3(0, up, 0));
    ASSERT_GT(at.z, 0) << "the runner is in front of the camera";
    EXPECT_FALSE(hint.Contains(rr::Vec2(at.x, at.y))) << "the hint covers the runner " << up << " above its feet";
  }
  for (const char* hud : {"cointxt", "coinmain"}) {
    const rr::ui::Rect r = rr::ui::RectTransform::Of(*rr::GameObject::Find(hud)).screenRect();
    EXPECT_TRUE(r.max.y <= hint.min.y || r.min.y >= hint.max.y) << hud;
  }
}

}  // namespace
}  // namespace game::test
