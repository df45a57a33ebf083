// Coins and items on the track: the magnet's reach, its pull toward the runner and its growth under the long flight, the trail
// ends passed by, the power-up flags' clearing, and the blinking pole and the shadow.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/TrackTemplates.h"
#include "track/Chekdestroi.h"
#include "track/Cotdien.h"
#include "track/TrackFixture.h"
#include "track/shader.h"

namespace game::test {
namespace {

// Places coins, a pole and a shadow on a bare track, steps the engine by frames or seconds, and
// reads back positions, speeds, flags and what is shown. Where a runner is needed its component is
// switched off, so only the pickups act. Coins are woken by hand, as no proximity volume is built
// here. The power-up flags are statics of Manageritem that outlive a test, so TearDown lowers the
// ones that these tests leave raised.
class Pickups : public TrackFixture {
 protected:
  void TearDown() override {
    Manageritem::hutcoin = Manageritem::baylongcoin = Manageritem::box = false;
    TrackFixture::TearDown();
  }
  // A coin as the proximity volume leaves it: awake.
  static rr::GameObject& AwakeCoin(const rr::Vec3& p, const char* name = nullptr) {
    // The name goes on before the component is enabled, so an end coin already carries its name
    // when it first runs.
    rr::GameObject& c = rr::Instantiate(content::Coin(), p, rr::Quat(1, 0, 0, 0));
    if (name) c.setName(name);
    c.GetComponent<Chekdestroi>()->setEnabled(true);
    return c;
  }
};

TEST_F(Pickups, TheMagnetReachesSevenAheadAndNineAroundAndLeavesTrailEnds) {
  Playermuving& runner = Runner(100);
  runner.setEnabled(false);
  Manageritem::hutcoin = true;
  struct Case {
    rr::Vec3 at;
    bool pulled;
    const char* name = nullptr;
  };
  // The ends of a jetpack trail are left where they lie, well within reach or not.
  for (const Case c : {Case{{0, 0.8f, 107}, true}, Case{{0, 0.8f, 108}, false}, Case{{2.5f, 0.8f, 106.9f}, true},
                       Case{{0, 9.9f, 101}, false}, Case{{0, 0.8f, 92}, true}, Case{{0, 0.8f, 103}, false, "coinend"},
                       Case{{0, 0.8f, 103}, false, "coinendtem2"}}) {
    rr::GameObject& coin = AwakeCoin(c.at, c.name);
    rr::Engine::RunFrames(1);
    const float moved = glm::length(coin.transform().position() - c.at);
    if (c.pulled) {
      EXPECT_GT(moved, 0.3f) << c.at.x << "," << c.at.y << "," << c.at.z;
    }
    else EXPECT_EQ(moved, 0) << c.at.x << "," << c.at.y << "," << c.at.z;
    rr::Destroy(&coin);
  }
}

// Coins in the lanes either side of the runner, ahead of it, above and below it, all come its way:
// across, back and to its height, closer every frame. The runner in the middle lane and in a side one.
TEST_F(Pickups, TheMagnetPullsCoinsFromBothSideLanesTowardTheRunner) {
  Playermuving& runner = Runner(100);
  runner.setEnabled(false);
  Manageritem::hutcoin = true;
  for (const float runnerX : {0.0f, 2.5f}) {
    const rr::Vec3 at{runnerX, 0.8f, 100};
    runner.transform().setPosition(at);
    struct Coin {
      rr::Ref<rr::GameObject> coin;
      rr::Vec3 last;
    };
    std::vector<Coin> coins;
    for (const rr::Vec3 p : {rr::Vec3{runnerX - 2.5f, 0.5f, 104}, rr::Vec3{runnerX + 2.5f, 0.5f, 104},
                             rr::Vec3{runnerX - 2.5f, 3.6f, 103}, rr::Vec3{runnerX + 2.5f, 3.6f, 97}})
      coins.push_back({rr::Ref<rr::GameObject>(AwakeCoin(p)), p});
    for (int frame = 0; frame < 6; ++frame) {
      rr::Engine::RunFrames(1);
      for (Coin& c : coins) {
        ASSERT_TRUE(c.coin) << "no coin is taken by a disabled runner";
        const rr::Vec3 now = c.coin->transform().position();
        const rr::Vec3 was = c.last;
        const std::string where = "coin from " + std::to_string(was.x) + "," + std::to_string(was.y) + "," +
                                  std::to_string(was.z) + " runner at x " + std::to_string(runnerX);
        EXPECT_LT(std::fabs(now.x - at.x), std::fabs(was.x - at.x)) << where << ": across toward the runner";
        EXPECT_LT(std::fabs(now.z - at.z), std::fabs(was.z - at.z)) << where << ": along toward the runner";
        EXPECT_LT(std::fabs(now.y - at.y), std::fabs(was.y - at.y) + 1e-6f) << where << ": to its height";
        EXPECT_LT(glm::distance(now, at), glm::distance(was, at)) << where;
        c.last = now;
      }
    }
    for (Coin& c : coins) rr::Destroy(c.coin.get());
    rr::Engine::RunFrames(1);
  }
}

TEST_F(Pickups, UnderTheLongFlightThePullGrowsEveryFrame) {
  Playermuving& runner = Runner(100);
  runner.setEnabled(false);
  Manageritem::hutcoin = true;
  Manageritem::baylongcoin = true;
  rr::GameObject& coin = AwakeCoin({0, 0.8f, 107});
  rr::Engine::RunFrames(1);  // wakes
  auto& pull = *coin.GetComponent<Chekdestroi>();
  // Read after the waking frame, so that frame's effect on the speed is not counted. The growth is
  // per frame, not per second: four frames multiply the speed by 1.3 four times, about 2.86 in
  // all.
  const float start = pull.speed;
  rr::Engine::RunFrames(4);
  EXPECT_NEAR(pull.speed, start * std::pow(1.3f, 4), 1e-3f);
  Manageritem::baylongcoin = false;
  rr::Engine::RunFrames(1);
  EXPECT_EQ(pull.speed, 10) << "back to its own pace";
}

// Each end coin passed untouched brings the runner down on its own: up to three starts.
TEST_F(Pickups, PassedTrailEndsEachEndTheFlight) {
  Playermuving& runner = Runner(100);
  runner.setEnabled(false);
  // Lets the runner's own start-up routines begin first, so that the count taken next is a steady
  // baseline.
  rr::Engine::RunFrames(2);
  const size_t routines = runner.runningRoutines();
  rr::Ref<rr::GameObject> ahead = AwakeCoin({0, 14.9f, 101}, "coinend");
  // One passed coin in each lane, a unit behind the runner. The Refs test false once their objects
  // are destroyed, which is how the checks below see a coin go.
  rr::Ref<rr::GameObject> passed[3] = {AwakeCoin({-2.5f, 14.9f, 99}, "coinend"), AwakeCoin({0, 14.9f, 99}, "coinend"),
                                       AwakeCoin({2.5f, 14.9f, 99}, "coinend")};
  rr::Engine::RunFrames(2);
  for (const auto& c : passed) EXPECT_FALSE(c) << "a passed end coin goes";
  EXPECT_TRUE(ahead) << "one still ahead waits";
  EXPECT_EQ(runner.runningRoutines(), routines + 3);
  EXPECT_TRUE(runner.delayleftright);

  // The end of the long flight has its own coin name, and passing it must also lower the flag.
  Manageritem::baylongcoin = true;
  rr::Ref<rr::GameObject> longEnd = AwakeCoin({0, 14.9f, 99}, "coinendtem2");
  rr::Engine::RunFrames(2);
  EXPECT_FALSE(longEnd);
  EXPECT_FALSE(Manageritem::baylongcoin) << "the long flight is over";
}

TEST_F(Pickups, ClearingThePowerUpsKeepsTheMysteryBox) {
  Manageritem::giay = Manageritem::x2coin = Manageritem::hutcoin = Manageritem::baycoin = true;
  Manageritem::baylongcoin = Manageritem::van = Manageritem::usingbayitembuy = Manageritem::box = true;
  // No frame runs between this and the checks, so the flags must already be down when AddComponent
  // returns.
  auto& items = rr::GameObject::Create("Manageritem").AddComponent<Manageritem>();
  EXPECT_FALSE(Manageritem::giay || Manageritem::x2coin || Manageritem::hutcoin || Manageritem::baycoin ||
               Manageritem::baylongcoin || Manageritem::van || Manageritem::usingbayitembuy)
      << "a new scene starts with none";
  EXPECT_TRUE(Manageritem::box);
  Manageritem::van = Manageritem::hutcoin = true;
  items.DeleteAllItemWendie();
  EXPECT_FALSE(Manageritem::van || Manageritem::hutcoin);
  EXPECT_TRUE(Manageritem::box) << "still to be opened after the run";
}

// A woken coin turns about the vertical at 150 degrees a second once its random start has passed;
// one left far behind the runner, where the camera never looks, stays as it is.
TEST_F(Pickups, AwakeCoinsSpinAboutTheVerticalUnlessLeftFarBehind) {
  Playermuving& runner = Runner(100);
  runner.setEnabled(false);
  struct Case {
    float z;
    bool spins;
  };
  for (const Case c : {Case{110, true}, Case{95, true}, Case{71, true}, Case{69, false}, Case{20, false}}) {
    rr::GameObject& coin = AwakeCoin({2.5f, 0.8f, c.z});
    rr::Transform& look = coin.transform().Find("Coincon")->gameObject().transform();
    rr::Engine::RunSeconds(1.05);  // past the start, which comes within the first second
    const rr::Quat before = look.rotation();
    rr::Engine::RunSeconds(0.2);
    const rr::Quat turn = look.rotation() * glm::inverse(before);
    const float degrees = glm::degrees(glm::angle(turn));
    if (c.spins) {
      EXPECT_NEAR(degrees, 30, 1.5f) << "coin at z " << c.z;
      EXPECT_NEAR(std::fabs(glm::axis(turn).y), 1, 1e-3f) << "coin at z " << c.z;
    } else {
      EXPECT_EQ(look.rotation(), before) << "coin at z " << c.z;
    }
    rr::Destroy(&coin);
  }
}

TEST_F(Pickups, ThePoleBlinksFromItsFirstHalfSecondAndTheShadowFollowsTheRoofs) {
  rr::GameObject& pole = rr::Instantiate(content::PowerPole(), {4, 1, 50}, rr::Quat(1, 0, 0, 0));
  rr::GameObject& lamp = *pole.GetComponent<Cotdien>()->Child;
  // The lamp switches at 0.5 s and again at 1.0 s. The checks fall at 0.45, 0.55 and 1.05 s, a few
  // frames clear of each switch, so rounding to whole frames cannot tip them.
  rr::Engine::RunSeconds(0.45);
  EXPECT_TRUE(lamp.activeSelf());
  rr::Engine::RunSeconds(0.1);
  EXPECT_FALSE(lamp.activeSelf()) << "the first blink hides it";
  rr::Engine::RunSeconds(0.5);
  EXPECT_TRUE(lamp.activeSelf());

  Playermuving& runner = Runner(30);
  runner.setEnabled(false);
  rr::GameObject& blob = rr::GameObject::Create("shadow");
  blob.AddComponent<shader>().playertaget = runner.gameObject();
  // The roof test is strict: a runner at 4.2 puts the shadow at 3, while exactly 4.0 still gives
  // the ground height of -0.15, as 0.8 does.
  for (const float y : {4.2f, 4.0f, 0.8f}) {
    runner.transform().setPosition({2.5f, y, 30});
    rr::Engine::RunFrames(1);
    EXPECT_EQ(blob.transform().position(), rr::Vec3(2.5f, y > 4 ? 3 : -0.15f, 30)) << "runner at y " << y;
  }
}

}  // namespace
}  // namespace game::test
