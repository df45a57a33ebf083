// The order of one frame, which every timed behaviour of the game relies on.
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "support/EngineFixture.h"

namespace rr::test {
namespace {

// Collects one word for each hook or routine step of a Recorder, in the order the engine calls
// them. The tests clear it, run frames and mostly compare the whole list, so an extra, missing or
// misplaced call fails just as a wrong one does. It outlives the single tests, which is why each
// clears it before relying on its content.
std::vector<std::string> journal;

class Recorder : public Component {
 public:
  void Awake() override { journal.push_back("awake"); }
  void OnEnable() override { journal.push_back("enable"); }
  void Start() override {
    // Both routines wait before they write anything, so starting them here adds no word of its
    // own.
    journal.push_back("start");
    StartRoutine(Frames());
    StartRoutine(Physics());
  }
  void FixedUpdate() override { journal.push_back("physics"); }
  void Update() override {
    // The press is folded into the update's word, which shows that queued input has been taken in
    // before Update runs.
    journal.push_back(Input::GetMouseButtonDown(0) ? "update+press" : "update");
  }
  void LateUpdate() override { journal.push_back("late"); }
  void OnDisable() override { journal.push_back("disable"); }
  void OnDestroy() override { journal.push_back("destroy"); }

 private:
  Routine Frames() {
    for (;;) {
      // The loop has no exit of its own: the routine ends only when its component goes.
      co_await NextFrame();
      journal.push_back("routine");
    }
  }
  Routine Physics() {
    for (;;) {
      co_await NextPhysicsStep();
      journal.push_back("routine-physics");
    }
  }
};

class FrameOrder : public EngineFixture {};

TEST_F(FrameOrder, PhysicsInputStartUpdateRoutinesLateThenDestroy) {
  journal.clear();
  GameObject& o = GameObject::Create("recorder");
  o.AddComponent<Recorder>();
  EXPECT_EQ(journal, (std::vector<std::string>{"awake", "enable"}));

  journal.clear();
  Engine::RunFrames(1);  // no start yet during the first physics phase: components start in step 3
  // The routine that waits for the next frame is silent here too, since it was started during this
  // one.
  EXPECT_EQ(journal, (std::vector<std::string>{"start", "update", "late"}));

  journal.clear();
  Input::QueuePress(10, 10);
  Engine::RunFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"physics", "routine-physics", "update+press", "routine", "late"}));

  journal.clear();
  Destroy(&o);
  EXPECT_TRUE(journal.empty()) << "destroy takes effect at the end of the frame";
  Engine::RunFrames(1);
  // The object still gets every step of its last frame, and only then disable followed by destroy.
  EXPECT_EQ(journal, (std::vector<std::string>{"physics", "routine-physics", "update", "routine", "late", "disable",
                                               "destroy"}));
  journal.clear();
  Engine::RunFrames(2);
  EXPECT_TRUE(journal.empty()) << "its routines ended with it";
}

TEST_F(FrameOrder, PhysicsSubStepsFollowTheScaledFrameTime) {
  journal.clear();
  GameObject::Create("recorder").AddComponent<Recorder>();
  Engine::RunFrames(1);
  const auto physicsSteps = [] {
    int n = 0;
    for (auto& e : journal) n += e == "physics";
    return n;
  };
  struct Case {
    float scale;
    double frame;
    int steps;
  };
  for (const Case c : {Case{1.0f, 1.0 / 60, 1}, Case{0.8f, 1.0 / 60, 1}, Case{1.0f, 1.0 / 20, 3},
                       Case{2.0f, 1.0 / 60, 2}, Case{0.0f, 1.0 / 60, 0}}) {
    journal.clear();
    Time::setTimeScale(c.scale);
    Engine::Frame(c.frame);
    EXPECT_EQ(physicsSteps(), c.steps) << "scale " << c.scale << " frame " << c.frame;
    if (c.steps) {
      EXPECT_NEAR(Time::fixedDeltaTime(), c.frame * c.scale / c.steps, 1e-6);
    }
  }
}

class Spawner : public Component {
 public:
  void Update() override {
    // Without this guard each frame would add another recorder, and their words would mix in the
    // journal.
    if (spawned) return;
    spawned = true;
    GameObject::Create("late-comer").AddComponent<Recorder>();
  }
  bool spawned = false;
};

TEST_F(FrameOrder, AComponentMadeDuringAFrameStepStartsBeforeItsFirstStepNextFrame) {
  GameObject::Create("spawner").AddComponent<Spawner>();
  Engine::RunFrames(1);  // spawner starts and makes the late-comer during its update
  // Drops the awake and enable written when the late-comer was made, so the next frame's words
  // stand first.
  journal.clear();
  Engine::RunFrames(1);
  ASSERT_GE(journal.size(), 2u);
  // No "physics" comes before it: a component that has not started is left out of the physics
  // phase.
  EXPECT_EQ(journal[0], "start");
  EXPECT_EQ(journal[1], "update");
}

// A system that adds others while it runs (a web reply handing a picture to the decoder) keeps
// running where it is; what it added starts at the next frame, in the order it was added.
TEST_F(FrameOrder, ASystemAddedWhileTheSystemsRunStartsAtTheNextFrame) {
  std::vector<int> ran;
  int frame = 0;
  Engine::AddFrameStartSystem([&] {
    ran.push_back(0);
    // Enough of them that the list has to grow while this one runs.
    if (frame++ == 0)
      for (int i = 1; i <= 40; ++i) Engine::AddFrameStartSystem([&ran, i] { ran.push_back(i); });
    ran.push_back(-1);  // this one's own state is still there
  });
  Engine::RunFrames(1);
  EXPECT_EQ(ran, (std::vector<int>{0, -1}));
  ran.clear();
  Engine::RunFrames(1);
  ASSERT_EQ(ran.size(), 42u);
  for (int i = 1; i <= 40; ++i) EXPECT_EQ(ran[static_cast<size_t>(i) + 1], i);
}

}  // namespace
}  // namespace rr::test
