// World and local poses through a hierarchy, and the Euler helpers the game's rotations use.
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

namespace rr::test {
namespace {

// Compares each component by itself and knows nothing of angles: 359.9999 and 0 count as far
// apart, so expected angles need to stay clear of that seam.
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class Transforms : public EngineFixture {};

TEST_F(Transforms, EulerAnglesRoundTripInZeroTo360) {
  for (const Vec3 e : {Vec3(0, 0, 0), Vec3(0, 90, 0), Vec3(0, 180, 0), Vec3(0, 270, 0), Vec3(30, 45, 10),
                       Vec3(350, 10, 0), Vec3(0, 0, 300), Vec3(80, 200, 20)}) {
    // The angles that come back may differ from those put in and still name the same rotation, so
    // the test compares quaternions instead of angles.
    const Vec3 back = EulerFromQuat(QuatFromEuler(e));
    const Quat a = QuatFromEuler(e), b = QuatFromEuler(back);
    // q and -q are the same rotation, so a dot product of -1 is as good a match as 1.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
  // A negative yaw comes back in the range from 0 up to but not including 360: -90 + 360 = 270.
  expectNear(EulerFromQuat(QuatFromEuler(Vec3(0, -90, 0))), Vec3(0, 270, 0));
  // Yaw applies last: a yawed and pitched object looks where the yaw says.
  const Vec3 f = QuatFromEuler(Vec3(0, 90, 0)) * Vec3(0, 0, 1);
  expectNear(f, Vec3(1, 0, 0));
}

TEST_F(Transforms, ChildrenFollowTheirParentAndKeepTheirWorldPoseWhenReparented) {
  GameObject& track = GameObject::Create("track");
  GameObject& coin = GameObject::Create("coin", &track);
  coin.transform().setLocalPosition(Vec3(2.5f, 1, 10));
  track.transform().setPosition(Vec3(0, 0, 80));
  // With the parent unrotated the positions simply add up: z is 10 + 80 = 90.
  expectNear(coin.transform().position(), Vec3(2.5f, 1, 90));
  track.transform().setEulerAngles(Vec3(0, 90, 0));
  // A yaw of 90 takes local +z to world +x and local +x to world -z. The offset (2.5, 1, 10)
  // becomes (10, 1, -2.5), and the track's z of 80 is added.
  expectNear(coin.transform().position(), Vec3(10, 1, 80 - 2.5f));

  GameObject& other = GameObject::Create("other");
  other.transform().setPosition(Vec3(5, 0, 0));
  // With true the world position is kept and the local one worked out anew: (10, 1, 77.5) less the
  // parent's (5, 0, 0) gives (5, 1, 77.5).
  coin.transform().SetParent(&other.transform(), true);
  expectNear(coin.transform().position(), Vec3(10, 1, 77.5f));
  coin.transform().SetParent(&other.transform(), false);  // already its parent: nothing changes
  expectNear(coin.transform().position(), Vec3(10, 1, 77.5f));
  GameObject& third = GameObject::Create("third");
  // With false the local position is kept instead, so the coin moves in the world from x 10 to x
  // 5, as the new parent stands at the origin.
  coin.transform().SetParent(&third.transform(), false);
  expectNear(coin.transform().localPosition(), Vec3(5, 1, 77.5f));
  // A loop is refused.
  third.transform().SetParent(&coin.transform());
  // The coin is already a child of third, so third stays a root.
  EXPECT_EQ(third.transform().parent(), nullptr);
}

TEST_F(Transforms, TranslateAndRotateInOwnOrWorldAxes) {
  GameObject& o = GameObject::Create("runner");
  o.transform().setEulerAngles(Vec3(0, 90, 0));
  o.transform().Translate(Vec3(0, 0, 5));  // own forward is world +x
  expectNear(o.transform().position(), Vec3(5, 0, 0));
  // World axes ignore the yaw of 90, so this step goes along +z, where the one before went along
  // +x.
  o.transform().Translate(Vec3(0, 0, 5), Space::World);
  expectNear(o.transform().position(), Vec3(5, 0, 5));
  o.transform().Rotate(Vec3(0, 90, 0), Space::World);
  // The turn adds to the yaw already there, 90 + 90. The tolerance is wider because the value is
  // in degrees.
  EXPECT_NEAR(o.transform().eulerAngles().y, 180.0f, 1e-3f);
  // The runner stands at (5, 0, 5), so the target lies straight ahead along +z and replaces the
  // yaw of 180.
  o.transform().LookAt(Vec3(5, 0, 100));
  expectNear(o.transform().forward(), Vec3(0, 0, 1));
}

TEST_F(Transforms, FindsChildrenByNameAndPath) {
  GameObject& runner = GameObject::Create("runner");
  GameObject& model = GameObject::Create("model", &runner);
  GameObject& head = GameObject::Create("head", &model);
  EXPECT_EQ(runner.FindChild("model"), &model);
  // A slash steps down one level, and each part must name a direct child of the part before it.
  EXPECT_EQ(runner.FindChild("model/head"), &head);
  EXPECT_EQ(runner.FindChild("head"), nullptr) << "a direct child only";
  // FindDeep looks below the direct children as well and takes a bare name.
  EXPECT_EQ(runner.transform().FindDeep("head"), &head.transform());
  // A path that breaks off gives null, not the last object it did find.
  EXPECT_EQ(runner.FindChild("model/missing"), nullptr);
}

}  // namespace
}  // namespace rr::test
