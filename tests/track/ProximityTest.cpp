// The proximity volumes that travel with the runner, as the game scene places them: coins wake and
// mark their lane, items wake and show, and what falls behind goes or hides.
#include <gtest/gtest.h>

#include "camera/Camerafolow.h"
#include "content/Proximity.h"
#include "content/TrackTemplates.h"
#include "platform/engine/Camera.h"
#include "track/Chekdestroi.h"
#include "track/Intheitem.h"
#include "track/TrackFixture.h"
#include "track/goodCPU.h"

namespace game::test {
namespace {

// Checks what the volumes carried by a runner do to coins, items and obstacles as the distance
// between them changes. SetUp stands a disabled runner at z 100, builds the volumes on it and
// keeps the volume's shared instance for the tests to read. A test then places objects relative to
// the runner, runs a few frames so the volumes can respond, and often moves the runner and runs
// frames again. Nothing is expected to change until those frames have run, except where a call is
// checked directly.
class Proximity : public TrackFixture {
 protected:
  void SetUp() override {
    TrackFixture::SetUp();
    runner_ = &Runner(100);
    runner_->setEnabled(false);  // moved by hand
    content::BuildPickups(runner_->gameObject());
    // The instance is read only after these frames; were it still null, the fatal assertion below
    // would keep the test body from running.
    rr::Engine::RunFrames(2);
    volume_ = goodCPU::intance;
    ASSERT_NE(volume_, nullptr);
    Playermuving::isplay = true;  // woken items go once the run stops
  }
  // The flag is static and outlives the fixture, so it is put back for whichever test comes next.
  void TearDown() override {
    Playermuving::isplay = false;
    TrackFixture::TearDown();
  }
  // Measured from where the runner is now, so the same d gives another z after a move: 40 is z 140
  // at first, and 60 is z 160.
  float Ahead(float d) const { return runner_->transform().position().z + d; }

  Playermuving* runner_ = nullptr;
  goodCPU* volume_ = nullptr;
};

TEST_F(Proximity, ACoinWakesAsItComesNearAndMarksItsLane) {
  struct Case {
    float x;
    const char* marker;  // none at the lane edges themselves
  };
  // The middle lane's marker answers to a coin at x 0.05 but no longer to one at 0.1 on either
  // side, which pins the limit as exclusive.
  for (const Case c : {Case{0.05f, "bum"}, Case{-2.5f, "bumleft"}, Case{2.5f, "bumright"}, Case{0.1f, nullptr},
                       Case{-0.1f, nullptr}}) {
    // All three are switched off for each case, so one found active afterwards was placed by this
    // coin and not by the one before.
    for (auto* m : {volume_->bum.get(), volume_->bumleft.get(), volume_->bumright.get()}) m->SetActive(false);
    rr::GameObject& coin = rr::Instantiate(content::Coin(), {c.x, 0.8f, Ahead(40)}, rr::Quat(1, 0, 0, 0));
    EXPECT_FALSE(coin.transform().Find("Coincon")->gameObject().activeSelf()) << "unseen until near";
    rr::Engine::RunFrames(2);
    EXPECT_TRUE(coin.GetComponent<Chekdestroi>()->enabled()) << c.x;
    EXPECT_TRUE(coin.transform().Find("Coincon")->gameObject().activeSelf()) << c.x;
    for (auto* m : {volume_->bum.get(), volume_->bumleft.get(), volume_->bumright.get()}) {
      // A case with a null marker makes this false for all three, so every marker must then have
      // stayed off.
      const bool placed = c.marker && m->name() == c.marker;
      EXPECT_EQ(m->activeSelf(), placed) << m->name() << " for a coin at x " << c.x;
      if (placed) {
        EXPECT_EQ(m->transform().position(), coin.transform().position());
      }
    }
    rr::Destroy(&coin);
  }
}

TEST_F(Proximity, ItemsWakeAndShowNearAndGoOncePassedDoubleCoinsToo) {
  // These references turn false once their object is destroyed, which is how the end of the test
  // tells removal from mere hiding.
  rr::Ref<rr::GameObject> magnet = rr::Instantiate(content::Item(content::TrackItem::Magnet), {0, 0.8f, Ahead(30)}, {1, 0, 0, 0});
  rr::Ref<rr::GameObject> doubled = rr::Instantiate(content::Item(content::TrackItem::DoubleCoins), {2.5f, 0.8f, Ahead(30)}, {1, 0, 0, 0});
  rr::Ref<rr::GameObject> coin = rr::Instantiate(content::Coin(), {-2.5f, 0.8f, Ahead(30)}, {1, 0, 0, 0});
  EXPECT_FALSE(magnet->transform().Find("conitem")->gameObject().activeSelf());
  rr::Engine::RunFrames(2);
  ASSERT_TRUE(magnet && doubled && coin);
  EXPECT_TRUE(magnet->GetComponent<Intheitem>()->enabled());
  EXPECT_TRUE(magnet->transform().Find("conitem")->gameObject().activeSelf());
  EXPECT_TRUE(doubled->transform().Find("conitem")->gameObject().activeSelf());
  EXPECT_FALSE(doubled->GetComponent<Intheitem>()->enabled()) << "double coins never turn";
  // The runner goes from z 100 to 160, which leaves the three pickups at z 130 lying 30 behind it.
  MoveRunner(Ahead(60));
  rr::Engine::RunFrames(3);
  EXPECT_FALSE(magnet);
  EXPECT_FALSE(coin);
  EXPECT_FALSE(doubled) << "nothing passed by is left behind for good";
}

TEST_F(Proximity, PassedObstaclesHideOnlyAwayFromTheStartAndNeverOnABaseTrackPiece) {
  struct Case {
    float runnerZ;
    bool underMainmap;
    bool hidden;
  };
  for (const Case c : {Case{20, false, false}, Case{100, false, true}, Case{100, true, false}}) {
    MoveRunner(c.runnerZ - 5);
    rr::Engine::RunFrames(2);
    rr::GameObject* parent = c.underMainmap ? &rr::GameObject::Create("mainmap") : nullptr;
    // The bar starts 11 behind the runner and ends 16 behind after the last 5 units: for a runner
    // going from 95 to 100 it lies at z 84.
    rr::GameObject& bar = rr::Instantiate(content::LowBarrier(), {0, 0.5f, c.runnerZ - 16}, {1, 0, 0, 0}, parent);
    rr::Engine::RunFrames(2);
    MoveRunner(c.runnerZ);
    rr::Engine::RunFrames(3);
    // Under a parent it is the parent that must stay active, and destroying the topmost object
    // clears the case away whole.
    rr::GameObject& top = parent ? *parent : bar;
    EXPECT_EQ(!top.activeSelf(), c.hidden) << "runner at z " << c.runnerZ << (c.underMainmap ? " under mainmap" : "");
    rr::Destroy(&top);
    rr::Engine::RunFrames(1);
  }
}

TEST_F(Proximity, AnObstacleSlippingOutOfTheFrontEdgeStaysShown) {
  MoveRunner(200);
  rr::Engine::RunFrames(2);
  // Its back just inside the volume's far end.
  rr::GameObject& train = rr::Instantiate(content::StationaryTrain(1), {0, 1.6f, Ahead(content::kWakeAhead + 3.7f)},
                                          {1, 0, 0, 0});
  rr::Engine::RunFrames(2);
  // The train's centre goes from 3.7 to 4 units beyond the wake distance, so it leaves the volume
  // without having been passed.
  MoveRunner(199.7f);  // nudged back: the far end of the volume leaves the train behind it
  rr::Engine::RunFrames(3);
  EXPECT_TRUE(train.activeSelf()) << "a train ahead of the runner is never taken for one passed";
  // On it runs, into the train's view again and past it.
  for (float z = 200; z < 200 + content::kWakeAhead + 3.7f + content::kGoneBehind + 5; z += 1) {
    // Moving one unit a frame lets the volume meet the train on the way, and the loop ends more
    // than 4 units beyond the point where the train lies kGoneBehind back.
    MoveRunner(z);
    rr::Engine::RunFrames(1);
  }
  EXPECT_FALSE(train.activeSelf()) << "once passed it goes as before";
}

TEST_F(Proximity, SwitchedOffItWakesNothingAndBackOnItWidensTheView) {
  rr::GameObject& cam = rr::GameObject::Create("Main Camera");
  auto& lens = cam.AddComponent<rr::Camera>();
  // A deliberately short view, so that the 100 read later can only come from switching the volume
  // back on.
  lens.farClipPlane = 3;
  cam.AddComponent<Camerafolow>();
  rr::Engine::RunFrames(1);
  volume_->GetStartrotay(false);
  rr::GameObject& coin = rr::Instantiate(content::Coin(), {0, 0.8f, Ahead(30)}, {1, 0, 0, 0});
  rr::Engine::RunFrames(2);
  EXPECT_FALSE(coin.GetComponent<Chekdestroi>()->enabled());
  volume_->GetStartrotay(true);
  EXPECT_EQ(lens.farClipPlane, 100);
  // The coin has been lying within reach all along, so being switched on must wake what is already
  // there, not just what enters later.
  rr::Engine::RunFrames(2);
  EXPECT_TRUE(coin.GetComponent<Chekdestroi>()->enabled());
}

}  // namespace
}  // namespace game::test
