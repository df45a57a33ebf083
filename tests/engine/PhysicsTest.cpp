// The physics world through the real engine: bodies falling and resting, contacts beginning,
// continuing and ending, triggers travelling with a kinematic body, shapes changing at run time,
// and the game's ways of moving things (directly through transforms, in batches).
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/BoxCollider.h"
#include "platform/engine/CapsuleCollider.h"
#include "platform/engine/Collision.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PhysicsMemory.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Time.h"
#include "support/EngineFixture.h"

namespace rr::test {
namespace {

// One event as a component saw it.
struct Seen {
  std::string phase;  // enter, stay, exit, tenter, tstay, texit
  uint64_t frame = 0;
  std::string other;  // the other object's name ("" when gone)
  std::string tag;
  Vec3 normal{0};
  Ref<GameObject> otherRef;
  Collider* otherCollider = nullptr;
};

class ContactLog : public Component {
 public:
  std::vector<Seen> seen;
  // Runs after each event is written down.
  std::function<void(const Seen&)> react;

  void OnCollisionEnter(const Collision& c) override { solid("enter", c); }
  void OnCollisionStay(const Collision& c) override { solid("stay", c); }
  void OnCollisionExit(const Collision& c) override { solid("exit", c); }
  void OnTriggerEnter(Collider& c) override { trigger("tenter", c); }
  void OnTriggerStay(Collider& c) override { trigger("tstay", c); }
  void OnTriggerExit(Collider& c) override { trigger("texit", c); }

  int count(const std::string& phase) const {
    int n = 0;
    for (const Seen& s : seen) n += s.phase == phase;
    return n;
  }
  int count(const std::string& phase, const std::string& other) const {
    int n = 0;
    for (const Seen& s : seen) n += s.phase == phase && s.other == other;
    return n;
  }
  const Seen* first(const std::string& phase) const {
    for (const Seen& s : seen)
      if (s.phase == phase) return &s;
    return nullptr;
  }

 private:
  void solid(const char* phase, const Collision& c) {
    Seen s{phase, Time::frameCount(), c.object ? c.object->name() : "", std::string(c.tag), c.normal, c.gameObject,
           c.collider};
    EXPECT_EQ(c.object, c.gameObject.get());
    seen.push_back(s);
    if (react) react(seen.back());
  }
  void trigger(const char* phase, Collider& c) {
    seen.push_back(Seen{phase, Time::frameCount(), c.gameObject().name(), c.gameObject().tag(), Vec3(0),
                        Ref<GameObject>(&c.gameObject()), &c});
    if (react) react(seen.back());
  }
};

class Clickable : public Component {
 public:
  int clicks = 0;
  void OnMouseDown() override { ++clicks; }
};

class Physics : public EngineFixture {
 protected:
  static GameObject& Box(const std::string& name, const Vec3& position, const Vec3& size, const std::string& tag = "",
                         bool trigger = false, GameObject* parent = nullptr) {
    GameObject& o = GameObject::Create(name, parent);
    if (!tag.empty()) o.setTag(tag);
    o.transform().setPosition(position);
    auto& box = o.AddComponent<BoxCollider>();
    box.setSize(size);
    box.setIsTrigger(trigger);
    return o;
  }
  // Ground whose top is at y = 0.
  static GameObject& Ground(const std::string& name = "ground") {
    return Box(name, Vec3(0, -0.5f, 0), Vec3(20, 1, 200), "ground");
  }
  // The runner's standing shape: resting on a top at y = -0.165 puts it at y = 0.8.
  static GameObject& Runner(const Vec3& position, bool gravity = true) {
    GameObject& o = GameObject::Create("runner");
    o.setTag("Player");
    o.transform().setPosition(position);
    o.AddComponent<CapsuleCollider>().SetShape(Vec3(0, -0.08f, 0), 0.46f, 1.77f);
    auto& rb = o.AddComponent<Rigidbody>();
    rb.setFreezeRotation(true);
    rb.setUseGravity(gravity);
    return o;
  }
  static ContactLog& Watch(GameObject& o) { return o.AddComponent<ContactLog>(); }
};

TEST_F(Physics, RestingCapsuleBeginsOnceContinuesEveryStepAndEndsOnceWhenLifted) {
  GameObject& ground = Ground();
  ContactLog& groundLog = Watch(ground);
  GameObject& runner = Runner(Vec3(0, 1.5f, 0));
  ContactLog& log = Watch(runner);

  Engine::RunFrames(90);
  ASSERT_EQ(log.count("enter"), 1);
  EXPECT_EQ(groundLog.count("enter"), 1);
  EXPECT_EQ(log.count("exit"), 0);
  const Seen& enter = *log.first("enter");
  EXPECT_EQ(enter.other, "ground");
  EXPECT_EQ(enter.tag, "ground");
  EXPECT_GT(enter.normal.y, 0.99f);  // from the ground up toward the runner
  EXPECT_LT(groundLog.first("enter")->normal.y, -0.99f);
  EXPECT_EQ(groundLog.first("enter")->other, "runner");
  // Every step after the landing continues the contact, without a gap.
  EXPECT_EQ(log.count("stay"), static_cast<int>(Time::frameCount() - enter.frame));
  EXPECT_NEAR(runner.transform().position().y, 0.965f, 0.02f);  // capsule bottom on the top at 0
  EXPECT_NEAR(runner.GetComponent<Rigidbody>()->velocity().y, 0, 0.05f);
  EXPECT_EQ(PhysicsWorld::touchingPairs(), 1);
  EXPECT_EQ(PhysicsWorld::bodyCount(), 1);
  EXPECT_EQ(PhysicsWorld::colliderCount(), 2);

  auto& rb = *runner.GetComponent<Rigidbody>();
  rb.setUseGravity(false);
  rb.setVelocity(Vec3(0));
  runner.transform().setPosition(Vec3(0, 4, 0));
  const int staysBefore = log.count("stay");
  Engine::RunFrames(10);
  EXPECT_EQ(log.count("exit"), 1);
  EXPECT_EQ(groundLog.count("exit"), 1);
  EXPECT_EQ(log.count("stay"), staysBefore);
  EXPECT_EQ(log.count("enter"), 1);
  EXPECT_EQ(PhysicsWorld::touchingPairs(), 0);
  EXPECT_NEAR(runner.transform().position().y, 4, 1e-4f);  // no gravity: it stays where it was put
}

// Bullet keeps contact points a little beyond touching; only those within the threshold count.
// Beside a box turned 45 degrees their bounds overlap well before the shapes meet.
TEST_F(Physics, TouchingMeansWithinTheContactThreshold) {
  struct Case {
    float gap;
    bool touching;
  };
  for (const Case& c : {Case{0.004f, true}, Case{0.016f, false}, Case{0.1f, false}}) {
    SCOPED_TRACE(c.gap);
    Engine::Shutdown();
    GameObject& post = Box("post", Vec3(0), Vec3(2, 2, 2));
    post.transform().setEulerAngles(Vec3(0, 45, 0));
    const Vec3 outward = glm::normalize(Vec3(1, 0, 1));  // a face normal of the turned box
    GameObject& runner = Runner(outward * (1 + 0.46f + c.gap) + Vec3(0, 0.3f, 0), false);
    ContactLog& log = Watch(runner);
    Engine::RunFrames(3);
    EXPECT_EQ(log.count("enter", "post"), c.touching ? 1 : 0);
    EXPECT_EQ(PhysicsWorld::touchingPairs(), c.touching ? 1 : 0);
  }
}

// Trigger overlaps are decided by exact shape tests; each pairing is checked just within the
// contact threshold and just beyond it, turned boxes included.
TEST_F(Physics, TriggerOverlapsFollowTheShapes) {
  enum class Kind { Sphere, Box, Capsule };
  struct Shape {
    Kind kind;
    Vec3 euler{0};
  };
  struct Case {
    const char* name;
    Shape trigger, other;
    Vec3 direction;  // the other's centre lies along it
    float touching;  // centre distance at which the surfaces meet
  };
  auto add = [](GameObject& o, const Shape& s) -> Collider& {
    o.transform().setEulerAngles(s.euler);
    switch (s.kind) {
      case Kind::Sphere: return o.AddComponent<SphereCollider>();  // radius 0.5
      case Kind::Box: return o.AddComponent<BoxCollider>();        // size 1
      case Kind::Capsule: {
        auto& c = o.AddComponent<CapsuleCollider>();
        c.SetShape(Vec3(0), 0.3f, 2);  // the segment runs from -0.7 to 0.7 along its y
        return c;
      }
    }
    return o.AddComponent<SphereCollider>();
  };
  const float edge = std::sqrt(0.5f);  // half the diagonal of a unit square
  const Case cases[] = {
      {"sphere-sphere", {Kind::Sphere}, {Kind::Sphere}, Vec3(1, 1, 0), 1},
      {"sphere-box face", {Kind::Sphere}, {Kind::Box}, Vec3(1, 0, 0), 1},
      {"sphere-box corner", {Kind::Sphere}, {Kind::Box, Vec3(0, 45, 0)}, Vec3(1, 0, 0), 0.5f + edge},
      {"box-box turned", {Kind::Box}, {Kind::Box, Vec3(0, 45, 0)}, Vec3(1, 0, 0), 0.5f + edge},
      {"box-box edge to edge", {Kind::Box, Vec3(0, 0, 45)}, {Kind::Box, Vec3(0, 45, 0)}, Vec3(1, 0, 0), 2 * edge},
      {"capsule-sphere side", {Kind::Capsule}, {Kind::Sphere}, Vec3(1, 0, 0), 0.8f},
      {"capsule-sphere cap", {Kind::Capsule}, {Kind::Sphere}, Vec3(0, 1, 0), 1.5f},
      {"capsule lying-sphere", {Kind::Capsule, Vec3(0, 0, 90)}, {Kind::Sphere}, Vec3(1, 0, 0), 1.5f},
      {"capsule-box", {Kind::Capsule}, {Kind::Box}, Vec3(0, 0, 1), 0.8f},
      {"box-capsule lying", {Kind::Box}, {Kind::Capsule, Vec3(0, 0, 90)}, Vec3(1, 0, 0), 1.5f},
      {"capsule-capsule crossing", {Kind::Capsule}, {Kind::Capsule, Vec3(0, 0, 90)}, Vec3(0, 0, 1), 0.6f},
  };
  for (const Case& c : cases) {
    for (float gap : {0.006f, 0.03f}) {
      SCOPED_TRACE(std::string(c.name) + " gap " + std::to_string(gap));
      Engine::Shutdown();
      GameObject& probe = GameObject::Create("probe");
      add(probe, c.trigger).setIsTrigger(true);
      probe.AddComponent<Rigidbody>().setIsKinematic(true);
      ContactLog& log = Watch(probe);
      GameObject& thing = GameObject::Create("thing");
      thing.transform().setPosition(glm::normalize(c.direction) * (c.touching + gap));
      add(thing, c.other);
      Engine::RunFrames(2);
      EXPECT_EQ(log.count("tenter", "thing"), gap < PhysicsWorld::kContactThreshold ? 1 : 0);
    }
  }
}

// Most of what a proximity volume meets lies wholly inside it; that must read as overlapping
// whatever the shape and whether the volume is turned, and a thing only partly inside still counts.
TEST_F(Physics, ThingsInsideAVolumeOverlapItTurnedOrNot) {
  enum class Kind { Sphere, Box, Capsule };
  struct Case {
    const char* name;
    Kind kind;
    float volumeYaw;
    Vec3 position;  // of the thing; the volume is 10 x 4 x 10 about the origin
    bool overlaps;
  };
  const Case cases[] = {
      {"sphere inside", Kind::Sphere, 0, Vec3(3, 1, -4), true},
      {"turned box inside", Kind::Box, 0, Vec3(-4, 0, 4), true},
      {"capsule inside", Kind::Capsule, 0, Vec3(0, 0, 0), true},
      {"box inside a turned volume", Kind::Box, 30, Vec3(2, 0, 1), true},
      {"box half out of a side", Kind::Box, 0, Vec3(5, 0, 0), true},
      {"box half out of a turned volume", Kind::Box, 30, Vec3(0, 2, 0), true},
      {"box just past a side", Kind::Box, 0, Vec3(5.73f, 0, 0), false},
      {"sphere in a corner the turned volume leaves out", Kind::Sphere, 30, Vec3(4.3f, 0, 4.3f), false},
      {"sphere just past the top", Kind::Sphere, 0, Vec3(0, 2.53f, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Shutdown();
    GameObject& volume = Box("volume", Vec3(0), Vec3(10, 4, 10), "", true);
    volume.transform().setEulerAngles(Vec3(0, c.volumeYaw, 0));
    volume.AddComponent<Rigidbody>().setIsKinematic(true);
    ContactLog& log = Watch(volume);
    GameObject& thing = GameObject::Create("thing");
    thing.transform().setPosition(c.position);
    switch (c.kind) {
      case Kind::Sphere: thing.AddComponent<SphereCollider>(); break;  // radius 0.5
      case Kind::Box:
        thing.transform().setEulerAngles(Vec3(0, 45, 0));
        thing.AddComponent<BoxCollider>();  // size 1: reaches 0.71 along x and z when turned
        break;
      case Kind::Capsule: thing.AddComponent<CapsuleCollider>().SetShape(Vec3(0), 0.3f, 2); break;
    }
    Engine::RunFrames(3);
    EXPECT_EQ(log.count("tenter", "thing"), c.overlaps ? 1 : 0);
    EXPECT_EQ(log.count("tstay", "thing"), c.overlaps ? 2 : 0);
  }
}

// Stays go out for every touching pair and step, but only to objects with a component that takes
// them: on the other side of the pair, on the body's object above a collider, or on an object a
// handler gave a listener earlier in the same step.
TEST_F(Physics, StaysReachWhoeverTakesThem) {
  GameObject& carrier = GameObject::Create("carrier");
  carrier.AddComponent<Rigidbody>().setIsKinematic(true);
  Box("volume", Vec3(0), Vec3(6, 2, 6), "", true, &carrier);
  GameObject& coin = GameObject::Create("coin");
  coin.AddComponent<SphereCollider>().setIsTrigger(true);
  Box("crate", Vec3(2, 0, 2), Vec3(1, 1, 1));
  GameObject& far = GameObject::Create("far");
  far.transform().setPosition(Vec3(50, 0, 0));
  far.AddComponent<Rigidbody>().setIsKinematic(true);
  Box("farVolume", Vec3(50, 0, 0), Vec3(6, 2, 6), "", true, &far);
  GameObject& farCrate = Box("farCrate", Vec3(50, 0, 0), Vec3(1, 1, 1));
  Engine::RunFrames(3);  // nobody listens yet

  // Only the coin's side listens: it hears the volume from the next step on.
  ContactLog& coinLog = Watch(coin);
  Engine::RunFrames(2);
  EXPECT_EQ(coinLog.count("tstay", "volume"), 2);
  EXPECT_EQ(coinLog.count("tenter"), 0);

  // The volume's collider has no listener on its own object, its body's object does.
  ContactLog& carrierLog = Watch(carrier);
  Engine::RunFrames(2);
  EXPECT_EQ(carrierLog.count("tstay", "crate"), 2);
  EXPECT_EQ(carrierLog.count("tstay", "coin"), 2);

  // The far pair comes after the coin's in the step (its colliders are younger): a listener the
  // coin's handler adds to the far crate hears that pair's stay in the same step.
  ContactLog* farLog = nullptr;
  coinLog.react = [&](const Seen& s) {
    if (s.phase == "tstay" && !farLog) farLog = &Watch(farCrate);
  };
  Engine::RunFrames(1);
  ASSERT_NE(farLog, nullptr);
  EXPECT_EQ(farLog->count("tstay", "farVolume"), 1);
}

TEST_F(Physics, PairsTakenOutByAHandlerStillGoOutThatStepAndEndTheNext) {
  GameObject& carrier = GameObject::Create("carrier");
  carrier.AddComponent<Rigidbody>().setIsKinematic(true);
  Box("volume", Vec3(0), Vec3(8, 2, 8), "", true, &carrier);
  GameObject& crate1 = Box("crate1", Vec3(-2, 0, 0), Vec3(1, 1, 1));
  GameObject& crate2 = Box("crate2", Vec3(0, 0, 0), Vec3(1, 1, 1));
  GameObject& crate3 = Box("crate3", Vec3(2, 0, 0), Vec3(1, 1, 1));
  Engine::RunFrames(2);
  ASSERT_EQ(PhysicsWorld::touchingPairs(), 3);
  ContactLog& log = Watch(carrier);
  // In one step the first crate's stay switches the third off, takes the second out and puts it
  // straight back, and switches the first (already told) off too.
  uint64_t cut = 0;
  log.react = [&](const Seen& s) {
    if (cut || s.phase != "tstay" || s.other != "crate1") return;
    cut = s.frame;
    crate3.GetComponent<BoxCollider>()->setEnabled(false);
    crate2.SetActive(false);
    crate2.SetActive(true);
    crate1.GetComponent<BoxCollider>()->setEnabled(false);
  };
  Engine::RunFrames(3);
  ASSERT_NE(cut, 0u);
  std::vector<std::string> inCut, after;
  for (const Seen& s : log.seen) {
    if (s.frame == cut) inCut.push_back(s.phase + " " + s.other);
    if (s.frame == cut + 1) after.push_back(s.phase + " " + s.other);
  }
  EXPECT_EQ(inCut, (std::vector<std::string>{"tstay crate1", "tstay crate2", "tstay crate3"}));
  // The ends first, in the order the colliders left; then the crate that came back begins again.
  EXPECT_EQ(after, (std::vector<std::string>{"texit crate3", "texit crate2", "texit crate1", "tenter crate2"}));
  EXPECT_EQ(log.count("tstay", "crate1"), 1);
  EXPECT_EQ(log.count("tstay", "crate3"), 1);
  EXPECT_EQ(PhysicsWorld::touchingPairs(), 1);
}

TEST_F(Physics, EventsReachTheColliderObjectAndTheBodyObjectAboveIt) {
  GameObject& ground = Ground();
  ContactLog& groundLog = Watch(ground);
  GameObject& root = GameObject::Create("root");
  root.transform().setPosition(Vec3(0, 2, 0));
  root.AddComponent<Rigidbody>().setFreezeRotation(true);
  ContactLog& rootLog = Watch(root);
  GameObject& feet = Box("feet", Vec3(0, 1.5f, 0), Vec3(1, 1, 1), "", false, &root);
  ContactLog& feetLog = Watch(feet);
  EXPECT_EQ(feet.GetComponent<BoxCollider>()->attachedRigidbody(), root.GetComponent<Rigidbody>());

  Engine::RunFrames(60);
  EXPECT_EQ(rootLog.count("enter", "ground"), 1);
  EXPECT_EQ(feetLog.count("enter", "ground"), 1);
  ASSERT_EQ(groundLog.count("enter"), 1);
  EXPECT_EQ(groundLog.first("enter")->other, "feet");
  // The child's box (centre 0.5 below the root) rests on the top at y = 0.
  EXPECT_NEAR(root.transform().position().y, 1.0f, 0.02f);
  EXPECT_NEAR(feet.transform().position().y, 0.5f, 0.02f);
}

// Bullet lists a pair in the order its objects entered the world; the normal must not care.
TEST_F(Physics, SideHitGivesSidewaysNormalsWhicheverCameFirst) {
  for (bool wallFirst : {true, false}) {
    SCOPED_TRACE(wallFirst ? "wall first" : "runner first");
    Engine::Shutdown();
    GameObject* wall = wallFirst ? &Box("train", Vec3(2, 0.8f, 0), Vec3(1, 4, 4), "ship") : nullptr;
    GameObject& runner = Runner(Vec3(0, 0.8f, 0), false);
    if (!wall) wall = &Box("train", Vec3(2, 0.8f, 0), Vec3(1, 4, 4), "ship");
    ContactLog& log = Watch(runner);
    ContactLog& wallLog = Watch(*wall);
    runner.GetComponent<Rigidbody>()->setVelocity(Vec3(5, 0, 0));

    Engine::RunFrames(30);
    ASSERT_EQ(log.count("enter"), 1);
    EXPECT_EQ(log.first("enter")->tag, "ship");
    EXPECT_LT(log.first("enter")->normal.x, -0.99f);  // from the train toward the runner
    ASSERT_EQ(wallLog.count("enter"), 1);
    EXPECT_GT(wallLog.first("enter")->normal.x, 0.99f);
    // No bounce: the runner stops against the side.
    EXPECT_NEAR(runner.GetComponent<Rigidbody>()->velocity().x, 0, 0.05f);
    EXPECT_NEAR(runner.transform().position().x, 2 - 0.5f - 0.46f, 0.03f);
  }
}

TEST_F(Physics, KinematicTriggerVolumeSeesStaticCollidersComeAndGoWithoutTheRunnerTouchingThem) {
  GameObject& runner = Runner(Vec3(0, 0.8f, 0), false);
  ContactLog& runnerLog = Watch(runner);
  // The proximity volume travels with the runner as a child with its own kinematic body.
  GameObject& volume = Box("volume", Vec3(0, 0.8f, 0), Vec3(8, 2, 2), "", true, &runner);
  volume.AddComponent<Rigidbody>().setIsKinematic(true);
  ContactLog& volumeLog = Watch(volume);
  // Beside the runner's lane: a solid obstacle with a coin inside it (two statics overlapping).
  GameObject& obstacle = Box("obstacle", Vec3(2.5f, 0.8f, 10), Vec3(1, 1, 1), "ship");
  ContactLog& obstacleLog = Watch(obstacle);
  GameObject& coin = GameObject::Create("coin");
  coin.setTag("coin");
  coin.transform().setPosition(Vec3(2.5f, 0.8f, 10));
  coin.AddComponent<SphereCollider>().setRadius(0.3f);
  coin.GetComponent<SphereCollider>()->setIsTrigger(true);
  ContactLog& coinLog = Watch(coin);

  // The game moves the runner forward itself, 0.25 a frame, from z = 0 to z = 20.
  for (int i = 0; i < 80; ++i) {
    runner.transform().setPosition(runner.transform().position() + Vec3(0, 0, 0.25f));
    Engine::RunFrames(1);
  }
  EXPECT_EQ(volumeLog.count("tenter", "obstacle"), 1);
  EXPECT_EQ(volumeLog.count("texit", "obstacle"), 1);
  EXPECT_EQ(volumeLog.count("tenter", "coin"), 1);
  EXPECT_EQ(volumeLog.count("texit", "coin"), 1);
  EXPECT_GT(volumeLog.count("tstay", "coin"), 2);
  EXPECT_EQ(coinLog.count("tenter", "volume"), 1);
  EXPECT_EQ(coinLog.count("texit", "volume"), 1);
  EXPECT_EQ(obstacleLog.count("tenter", "volume"), 1);
  // Static against static reports nothing; the runner never touched what entered its volume.
  EXPECT_EQ(obstacleLog.count("tenter", "coin") + coinLog.count("tenter", "obstacle"), 0);
  for (const Seen& s : runnerLog.seen) EXPECT_EQ(s.other, "volume") << s.phase;
  EXPECT_EQ(volume.GetComponent<BoxCollider>()->attachedRigidbody(), volume.GetComponent<Rigidbody>());
  EXPECT_NEAR(volume.transform().position().z, 20, 1e-3f);
}

TEST_F(Physics, TriggerOnAFallingBodyTravelsWithIt) {
  Ground();
  GameObject& body = Runner(Vec3(0, 5, 0));
  // A small probe hanging 2 below, on the body's own object (a second collider beside the capsule).
  auto& probe = body.AddComponent<SphereCollider>();
  probe.setRadius(0.1f);
  probe.setCenter(Vec3(0, -2, 0));
  probe.setIsTrigger(true);
  // And one inside the capsule, which the body must not report touching.
  auto& core = body.AddComponent<SphereCollider>();
  core.setRadius(0.3f);
  core.setIsTrigger(true);
  ContactLog& log = Watch(body);
  float yAtTouch = 0;
  log.react = [&](const Seen& s) {
    if (s.phase == "tenter") yAtTouch = body.transform().position().y;
  };
  Engine::RunFrames(90);
  EXPECT_EQ(probe.attachedRigidbody(), body.GetComponent<Rigidbody>());
  ASSERT_EQ(log.count("tenter", "ground"), 1);
  // It met the ground on the way down (told a step after it was found there), well before the
  // body itself landed.
  EXPECT_NEAR(yAtTouch, 2.0f, 0.15f);
  ASSERT_EQ(log.count("enter", "ground"), 1);
  EXPECT_LT(log.first("tenter")->frame + 5, log.first("enter")->frame);
  // A body's own triggers never report the body.
  EXPECT_EQ(log.count("tenter", "runner"), 0);
}

TEST_F(Physics, CollidersFollowTheBodyAboveThem) {
  Ground();
  GameObject& crate = Box("crate", Vec3(4, 3, 0), Vec3(1, 1, 1));
  auto& box = *crate.GetComponent<BoxCollider>();
  GameObject& cart = GameObject::Create("cart");
  cart.transform().setPosition(Vec3(4, 2, 0));
  auto& rb = cart.AddComponent<Rigidbody>();
  rb.setFreezeRotation(true);
  rb.setUseGravity(false);
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  Engine::RunFrames(2);
  EXPECT_NEAR(crate.transform().position().y, 3, 1e-5f);  // static: it does not fall

  // Put under the cart, the crate becomes the cart's part and rides with it.
  crate.transform().SetParent(&cart.transform());
  rb.setUseGravity(true);
  Engine::RunFrames(90);
  EXPECT_EQ(box.attachedRigidbody(), &rb);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(cart.transform().position().y, -0.5f, 0.02f);
  ContactLog& log = Watch(crate);
  Engine::RunFrames(2);
  EXPECT_GE(log.count("stay", "ground"), 1);

  // Without the body the crate is static again: it stays put, and static against static ends.
  Engine::Destroy(&rb);
  Engine::RunFrames(3);
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  EXPECT_TRUE(box.inWorld());
  EXPECT_EQ(PhysicsWorld::bodyCount(), 0);
  EXPECT_EQ(log.count("exit", "ground"), 1);
  crate.transform().setPosition(Vec3(0, 10, 0));
  RaycastHit hit;
  ASSERT_TRUE(PhysicsWorld::Raycast(Vec3(0, 20, 0), Vec3(0, -1, 0), 100, hit));
  EXPECT_EQ(hit.collider, &box);
  EXPECT_NEAR(hit.point.y, 10.5f, 1e-3f);
}

TEST_F(Physics, ShrinkingTheCapsuleRebuildsItsShape) {
  Box("ground", Vec3(0, -0.665f, 0), Vec3(20, 1, 200), "ground");  // top at -0.165
  // A high barrier: the standing capsule (top 1.605) hits it, the short one (top 0.85) passes.
  struct Case {
    const char* name;
    bool roll;
    bool hits;
  };
  for (const Case& c : {Case{"standing", false, true}, Case{"rolling", true, false}}) {
    SCOPED_TRACE(c.name);
    GameObject& barrier = Box(std::string("barrier-") + c.name, Vec3(0, 1.45f, 6), Vec3(3, 1.1f, 1), "thanhchan");
    GameObject& runner = Runner(Vec3(0, 0.8f, 0));
    ContactLog& log = Watch(runner);
    Engine::RunFrames(5);
    if (c.roll) runner.GetComponent<CapsuleCollider>()->SetShape(Vec3(0, -0.45f, 0), 0.46f, 1);
    for (int i = 0; i < 100; ++i) {
      runner.transform().setPosition(runner.transform().position() + Vec3(0, 0, 0.12f));
      Engine::RunFrames(1);
    }
    EXPECT_EQ(log.count("enter", barrier.name()), c.hits ? 1 : 0);
    if (!c.hits) {
      EXPECT_NEAR(runner.transform().position().y, 0.8f, 0.03f);
    }
    Destroy(&runner);
    Destroy(&barrier);
    Engine::RunFrames(1);
  }

  // Raising the capsule's bottom inside the body lets the body drop until it rests again.
  GameObject& runner = Runner(Vec3(0, 0.8f, 0));
  Engine::RunFrames(30);
  EXPECT_NEAR(runner.transform().position().y, 0.8f, 0.02f);
  runner.GetComponent<CapsuleCollider>()->SetShape(Vec3(0, 0.3f, 0), 0.46f, 1);
  Engine::RunFrames(60);
  EXPECT_NEAR(runner.transform().position().y, -0.165f - 0.3f + 0.5f, 0.02f);
}

TEST_F(Physics, ColliderLeavingTheWorldDuringContactEndsIt) {
  enum class Way { DisableComponent, DeactivateObject };
  for (Way way : {Way::DisableComponent, Way::DeactivateObject}) {
    SCOPED_TRACE(way == Way::DisableComponent ? "disable" : "deactivate");
    Engine::Shutdown();
    Box("floor", Vec3(0, -10.5f, 0), Vec3(20, 1, 20), "floor");
    GameObject& ledge = Box("ledge", Vec3(0, -0.5f, 0), Vec3(4, 1, 4), "upcamera");
    ContactLog& ledgeLog = Watch(ledge);
    GameObject& runner = Runner(Vec3(0, 1.2f, 0));
    ContactLog& log = Watch(runner);
    // The runner's handler takes the ledge away while they touch (like hiding a passed obstacle).
    log.react = [&](const Seen& s) {
      if (s.phase != "stay" || s.other != "ledge" || log.count("stay") != 3) return;
      if (way == Way::DisableComponent) ledge.GetComponent<BoxCollider>()->setEnabled(false);
      else ledge.SetActive(false);
    };
    Engine::RunFrames(150);
    ASSERT_EQ(log.count("enter", "ledge"), 1);
    ASSERT_EQ(log.count("exit", "ledge"), 1);
    EXPECT_EQ(log.count("stay", "ledge"), 3);
    const Seen& exit = *log.first("exit");
    EXPECT_EQ(exit.tag, "upcamera");
    EXPECT_TRUE(exit.otherRef);  // hidden, not destroyed
    EXPECT_EQ(exit.otherCollider, ledge.GetComponent<BoxCollider>());
    // The ledge's own component hears the end too while it is still active.
    EXPECT_EQ(ledgeLog.count("exit"), way == Way::DisableComponent ? 1 : 0);
    // Nothing holds the runner up any more: it lands on the floor below.
    EXPECT_EQ(log.count("enter", "floor"), 1);
    EXPECT_LT(runner.transform().position().y, -8);
  }
}

TEST_F(Physics, DestroyedObjectEndsContactAndItsHandlesTestFalse) {
  Box("floor", Vec3(0, -10.5f, 0), Vec3(20, 1, 20), "floor");
  Box("crate", Vec3(0, -0.5f, 0), Vec3(4, 1, 4), "die");
  GameObject& runner = Runner(Vec3(0, 1.2f, 0));
  ContactLog& log = Watch(runner);
  Ref<GameObject> kept;
  log.react = [&](const Seen& s) {
    if (s.phase == "enter" && s.other == "crate") kept = s.otherRef;
    if (s.phase == "stay" && s.other == "crate" && log.count("stay") == 2) Destroy(s.otherRef);
  };
  Engine::RunFrames(150);
  ASSERT_EQ(log.count("exit"), 1);
  const Seen& exit = *log.first("exit");
  EXPECT_EQ(exit.other, "");
  EXPECT_FALSE(exit.otherRef);
  EXPECT_EQ(exit.otherCollider, nullptr);
  EXPECT_EQ(exit.tag, "die");  // the tag it had when it went
  EXPECT_FALSE(kept);
  EXPECT_EQ(log.count("stay", "crate"), 2);
  EXPECT_EQ(log.count("enter", "floor"), 1);
}

TEST_F(Physics, HandlersMayDestroyDisableAndReshapeWhileEventsAreDelivered) {
  Ground();
  GameObject& runner = Runner(Vec3(0, 0.97f, 0), false);
  ContactLog& log = Watch(runner);
  std::vector<GameObject*> coins;
  for (int i = 0; i < 3; ++i) {
    GameObject& coin = GameObject::Create("coin" + std::to_string(i));
    coin.setTag("coin");
    coin.transform().setPosition(Vec3(0, 0.8f, 0.2f * i));
    auto& sphere = coin.AddComponent<SphereCollider>();
    sphere.setRadius(0.3f);
    sphere.setIsTrigger(true);
    coins.push_back(&coin);
  }
  // The first coin's handler destroys the second, switches off the third and rolls the runner.
  log.react = [&](const Seen& s) {
    if (s.phase != "tenter" || s.other != "coin0") return;
    Destroy(coins[1]);
    coins[2]->GetComponent<SphereCollider>()->setEnabled(false);
    runner.GetComponent<CapsuleCollider>()->SetShape(Vec3(0, -0.45f, 0), 0.46f, 1);
  };
  Engine::RunFrames(3);
  // All three were collected in the same step and all three are told, in creation order.
  ASSERT_GE(log.seen.size(), 3u);
  EXPECT_EQ(log.seen[0].other, "coin0");
  EXPECT_EQ(log.seen[1].other, "coin1");
  EXPECT_EQ(log.seen[2].other, "coin2");
  // The switched-off coin ends; the destroyed one has no collider left to hand over.
  EXPECT_EQ(log.count("texit", "coin2"), 1);
  EXPECT_EQ(log.count("texit", "coin1"), 0);
  EXPECT_EQ(log.count("tstay", "coin1") + log.count("tstay", "coin2"), 0);
  EXPECT_GE(log.count("tstay", "coin0"), 1);
  EXPECT_FLOAT_EQ(runner.GetComponent<CapsuleCollider>()->height(), 1);
}

TEST_F(Physics, GravityChangesReachExistingBodiesThatUseIt) {
  GameObject& falling = Runner(Vec3(0, 50, 0));
  GameObject& floating = Runner(Vec3(5, 50, 0), false);
  Engine::RunFrames(30);
  const float vy = falling.GetComponent<Rigidbody>()->velocity().y;
  EXPECT_NEAR(vy, -9.81f * 0.5f, 0.05f);
  PhysicsWorld::setGravity(Vec3(0, 20, 0));
  Engine::RunFrames(30);
  EXPECT_NEAR(falling.GetComponent<Rigidbody>()->velocity().y, vy + 10, 0.05f);
  EXPECT_NEAR(floating.transform().position().y, 50, 1e-4f);
  // Turning gravity back on for a body picks up the world's current value.
  floating.GetComponent<Rigidbody>()->setUseGravity(true);
  Engine::RunFrames(30);
  EXPECT_NEAR(floating.GetComponent<Rigidbody>()->velocity().y, 10, 0.05f);

  Log::StartCapture();
  Log::SetEchoToStderr(false);
  PhysicsWorld::setGravity(Vec3(0, NAN, 0));
  Log::SetEchoToStderr(true);
  EXPECT_TRUE(Log::CapturedContains("gravity must be finite"));
  EXPECT_EQ(PhysicsWorld::gravity(), Vec3(0, 20, 0));
  Engine::Shutdown();
  EXPECT_EQ(PhysicsWorld::gravity(), Vec3(0, PhysicsWorld::kDefaultGravityY, 0));
}

TEST_F(Physics, MassZeroIsAVeryLightBodyThatStillFallsAndLands) {
  Ground();
  GameObject& runner = Runner(Vec3(0, 3, 0));
  ContactLog& log = Watch(runner);
  runner.GetComponent<Rigidbody>()->setMass(0);
  Engine::RunFrames(90);
  EXPECT_EQ(log.count("enter", "ground"), 1);
  EXPECT_NEAR(runner.transform().position().y, 0.965f, 0.02f);

  Log::StartCapture();
  Log::SetEchoToStderr(false);
  runner.GetComponent<Rigidbody>()->setMass(-1);
  runner.GetComponent<CapsuleCollider>()->setRadius(NAN);
  runner.GetComponent<Rigidbody>()->setVelocity(Vec3(INFINITY, 0, 0));
  Log::SetEchoToStderr(true);
  EXPECT_TRUE(Log::CapturedContains("mass must be finite and not negative"));
  EXPECT_TRUE(Log::CapturedContains("capsule radius must be finite"));
  EXPECT_TRUE(Log::CapturedContains("velocity must be finite"));
  EXPECT_EQ(runner.GetComponent<Rigidbody>()->mass(), 0);
  EXPECT_FLOAT_EQ(runner.GetComponent<CapsuleCollider>()->radius(), 0.46f);
  Engine::RunFrames(10);
  EXPECT_NEAR(runner.transform().position().y, 0.965f, 0.02f);
}

TEST_F(Physics, FastFallStopsOnAThinFloorButPassesThroughATrigger) {
  Box("floor", Vec3(0, -0.05f, 0), Vec3(10, 0.1f, 10), "floor");
  GameObject& slab = Box("slab", Vec3(0, 10, 0), Vec3(10, 0.1f, 10), "backmap", true);
  ContactLog& slabLog = Watch(slab);
  GameObject& runner = Runner(Vec3(0, 20, 0), false);
  runner.GetComponent<Rigidbody>()->setVelocity(Vec3(0, -400, 0));  // 6.7 units a step
  Engine::RunFrames(2);
  EXPECT_LT(runner.transform().position().y, 8);  // the trigger did not hold it
  Engine::RunFrames(30);
  EXPECT_NEAR(runner.transform().position().y, 0.965f, 0.05f);
  EXPECT_NEAR(runner.GetComponent<Rigidbody>()->velocity().y, 0, 0.05f);
  EXPECT_TRUE(slabLog.seen.empty());  // no step found the body inside the slab
}

TEST_F(Physics, TimeScaleZeroRunsNoStep) {
  Ground();
  GameObject& runner = Runner(Vec3(0, 0.97f, 0));
  ContactLog& log = Watch(runner);
  Engine::RunFrames(20);
  auto& rb = *runner.GetComponent<Rigidbody>();
  rb.setUseGravity(false);
  runner.transform().setPosition(Vec3(0, 5, 0));
  rb.setVelocity(Vec3(1, 2, 3));
  const size_t events = log.seen.size();
  Time::setTimeScale(0);
  Engine::RunFrames(30);
  EXPECT_EQ(log.seen.size(), events);  // not even the end of the contact
  EXPECT_EQ(runner.transform().position(), Vec3(0, 5, 0));
  EXPECT_EQ(rb.velocity(), Vec3(1, 2, 3));
  Time::setTimeScale(1);
  Engine::RunFrames(1);
  EXPECT_EQ(log.count("exit"), 1);
  EXPECT_NEAR(runner.transform().position().z, 3.0f / 60, 1e-4f);
}

TEST_F(Physics, StaticCollidersMovedInABatchAreFoundWhereTheirTransformIs) {
  GameObject& pool = GameObject::Create("pool");
  for (int i = 0; i < 20; ++i)
    Box("piece" + std::to_string(i), Vec3((i % 4) * 2.5f - 3.75f, 0.5f, (i / 4) * 8.0f), Vec3(2, 1, 6), "ship", false,
        &pool);
  Engine::RunFrames(1);
  RaycastHit hit;
  ASSERT_TRUE(PhysicsWorld::Raycast(Vec3(-3.75f, 10, 0), Vec3(0, -1, 0), 100, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "piece0");

  pool.transform().setPosition(Vec3(0, 0, 300));
  EXPECT_FALSE(PhysicsWorld::Raycast(Vec3(-3.75f, 10, 0), Vec3(0, -1, 0), 100, hit));
  ASSERT_TRUE(PhysicsWorld::Raycast(Vec3(-3.75f, 10, 300), Vec3(0, -1, 0), 100, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "piece0");
  EXPECT_NEAR(hit.point.y, 1, 1e-3f);
  EXPECT_NEAR(hit.distance, 9, 1e-3f);
  EXPECT_GT(hit.normal.y, 0.99f);

  // A body dropped there lands on the moved piece.
  GameObject& runner = Runner(Vec3(1.25f, 3, 308));
  ContactLog& log = Watch(runner);
  Engine::RunFrames(60);
  EXPECT_EQ(log.count("enter", "piece6"), 1);
  EXPECT_NEAR(runner.transform().position().y, 1.965f, 0.03f);
  EXPECT_EQ(GameObject::MovedList().size(), 0u);
}

TEST_F(Physics, RaycastFindsTheNearestColliderAndClicksReachItsObject) {
  GameObject& nearBox = Box("near", Vec3(0, 0, 5), Vec3(1, 1, 1));
  nearBox.transform().setLocalScale(Vec3(1, 1, 4));  // front face at z = 3
  Box("far", Vec3(0, 0, 10), Vec3(1, 1, 1));
  GameObject& veil = Box("veil", Vec3(0, 0, 1), Vec3(3, 3, 0.2f), "", true);
  // A collider on a child of a body answers for itself.
  GameObject& body = GameObject::Create("body");
  body.transform().setPosition(Vec3(5, 0, 5));
  body.AddComponent<Rigidbody>().setIsKinematic(true);
  Box("arm", Vec3(5, 0, 2), Vec3(1, 1, 1), "", false, &body);
  Clickable& nearClicks = nearBox.AddComponent<Clickable>();
  Clickable& veilClicks = veil.AddComponent<Clickable>();
  Clickable& offClicks = nearBox.AddComponent<Clickable>();
  offClicks.setEnabled(false);

  RaycastHit hit;
  ASSERT_TRUE(PhysicsWorld::Raycast(Vec3(0, 0, -5), Vec3(0, 0, 2), 100, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "near");
  EXPECT_NEAR(hit.distance, 8, 1e-3f);
  EXPECT_LT(hit.normal.z, -0.99f);
  ASSERT_TRUE(PhysicsWorld::Raycast(Vec3(0, 0, -5), Vec3(0, 0, 1), 100, hit, true));
  EXPECT_EQ(hit.collider->gameObject().name(), "veil");
  EXPECT_FALSE(PhysicsWorld::Raycast(Vec3(0, 0, -5), Vec3(0, 0, 1), 7, hit));  // short of it
  EXPECT_FALSE(PhysicsWorld::Raycast(Vec3(0, 0, -5), Vec3(0), 100, hit));
  ASSERT_TRUE(PhysicsWorld::Raycast(Vec3(5, 0, -5), Vec3(0, 0, 1), 100, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "arm");

  EXPECT_EQ(PhysicsWorld::DispatchClick(Vec3(0, 0, -5), Vec3(0, 0, 1)), &veil);
  EXPECT_EQ(veilClicks.clicks, 1);
  veil.SetActive(false);
  EXPECT_EQ(PhysicsWorld::DispatchClick(Vec3(0, 0, -5), Vec3(0, 0, 1)), &nearBox);
  EXPECT_EQ(nearClicks.clicks, 1);
  EXPECT_EQ(offClicks.clicks, 0);
  EXPECT_EQ(PhysicsWorld::DispatchClick(Vec3(0, 0, -5), Vec3(0, 1, 0)), nullptr);
}

// Tumbling, sliding and stacking through the same inputs twice gives the same run, bit for bit.
TEST_F(Physics, SameInputsGiveTheSameRun) {
  auto run = [] {
    std::vector<float> trace;
    Ground();
    for (int i = 0; i < 5; ++i) Box("step" + std::to_string(i), Vec3(i * 1.5f - 3, 0.25f * i, 2), Vec3(1.4f, 0.5f * i + 0.5f, 1));
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 4; ++i) {
      GameObject& o = Box("crate" + std::to_string(i), Vec3(i - 1.5f, 3 + i, 2 + 0.3f * i), Vec3(0.6f, 0.6f, 0.6f));
      auto& rb = o.AddComponent<Rigidbody>();
      rb.setVelocity(Vec3(0.7f * (i - 1), 0, -0.4f));
      rb.setAngularVelocity(Vec3(1, 2, 0.5f * i));
      bodies.push_back(&o);
    }
    for (int f = 0; f < 120; ++f) {
      Engine::RunFrames(1);
      for (GameObject* o : bodies) {
        const Vec3 p = o->transform().position();
        const Quat q = o->transform().rotation();
        trace.insert(trace.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
      }
    }
    trace.push_back(static_cast<float>(PhysicsWorld::touchingPairs()));
    Engine::Shutdown();
    return trace;
  };
  const std::vector<float> first = run();
  const std::vector<float> second = run();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "at " << i;
  EXPECT_GT(first.back(), 3);  // they did come to rest on things
}

// Coins come and go every frame while the runner passes; once warm the physics storage is reused.
TEST_F(Physics, CollidersThatComeAndGoCostNoHeapOnceWarm) {
  if (!PhysicsMemory::recycles()) GTEST_SKIP() << "storage goes straight to the heap in sanitizer builds";
  Ground();
  GameObject& runner = Runner(Vec3(0, 0.8f, 0));
  ContactLog& log = Watch(runner);
  std::vector<Ref<GameObject>> coins;
  auto frame = [&](int i) {
    const float z = runner.transform().position().z;
    runner.transform().setPosition(Vec3(0, runner.transform().position().y, z + 0.2f));
    GameObject& coin = GameObject::Create("coin");
    coin.setTag("coin");
    coin.transform().setPosition(Vec3(0, 0.8f, z + 2));
    auto& sphere = coin.AddComponent<SphereCollider>();
    sphere.setIsTrigger(true);
    sphere.setRadius(0.3f);
    coins.push_back(Ref<GameObject>(&coin));
    if (coins.size() > 12) {
      Destroy(coins.front());
      coins.erase(coins.begin());
    }
    if (i % 40 == 0) runner.GetComponent<CapsuleCollider>()->SetShape(Vec3(0, i % 80 ? -0.45f : -0.08f, 0), 0.46f, i % 80 ? 1 : 1.77f);
    Engine::RunFrames(1);
  };
  // The library's tables reach their high-water mark within the first ten seconds or so (one
  // pair table grows for the last time some 500 frames in); from then on nothing more is taken.
  for (int i = 0; i < 900; ++i) frame(i);
  const size_t warm = PhysicsMemory::heapAllocations();
  for (int i = 900; i < 2700; ++i) frame(i);
  EXPECT_EQ(PhysicsMemory::heapAllocations(), warm);
  EXPECT_GT(log.count("tenter"), 500);
}

}  // namespace
}  // namespace rr::test
