// The power-ups as the runner wears them, on the real physics: boards picked up with an empty or a
// full stock and while riding, the board that breaks once in a crash, the sneakers' short capsule
// and their spring on landing, and the jetpacks taken during a flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/Track.h"
#include "content/TrackTemplates.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/CapsuleCollider.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/Rigidbody.h"
#include "runner/Onhaveitemgiay.h"
#include "runner/RunnerScene.h"

namespace game::test {
namespace {

class Powerup : public RunnerScene {
 protected:
  void SetUp() override {
    RunnerScene::SetUp();
    Build();
    ui_ = &rr::GameObject::Create("UImanager").AddComponent<UImanager>();
    UImanager::uimanager = ui_;
  }

  rr::GameObject& Drop(content::TrackItem item) {
    return rr::Instantiate(content::Item(item), pos(), rr::Quat(1, 0, 0, 0));
  }

  static rr::GameObject& Block(const char* tag, const rr::Vec3& center, const rr::Vec3& size) {
    rr::GameObject& o = rr::GameObject::Create(std::string("block-") + tag);
    o.setTag(tag);
    o.transform().setPosition(center);
    o.AddComponent<rr::BoxCollider>().setSize(size);
    return o;
  }

  bool riding() { return Manageritem::van && runner().skate[9]->activeSelf(); }
  float capsuleHeight() { return runner().GetComponent<rr::CapsuleCollider>()->height(); }

  UImanager* ui_ = nullptr;
};

// A board from the track goes straight under the runner: the stock ends where it began. Picked up
// while riding it restarts the ride on itself and takes no other board from stock, so the stock
// never falls, and never below zero.
TEST_F(Powerup, ABoardPickedUpLeavesTheStockAsItWasRidingOrNot) {
  struct Case {
    int stock;
    bool alreadyRiding;
  };
  for (const Case c : {Case{0, false}, Case{3, false}, Case{0, true}, Case{3, true}}) {
    SCOPED_TRACE(std::to_string(c.stock) + (c.alreadyRiding ? " riding" : " on foot"));
    TearDown();
    SetUp();
    GoLive();
    if (c.alreadyRiding) {
      data().savevan(1);
      runner().StartRoutine(runner().delayfordestroiitemmain());
      Seconds(5);
      ASSERT_TRUE(riding());
    }
    data().savevan(c.stock - data().getvan());
    ASSERT_EQ(data().getvan(), c.stock);
    Drop(content::TrackItem::Hoverboard);
    Seconds(0.5);
    EXPECT_TRUE(riding());
    EXPECT_EQ(data().getvan(), c.stock);
    if (c.alreadyRiding) {
      // The fresh ride runs its own 30 s from the pickup.
      Seconds(28);
      EXPECT_TRUE(riding());
      Seconds(2);
      EXPECT_FALSE(riding());
    }
  }
}

TEST_F(Powerup, ADoubleTapWhileRidingSpendsOneBoardOnAFreshRide) {
  GoLive();
  data().savevan(2);
  runner().StartRoutine(runner().delayfordestroiitemmain());
  Seconds(20);
  runner().StartRoutine(runner().delayfordestroiitemmain());
  Seconds(0.5);
  EXPECT_EQ(data().getvan(), 0) << "one board for each ride";
  Seconds(25);
  EXPECT_TRUE(riding()) << "the second ride's 30 s count from the tap";
}

// The board breaks in the crash: 1 back, up to 3.5, the run goes on; while it breaks a second
// crash is not counted and the runner does not die.
TEST_F(Powerup, ACrashOnABoardBreaksItOnceAndTheRunGoesOn) {
  rr::Engine::BeginConstruction();
  content::BuildTrack();
  rr::Engine::EndConstruction();
  Frames(1);
  GoLive(1500);
  Manageritem::van = true;
  runner().SetVan(true);
  const float z0 = pos().z;
  rr::GameObject& first = Block("die", {0, 1, z0 + 1.2f}, {2, 2.5f, 0.4f});
  for (int i = 0; i < 60 && Playermuving::isplay; ++i) Frames(1);
  rr::Destroy(&first);  // as the push-back clears the track's own
  ASSERT_FALSE(Playermuving::isplay);
  EXPECT_NEAR(pos().y, 3.5f, 0.2f);
  EXPECT_LT(pos().z, z0 + 1.2f) << "sent back from the face it hit";
  EXPECT_FALSE(runner().alowcallvan);

  // Another deadly face at once, while the board is still breaking.
  rr::GameObject& second = Block("die", pos() + rr::Vec3(0, 0, 0.3f), {2, 2.5f, 0.4f});
  Seconds(0.1);
  rr::Destroy(&second);
  Seconds(0.1);
  EXPECT_FALSE(runner().animationPlayer->GetBool("die"));
  Seconds(0.7);
  EXPECT_TRUE(Playermuving::isplay);
  EXPECT_FALSE(Manageritem::van);
  EXPECT_TRUE(runner().alowcallvan) << "ready for the next board 0.81 s on";
  EXPECT_FALSE(runner().animationPlayer->GetBool("die"));
}

TEST_F(Powerup, SneakersKeepTheShortCapsuleAfterTheyEndUntilTheNextRoll) {
  GoLive();
  const float standing = capsuleHeight();
  Drop(content::TrackItem::Sneakers);
  Frames(2);
  ASSERT_TRUE(Manageritem::giay);
  EXPECT_FLOAT_EQ(capsuleHeight(), 1);
  EXPECT_TRUE(runner().giayleft->activeSelf());

  runner().stopanimationitem("giay", "giay");
  Seconds(1);
  EXPECT_FALSE(runner().giayleft->activeSelf());
  EXPECT_FALSE(runner().animationPlayer->GetBool("rungiay"));
  EXPECT_FLOAT_EQ(capsuleHeight(), 1) << "still short";

  runner().StartRoutine(runner().Muvingdow());
  Seconds(0.7);
  EXPECT_FLOAT_EQ(capsuleHeight(), standing);
}

// The sneakers run flat along the track's floor and spring off a roof they land on.
TEST_F(Powerup, TheSneakersRunFlatOnTheFloorAndSpringOffARoof) {
  rr::GameObject::Find("runnerground")->setTag("wall");  // as the track's floor
  GoLive();
  runner().GetGiay();
  Manageritem::giay = true;
  Seconds(1.5);  // they spring once as they go on
  float highest = 0;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    highest = std::max(highest, pos().y);
  }
  EXPECT_LT(highest, 0.9f) << "no hopping along the floor";

  Block("headship", {0, 1.5f, pos().z + 10}, {2, 3, 20});  // a roof at 3
  runner().transform().setPosition({0, 6, pos().z});
  runner().rb->setVelocity({0, 0, 0});
  bool sprang = false;
  for (int i = 0; i < 120 && !sprang; ++i) {
    Frames(1);
    sprang = vel().y > 4.5f && vel().y <= 5.01f;
  }
  EXPECT_TRUE(sprang) << "a rebound of 5 as the sneakers meet the roof";
  EXPECT_GT(pos().y, 3.5f);
  EXPECT_FLOAT_EQ(rr::PhysicsWorld::gravity().y, -15);
}

// The spring's own rules, on a bare volume: only during a run, never for a coin or its own kind.
TEST_F(Powerup, TheSpringIgnoresCoinsItsOwnKindAndTheMenu) {
  GoLive();
  rr::GameObject& spring = rr::GameObject::Create("spring");
  spring.setTag("Player");
  spring.transform().setPosition({0, 30, pos().z});
  auto& box = spring.AddComponent<rr::BoxCollider>();
  box.setIsTrigger(true);
  box.setSize({1, 1, 1});
  auto& body = spring.AddComponent<rr::Rigidbody>();
  body.setIsKinematic(true);
  body.setUseGravity(false);
  spring.AddComponent<Onhaveitemgiay>();
  runner().setEnabled(false);  // held in place: only the spring moves it
  runner().rb->setUseGravity(false);

  struct Case {
    const char* tag;
    bool live;
    bool springs;
  };
  int n = 0;
  for (const Case c : {Case{"coin", true, false}, Case{"Player", true, false}, Case{"headship", false, false},
                       Case{"headship", true, true}}) {
    SCOPED_TRACE(std::string(c.tag) + (c.live ? " live" : " menu"));
    Playermuving::isplay = c.live;
    runner().rb->setVelocity({0, 0, 0});
    rr::GameObject& other = Block(c.tag, {0, 60 + 5 * n++, pos().z}, {0.5f, 0.5f, 0.5f});
    Frames(1);
    other.transform().setPosition(spring.transform().position());
    Frames(2);
    EXPECT_EQ(runner().rb->velocity().y > 4.9f, c.springs);
  }
}

TEST_F(Powerup, AShortJetpackIsRefusedDuringALongFlight) {
  GoLive();
  Drop(content::TrackItem::LongJetpack);
  Seconds(2);
  ASSERT_TRUE(Manageritem::baylongcoin);
  rr::Ref<rr::GameObject> shortOne(&Drop(content::TrackItem::Jetpack));
  Frames(3);
  EXPECT_TRUE(shortOne) << "left on the track";
  EXPECT_FALSE(Manageritem::baycoin);
}

// A long jetpack taken in a short flight turns it into the long one at once.
TEST_F(Powerup, ALongJetpackDuringAShortFlightLiftsOnToTheLongOne) {
  GoLive();
  Drop(content::TrackItem::Jetpack);
  Seconds(3);
  ASSERT_TRUE(Manageritem::baycoin);
  ASSERT_NEAR(pos().y, 14.9f, 0.05f) << "cruising, where it can meet a pickup";
  Drop(content::TrackItem::LongJetpack);
  Frames(2);
  EXPECT_FALSE(Manageritem::baycoin);
  EXPECT_TRUE(Manageritem::baylongcoin);
  EXPECT_FALSE(runner().baycao->activeSelf());
  EXPECT_TRUE(runner().baycaodai[9]->activeSelf());
  EXPECT_EQ(Playermuving::speedmuving, 30);
  Seconds(2);
  EXPECT_NEAR(pos().y, 14.9f, 0.05f);
}

// Coming down from a flight, the runner stays within the outer lanes until it touches down.
TEST_F(Powerup, AfterAFlightNoLaneChangeBeyondTheOuterLanesUntilTheLanding) {
  GoLive();
  runner().transform().setPosition({2.5f, 14.9f, pos().z});
  Manageritem::baylongcoin = true;
  runner().StartRoutine(runner().exitdelaydestroiitemlong());
  Frames(2);
  ASSERT_TRUE(runner().delayleftright);
  runner().StartRoutine(runner().Muvingleft());
  Frames(20);
  EXPECT_FLOAT_EQ(pos().x, 2.5f) << "no lane beyond the outer one";
  Seconds(4);
  EXPECT_LT(pos().y, 1);
  EXPECT_FALSE(runner().delayleftright) << "cleared by the landing";
}


// Down from a long flight, the runner is shoved back along the track as it lands (a fall onto a
// car's slope throws it back at about 23 units a second). The body has no friction, so nothing
// else takes that speed away: without the runner's own check it would run backwards off the track.
// Slower slides, as up a car's ramp, stay the physics' own.
TEST_F(Powerup, ShovedBackAsItLandsFromAFlightTheRunnerRunsOnForward) {
  struct Case {
    float shove;
    float forwardInASecond;
  };
  for (const Case c : {Case{-23, 15}, Case{-6, 9}}) {
    GoLive();
    runner().transform().setPosition({-2.5f, 14.9f, pos().z});
    Manageritem::baylongcoin = true;
    runner().StartRoutine(runner().exitdelaydestroiitemlong());
    Seconds(3);
    ASSERT_LT(pos().y, 1) << "landed";
    runner().rb->setVelocity({0, 0, c.shove});
    const float z0 = pos().z;
    Seconds(1);
    EXPECT_NEAR(pos().z - z0, c.forwardInASecond, 0.6f) << "shoved at " << c.shove;
    EXPECT_TRUE(Playermuving::isplay);
  }
}

}  // namespace
}  // namespace game::test
