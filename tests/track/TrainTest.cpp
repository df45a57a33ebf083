// The trains that move and the track's push-backs: the oncoming train's wake and home, the intro
// train's wrap, the start-line trains, and where the runner restarts by the waterfall piece.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/Track.h"
#include "content/TrackTemplates.h"
#include "platform/engine/Log.h"
#include "track/Makeship.h"
#include "track/ShipMuvinginItro.h"
#include "track/Shipmuving.h"
#include "track/TrackFixture.h"

namespace game::test {
namespace {

// Exercises the moving trains, the row of trains at the start line and the track's push-back
// routines. The train tests place a disabled runner by hand, set the static run flag and pace
// where they matter, step frames and compare the moving body's z with its home, the place of the
// train object that owns it. The push-back tests build the whole track and let its start-up finish
// before they start a routine. TearDown restores the static flag and pace, which would otherwise
// carry over into the next test.
class Trains : public TrackFixture {
 protected:
  void TearDown() override {
    Playermuving::isplay = false;
    Playermuving::speedmuving = 15;
    TrackFixture::TearDown();
  }
};

TEST_F(Trains, TheOncomingTrainDrivesWhileTheRunnerIsNearAndFastAndGoesHomeOncePassed) {
  Playermuving& runner = Runner(0);
  runner.setEnabled(false);  // the test moves it
  rr::GameObject& train = rr::Instantiate(content::OncomingTrain(), {0, 1.6f, 500}, rr::Quat(1, 0, 0, 0));
  rr::Engine::RunFrames(1);
  // The body is what drives; the train object itself stays at z 500 and marks the home that the
  // checks below measure against.
  const rr::Ref<rr::GameObject> body = train.GetComponent<Shipmuving>()->con;
  ASSERT_TRUE(body);
  Playermuving::isplay = true;
  Playermuving::speedmuving = 15;

  MoveRunner(450);
  rr::Engine::RunFrames(10);
  EXPECT_NEAR(Z(body), 500, 1e-3) << "at exactly 50 units away it still waits";
  MoveRunner(451);
  // Thirty frames are half a second, so the body should be near z 495; the tolerance is a little
  // more than one frame's travel of 10 / 60.
  rr::Engine::RunFrames(30);
  EXPECT_NEAR(Z(body), 500 - 10 * 0.5f, 0.2f) << "10 units a second toward the runner";

  Playermuving::speedmuving = 10;
  // Compared exactly, so the body must neither creep on nor be sent home while the pace is too
  // low.
  const float held = Z(body);
  rr::Engine::RunFrames(10);
  EXPECT_EQ(Z(body), held) << "a slow run (the start ramp, a pause) leaves it standing";

  Playermuving::speedmuving = 15;
  MoveRunner(579);
  // The body stood near z 495, and one frame of driving covers only a sixth of a unit, so reading
  // 500 here means it was put back in one step.
  rr::Engine::RunFrames(1);
  EXPECT_NEAR(Z(body), 500, 1e-3) << "just past it: back home";
  MoveRunner(580);
  rr::Engine::RunFrames(10);
  EXPECT_NEAR(Z(body), 500, 1e-3) << "80 past: it stays home";
}

TEST_F(Trains, ABodyPushedPastItsLeashSnapsHome) {
  Playermuving& runner = Runner(0);
  runner.setEnabled(false);
  rr::GameObject& train = rr::Instantiate(content::OncomingTrain(), {2.5f, 1.6f, 500}, rr::Quat(1, 0, 0, 0));
  rr::Engine::RunFrames(1);
  rr::GameObject& body = *train.GetComponent<Shipmuving>()->con;
  Playermuving::isplay = true;
  MoveRunner(200);  // far: the train does not drive
  // With driving ruled out, only the distance from home can move the body: 44 is left alone and 46
  // is not, so the limit lies between them.
  body.transform().setPosition({2.5f, 1.6f, 500 - 44});
  rr::Engine::RunFrames(1);
  EXPECT_NEAR(body.transform().position().z, 456, 1e-3) << "44 away is within the leash";
  body.transform().setPosition({2.5f, 1.6f, 500 - 46});
  rr::Engine::RunFrames(1);
  EXPECT_NEAR(body.transform().position().z, 500, 1e-3);
  EXPECT_NEAR(body.transform().position().x, 2.5f, 1e-3);
}

TEST_F(Trains, ATrainHiddenPartWayStartsFromHomeWhenItsPatternIsLaidAgain) {
  Playermuving& runner = Runner(0);
  runner.setEnabled(false);
  rr::GameObject& train = rr::Instantiate(content::OncomingTrain(), {0, 1.6f, 500}, rr::Quat(1, 0, 0, 0));
  rr::Engine::RunFrames(1);
  rr::GameObject& body = *train.GetComponent<Shipmuving>()->con;
  Playermuving::isplay = true;
  MoveRunner(470);
  rr::Engine::RunFrames(60);  // a second of driving: 10 units down the lane
  ASSERT_LT(body.transform().position().z, 495.0f);
  // Passed and hidden by the track volume, then laid again further on.
  train.SetActive(false);
  // The body had driven about 10 units from home, so if that offset survived the move it would
  // show up near z 790.
  train.transform().setPosition({0, 1.6f, 800});
  train.SetActive(true);
  // No frame runs between the activation and this check, so the body must be home as soon as
  // SetActive returns.
  EXPECT_NEAR(body.transform().position().z, 800, 1e-3) << "the pattern brings it at its home";
  // At 100 units from the new home the runner is well outside the 50 within which the train
  // drives.
  MoveRunner(700);
  rr::Engine::RunFrames(30);
  EXPECT_NEAR(body.transform().position().z, 800, 1e-3) << "and it waits there for the runner";
}

TEST_F(Trains, AnIntroTrainWrapsRoundOnceItReachesTen) {
  struct Case {
    float x, after;
  };
  // The frame carries it onto x itself; then it either goes on or comes round.
  for (const Case c : {Case{9.9f, 9.9f}, Case{10, -90}}) {
    rr::GameObject& o = rr::GameObject::Create("Shipmuvingleft");
    o.transform().setEulerAngles({0, 90, 0});  // its forward is +x
    auto& drive = o.AddComponent<ShipMuvinginItro>();
    EXPECT_EQ(drive.speed, 10);
    // Any movement during this first frame does not count, as the position is set afresh
    // afterwards.
    rr::Engine::RunFrames(1);
    // One frame's travel short of the target: 9.9 starts at about 9.733 and lands on 9.9, while 10
    // starts at about 9.833, lands on 10 and comes round 100 units back, at -90.
    o.transform().setPosition({c.x - 10 / 60.0f, 1.6f, -52});
    rr::Engine::RunFrames(1);
    EXPECT_NEAR(o.transform().position().x, c.after, 1e-3) << "from x " << c.x;
    rr::Destroy(&o);
  }
  // The speed is read straight after the component is added, so it must be settled without waiting
  // for a frame.
  rr::GameObject& right = rr::GameObject::Create("Shipmuvingright");
  EXPECT_EQ(right.AddComponent<ShipMuvinginItro>().speed, -10);
}

TEST_F(Trains, TheStartLineGetsSixTrainsEveryFortyUnits) {
  // Capturing has to begin before the maker exists, or lines it logs early would be missed.
  rr::Log::StartCapture();
  rr::GameObject& maker = rr::GameObject::Create("Makeship");
  auto& m = maker.AddComponent<Makeship>();
  m.ship = content::StationaryTrain(0);
  rr::Engine::RunSeconds(2);
  int logged = 0;
  // A match at position 0 means the line begins with this text; each such line stands for one
  // train.
  for (const std::string& line : rr::Log::Captured()) logged += line.rfind("cho ra ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(logged, 6);
  // Each train starts at a multiple of 40, in a lane, with one, three or five cars 8 apart.
  int cars = 0;
  for (rr::GameObject* o : rr::GameObject::All()) {
    if (o->name() != "makeemtyshipdie" || o->parent()) continue;
    ++cars;
    const rr::Vec3 p = o->transform().position();
    EXPECT_TRUE(p.x == 0 || p.x == -2.5f || p.x == 2.5f) << p.x;
    EXPECT_FLOAT_EQ(p.y, 1.6f);
    EXPECT_EQ(static_cast<int>(p.z) % 8, 0);
    // The sixth train starts at 200 at most, and the last of five cars stands 4 * 8 further on, at
    // 232.
    EXPECT_LE(p.z, 200 + 4 * 8);
  }
  // Six trains of one car each give the lower bound, six of five cars the upper one.
  EXPECT_GE(cars, 6);
  EXPECT_LE(cars, 30);
  EXPECT_EQ(m.datalocation, m.locationship.z);
}

// The runner restarts past the waterfall piece when it crashed on it.
TEST_F(Trains, PushBacksByTheWaterfallPiece) {
  Makesupway& track = BuildTrack();
  RunStartUp();
  Playermuving& runner = Runner(0);
  runner.setEnabled(false);
  const float wz = Z(track.Map4);
  struct Case {
    bool reset;
    float at, restart;
  };
  // A crash 10 past the piece restarts at 85 after a reset and at 90 on a continue; from 95 the
  // runner is already beyond both and keeps its place.
  for (const Case c : {Case{true, 10, 85}, Case{false, 10, 90}, Case{true, 95, 95}, Case{false, 95, 95}}) {
    // The side lane makes the return to x 0 visible when the runner is moved.
    runner.transform().setPosition({2.5f, 0.8f, wz + c.at});
    if (c.reset) track.StartRoutine(track.MuvingbackAllemtyWendie());
    else track.StartRoutine(track.MuvingbackAllemtyWenhaveitemVan(false));
    rr::Engine::RunSeconds(0.5);
    EXPECT_NEAR(runner.transform().position().z, wz + c.restart, 1e-3)
        << (c.reset ? "reset" : "continue") << " at Map4 + " << c.at;
    if (c.restart != c.at) {
      EXPECT_EQ(runner.transform().position().x, 0);
    }
  }
}

TEST_F(Trains, AContinuePushBackClearsTheOldCoinsKeepsTheNewAndIgnoresASecondAsk) {
  Makesupway& track = BuildTrack();
  RunStartUp();
  Playermuving& runner = Runner(300);
  runner.setEnabled(false);
  // References are copied out beforehand because the track's own list changes during the
  // push-back; a destroyed coin then reads as false here.
  std::vector<rr::Ref<rr::GameObject>> before(track.ManagerAllcoin.begin(), track.ManagerAllcoin.end());
  ASSERT_FALSE(before.empty());
  std::vector<float> zs;
  // Heights along the track are kept by index, so the comparison below relies on allemty keeping
  // its order.
  for (const auto& o : track.allemty) zs.push_back(Z(o));
  Playermuving::isplay = true;
  track.StartRoutine(track.MuvingbackAllemtyWenhaveitemVan(true));
  track.StartRoutine(track.MuvingbackAllemtyWenhaveitemVan(true));  // while the first runs: nothing
  EXPECT_TRUE(Playermuving::isplay) << "a board crash has already stopped the run itself";
  rr::Engine::RunSeconds(1);
  // Every obstacle went 300 back, once; only the pattern laid afresh stands elsewhere.
  size_t once = 0, twice = 0;
  for (size_t i = 0; i < zs.size(); ++i) {
    // An obstacle that began at z 500 counts as moved once at 200, and as moved twice at -100,
    // which is what a second push-back taking effect would give.
    once += std::abs(Z(track.allemty[i]) - (zs[i] - 300)) < 1e-2f ? 1 : 0;
    twice += std::abs(Z(track.allemty[i]) - (zs[i] - 600)) < 1e-2f ? 1 : 0;
  }
  // Not all of them can be asked for, since the pattern laid afresh no longer stands at its old
  // place less 300.
  EXPECT_GT(once, zs.size() * 3 / 4);
  EXPECT_EQ(twice, 0u);
  for (const auto& c : before) EXPECT_FALSE(c) << "the old coins are cleared";
  int fresh = 0;
  // Entries may refer to destroyed coins, so each is tested before use; those counted lie between
  // z 276 and 356.
  for (const auto& c : track.ManagerAllcoin)
    if (c && std::abs(c->transform().position().z - 316) < 40) ++fresh;
  EXPECT_GT(fresh, 0) << "the revive coins ahead of the runner survive the clearing";
  EXPECT_TRUE(track.alowback);
  EXPECT_TRUE(Playermuving::isplay);
}

}  // namespace
}  // namespace game::test
