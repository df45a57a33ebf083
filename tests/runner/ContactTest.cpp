// The runner's contacts on the real physics: deadly faces with and without a jetpack or a board,
// the bounce back off every side face, contacts high above the track and before the run, coins
// (doubled, counted once, the trail ends) and the short jetpack pickup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/Effects.h"
#include "content/Track.h"
#include "content/TrackTemplates.h"
#include "platform/engine/BoxCollider.h"
#include "runner/RunnerScene.h"

namespace game::test {
namespace {

class Contact : public RunnerScene {
 protected:
  void SetUp() override {
    RunnerScene::SetUp();
    Build();
  }

  // A solid block with `tag`: centre and full size in world space.
  static rr::GameObject& Block(const char* tag, const rr::Vec3& center, const rr::Vec3& size) {
    rr::GameObject& o = rr::GameObject::Create(std::string("block-") + tag);
    o.setTag(tag);
    o.transform().setPosition(center);
    o.AddComponent<rr::BoxCollider>().setSize(size);
    return o;
  }

  static rr::GameObject& CoinAt(const rr::Vec3& p, const char* name = nullptr) {
    rr::GameObject& c = rr::Instantiate(content::Coin(), p, rr::Quat(1, 0, 0, 0));
    if (name) c.setName(name);
    return c;
  }

  bool Bool(const char* name) { return runner().animationPlayer->GetBool(name); }

  // Runs until the run stops or `frames` pass.
  void RunUntilStopped(int frames) {
    for (int i = 0; i < frames && Playermuving::isplay; ++i) Frames(1);
  }
};

TEST_F(Contact, ADeadlyFaceEndsTheRunInTheDeathPose) {
  GoLive(20);
  Block("die", {0, 1, pos().z + 4}, {2, 2.5f, 0.4f});
  RunUntilStopped(60);
  EXPECT_FALSE(Playermuving::isplay);
  EXPECT_TRUE(Bool("die"));
  EXPECT_FALSE(Bool("jump"));
  EXPECT_NEAR(glm::length(vel()), 0, 0.5f) << "stopped where it hit";
}

TEST_F(Contact, ADeadlyFaceUnderAJetpackOnlySounds) {
  GoLive(20);
  Manageritem::baycoin = true;
  Block("die", {0, 1, pos().z + 4}, {2, 2.5f, 0.4f});
  Frames(40);
  EXPECT_TRUE(Playermuving::isplay);
  EXPECT_FALSE(Bool("die"));
}

TEST_F(Contact, ADeadlyFaceOnABoardBreaksTheBoardAndTheRunGoesOn) {
  rr::Engine::BeginConstruction();
  content::BuildTrack();
  rr::Engine::EndConstruction();
  Frames(1);
  GoLive(1500);  // beyond the track's start, where its patterns are built
  Manageritem::van = true;
  runner().SetVan(true);
  Block("die", {0, 1, pos().z + 4}, {2, 2.5f, 0.4f});
  RunUntilStopped(60);
  ASSERT_FALSE(Playermuving::isplay) << "the crash holds the run while the track is cleared";
  EXPECT_NEAR(pos().y, 3.5f, 0.2f) << "lifted off the track";
  EXPECT_FALSE(Bool("die"));
  Seconds(0.6);
  EXPECT_TRUE(Playermuving::isplay) << "the push-back lets the run go on";
  EXPECT_FALSE(Manageritem::van) << "the board is gone";
  EXPECT_FALSE(runner().skate[9]->activeSelf());
  EXPECT_FALSE(Bool("die"));
}

// A lane change into any side face: a train's side, a ramp car's or a pole's, a barrier post, a
// bridge. Knocked back and held on the lane it left, in both directions; each face on a fresh scene.
class SideHit : public Contact, public ::testing::WithParamInterface<const char*> {};

TEST_P(SideHit, BouncesBackToTheLaneItCameFrom) {
  const char* tag = GetParam();
  for (const float dir : {+1.0f, -1.0f}) {
    GoLive(20 + 100 * (dir < 0));
    rr::GameObject& side = Block(tag, {dir * 1.7f, 1, pos().z + 1.5f}, {0.3f, 2.5f, 8});
    float furthest = 0;
    runner().StartRoutine(dir > 0 ? runner().Muvingleft() : runner().Muvingright());
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      furthest = std::max(furthest, dir * pos().x);
    }
    EXPECT_GT(furthest, 0.3f) << "it set off toward the side, direction " << dir;
    EXPECT_NEAR(pos().x, 0, 1e-3) << "back on the middle lane, direction " << dir;
    EXPECT_NEAR(vel().x, 0, 1e-3) << "and stopped there";
    EXPECT_TRUE(Playermuving::isplay) << "a stumble is not a death";
    rr::Destroy(&side);
    Frames(1);
  }
}

INSTANTIATE_TEST_SUITE_P(EverySideFace, SideHit, ::testing::Values("ship", "shipnotdie", "thanhchan", "cau"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// High above the track (a flight, a sneakers jump) a touch is only a landing.
TEST_F(Contact, AContactBegunHighUpOnlyLands) {
  for (const char* tag : {"die", "ship", "wall"}) {
    GoLive(20);
    runner().transform().setPosition({0, 8.6f, pos().z});
    runner().rb->setVelocity({0, 0, 0});
    runner().alowjupm = false;
    runner().lastvectoryx = 15;
    runner().animationPlayer->SetBool("down", false);
    runner().animationPlayer->SetBool("jump", true);
    rr::GameObject& slab = Block(tag, {0, 6.8f, pos().z + 10}, {3, 0.4f, 30});
    for (int i = 0; i < 120 && !runner().alowjupm; ++i) Frames(1);
    EXPECT_TRUE(runner().alowjupm) << tag;
    EXPECT_TRUE(Bool("down")) << tag;
    EXPECT_TRUE(Playermuving::isplay) << tag;
    EXPECT_FALSE(Bool("die")) << tag;
    EXPECT_GT(vel().x, -1) << tag << ": no bounce";
    EXPECT_EQ(Bool("jump"), std::string(tag) != "wall") << tag << ": only the ground ends the jump animation";
    rr::Destroy(&slab);
    Frames(1);
  }
}

TEST_F(Contact, BeforeTheRunSolidContactsAreIgnoredAndPickupsStillTaken) {
  ASSERT_FALSE(Playermuving::isplay);
  Block("die", pos() + rr::Vec3(0.6f, 0, 0), {0.4f, 2, 2});
  rr::GameObject& c = CoinAt(pos());
  rr::Ref<rr::GameObject> coin = c;
  Frames(3);
  EXPECT_FALSE(Bool("die"));
  EXPECT_EQ(UImanager::coin, 1);
  EXPECT_FALSE(coin) << "the coin is taken";
}

// The coin sits where both the body and the head meet it: it still counts once.
TEST_F(Contact, ACoinCountsOnceOrTwiceUnderDoubleCoinsAndLeavesAFlash) {
  runner().destroicoin = content::CoinFlash();
  for (const bool doubled : {false, true}) {
    UImanager::coin = 0;
    Manageritem::x2coin = doubled;
    GoLive(20);
    CoinAt(pos() + rr::Vec3(0, 0.4f, 0));
    Frames(2);
    EXPECT_EQ(UImanager::coin, doubled ? 2 : 1);
    EXPECT_NE(runner().transform().Find("destroicoin"), nullptr) << "the flash rides with the runner";
    Seconds(0.35);
    EXPECT_EQ(runner().transform().Find("destroicoin"), nullptr) << "and is gone in 0.3 s";
  }
}

TEST_F(Contact, TheLastCoinsOfATrailEndTheirFlight) {
  // The short trail's end: the runner is let down and may pick up a jetpack again a second later.
  GoLive(20);
  Manageritem::baycoin = true;
  runner().allowcall = false;
  CoinAt(pos(), "coinend");
  Frames(2);
  EXPECT_TRUE(runner().delayleftright);
  Seconds(1.1);
  EXPECT_TRUE(runner().allowcall);

  // The long trail's end: the flight is over at once and the pace is back to normal.
  GoLive(60);
  Manageritem::baylongcoin = true;
  Playermuving::speedmuving = 30;
  CoinAt(pos(), "coinendtem2");
  Frames(2);
  EXPECT_FALSE(Manageritem::baylongcoin);
  EXPECT_EQ(Playermuving::speedmuving, 15);
  EXPECT_TRUE(runner().rb->useGravity());
}

// A jetpack lifts the runner to its cruise height; a second one is refused while it flies.
TEST_F(Contact, AShortJetpackCruisesAtItsHeightAndASecondIsLeftOnTheTrack) {
  GoLive(20);
  rr::Instantiate(content::Item(content::TrackItem::Jetpack), pos(), rr::Quat(1, 0, 0, 0));
  Frames(2);
  EXPECT_TRUE(Manageritem::baycoin);
  EXPECT_FALSE(runner().allowcall);
  Seconds(3);
  EXPECT_NEAR(pos().y, 14.9f, 0.05f);
  rr::Ref<rr::GameObject> second = rr::Instantiate(content::Item(content::TrackItem::Jetpack), pos(), rr::Quat(1, 0, 0, 0));
  Frames(3);
  EXPECT_TRUE(second) << "refused: it stays where it lies";
}

}  // namespace
}  // namespace game::test
