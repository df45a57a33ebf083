// Routine timing: sub-frame waits, scaled and real time, time scale 0, the end of the owner, and
// many routines interleaving.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Time.h"
#include "support/EngineFixture.h"

namespace rr::test {
namespace {

// Owns the routines the tests start and adds no behaviour of its own.
class Host : public Component {};

// What a routine leaves behind for its test to check. The routine and its guard write here through
// a raw pointer, so a probe must outlive the routine's frame, not just its last wait.
struct Probe {
  std::vector<uint64_t> frames;  // frame numbers at which the routine went on
  bool ended = false;
  bool frameDestroyed = false;
};

// Marks the probe when the routine's frame is destroyed, however the routine ends.
struct FrameGuard {
  Probe* probe;
  ~FrameGuard() { probe->frameDestroyed = true; }
};

// Records the frame number after each wait. The guard is a local in the coroutine frame, so its
// destructor runs both when the loop finishes and when the frame is destroyed in the middle of a
// wait. Only a finished loop sets ended, so frameDestroyed without ended means the routine was cut
// short.
Routine WaitLoop(Probe* p, double seconds, int rounds, bool realtime = false) {
  FrameGuard guard{p};
  for (int i = 0; i < rounds; ++i) {
    if (realtime) co_await WaitRealtime(seconds);
    else co_await Wait(seconds);
    p->frames.push_back(Time::frameCount());
  }
  p->ended = true;
}

class Routines : public EngineFixture {
 protected:
  // Creates the owner on first use and hands back the same one afterwards, so the routines of one
  // test share a component.
  Host& host() {
    if (!host_) host_ = &GameObject::Create("host").AddComponent<Host>();
    return *host_;
  }
  // A plain cached pointer that does not notice the component's death. A test that shuts the
  // engine down must set it to null before calling host() again.
  Host* host_ = nullptr;
};

TEST_F(Routines, WaitsShorterThanAFrameResumeAtTheNextFrame) {
  // All four are below the 1/60 s of a frame, about 0.0167 s, and zero is among them.
  for (double wait : {0.0, 0.00001, 0.0001, 0.001}) {
    Probe p;
    const uint64_t start = Time::frameCount();
    host().StartRoutine(WaitLoop(&p, wait, 5));
    Engine::RunFrames(5);
    // Five waits take five frames: a wait that is already over still costs one frame, and two
    // never finish in the same one. The start frame is absent because the first wait comes before
    // the first record.
    EXPECT_EQ(p.frames, (std::vector<uint64_t>{start + 1, start + 2, start + 3, start + 4, start + 5})) << wait;
    EXPECT_TRUE(p.ended);
  }
}

TEST_F(Routines, ScaledWaitsCountGameTime) {
  struct Case {
    float scale;
    double wait;
    uint64_t frames;  // frames until it goes on, at 1/60 s a frame
  };
  // Frames are wait × 60 / scale. At scale 0.5 a frame adds 1/120 s of game time, so 0.1 s takes
  // 12 frames; at 0.8, 0.2 × 60 / 0.8 = 15.
  for (const Case c : {Case{1.0f, 0.1, 6}, Case{0.5f, 0.1, 12}, Case{0.8f, 0.2, 15}, Case{1.0f, 1.0, 60}}) {
    Time::setTimeScale(c.scale);
    Probe p;
    const uint64_t start = Time::frameCount();
    host().StartRoutine(WaitLoop(&p, c.wait, 1));
    // The three spare frames let a late routine still record its frame, so the check below can
    // show by how much it missed.
    Engine::RunFrames(static_cast<int>(c.frames) + 3);
    ASSERT_EQ(p.frames.size(), 1u);
    EXPECT_EQ(p.frames[0] - start, c.frames) << "scale " << c.scale << " wait " << c.wait;
  }
}

TEST_F(Routines, TimeScaleZeroHoldsScaledWaitsButNotFramesOrRealTime) {
  Probe scaled, real, tiny;
  host().StartRoutine(WaitLoop(&scaled, 0.1, 1));
  host().StartRoutine(WaitLoop(&tiny, 0.0001, 1));
  host().StartRoutine(WaitLoop(&real, 0.1, 1, /*realtime=*/true));
  int frameSteps = 0;
  struct Counter : Component {
    // Has no initial value, so it must be set before the first Update.
    int* n;
    void Update() override { ++*n; }
  };
  GameObject::Create("counter").AddComponent<Counter>().n = &frameSteps;
  // Set after the routines have started, so all three are already waiting when time stops.
  Time::setTimeScale(0);
  Engine::RunFrames(60);
  EXPECT_TRUE(scaled.frames.empty()) << "a paused game holds scaled waits";
  EXPECT_TRUE(tiny.frames.empty()) << "even ones shorter than a frame";
  EXPECT_EQ(real.frames.size(), 1u) << "real-time waits run through a pause";
  EXPECT_EQ(frameSteps, 60) << "frame steps still run";
  Time::setTimeScale(1);
  // Six frames are exactly 0.1 s at full speed, so the scaled wait needs its whole length now: the
  // 60 paused frames counted for nothing.
  Engine::RunFrames(6);
  EXPECT_EQ(scaled.frames.size(), 1u);
  EXPECT_EQ(tiny.frames.size(), 1u);
}

TEST_F(Routines, EndWithTheirComponentAndNothingElse) {
  Probe p;
  Host& h = host();
  // A thousand waits of 0.05 s last about 3000 frames, far more than this test runs, so the
  // routine cannot end by itself.
  h.StartRoutine(WaitLoop(&p, 0.05, 1000));
  h.setEnabled(false);
  h.gameObject().SetActive(false);
  Engine::RunFrames(30);
  // A 0.05 s wait is three frames, which makes about ten in 30 frames; nine leaves room for
  // rounding.
  EXPECT_GE(p.frames.size(), 9u) << "disabling or hiding does not stop a routine";
  EXPECT_FALSE(p.frameDestroyed);

  Destroy(&h.gameObject());
  Engine::RunFrames(1);
  // Counted after the frame that follows Destroy, so the later comparison covers just the 30
  // frames from here. The component is gone by now, and neither h nor host_ may be used.
  const size_t seen = p.frames.size();
  EXPECT_TRUE(p.frameDestroyed) << "the routine's state is released with its component";
  EXPECT_FALSE(p.ended);
  Engine::RunFrames(30);
  EXPECT_EQ(p.frames.size(), seen);
  EXPECT_EQ(RoutineScheduler::Running(), 0u);
}

Routine Child(std::vector<std::string>* log) {
  log->push_back("child begins");
  co_await Wait(0.05);
  log->push_back("child ends");
}

// Awaiting the child starts it at once, within the same step, and the parent goes on in the frame
// in which the child ends.
Routine Parent(std::vector<std::string>* log) {
  log->push_back("parent begins");
  co_await Child(log);
  log->push_back("parent goes on");
  co_await NextFrame();
  log->push_back("parent ends");
}

TEST_F(Routines, AwaitingARoutineRunsItToItsEndFirst) {
  std::vector<std::string> log;
  RoutineHandle handle = host().StartRoutine(Parent(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"})) << "starting runs to the first wait";
  EXPECT_TRUE(handle.running());
  // The child's 0.05 s are three frames. NextFrame then holds the parent for the fourth.
  Engine::RunFrames(3);
  EXPECT_EQ(log.back(), "parent goes on");
  Engine::RunFrames(1);
  EXPECT_EQ(log.back(), "parent ends");
  EXPECT_FALSE(handle.running());
}

// Each routine awaits the next; the innermost waits a frame, and all of them then end in the same
// frame, innermost first.
Routine Nested(int depth, std::vector<int>* ended) {
  if (depth > 0) co_await Nested(depth - 1, ended);
  else co_await NextFrame();
  ended->push_back(depth);
}

// Going into a child and back out to its parent runs from the scheduler's loop, never as a call
// inside the routine before it: a chain far deeper than the stack could hold nested calls for runs
// in order.
TEST_F(Routines, DeepChainsOfAwaitedRoutinesRunWithoutGrowingTheStack) {
  constexpr int kDepth = 200000;
  std::vector<int> ended;
  RoutineHandle handle = host().StartRoutine(Nested(kDepth, &ended));
  EXPECT_TRUE(ended.empty());
  Engine::RunFrames(1);
  ASSERT_EQ(ended.size(), static_cast<size_t>(kDepth + 1));
  for (int i = 0; i <= kDepth; ++i) ASSERT_EQ(ended[static_cast<size_t>(i)], i);
  EXPECT_FALSE(handle.running());
}

TEST_F(Routines, ManyRoutinesInterleaveInStartOrderEveryTime) {
  // Returns the ids in the order the routines went on. The routines write to a local vector, so
  // they must all be done before it returns: the longest make four waits of 0.078 s, about 20
  // frames, well within the 40 run.
  const auto run = [&] {
    std::vector<int> order;
    // Captures nothing and takes its data as parameters, which are copied into the coroutine
    // frame. Captures would stay in the lambda object, which is gone once run returns.
    auto body = [](std::vector<int>* out, int id, double wait) -> Routine {
      for (int i = 0; i < 4; ++i) {
        co_await Wait(wait);
        out->push_back(id);
      }
    };
    // The waits repeat every seven ids, from 0 to 0.078 s. Ids 0 and 7 both wait 0 s and so first
    // go on in the same frame, which the last check relies on.
    for (int id = 0; id < 150; ++id) host().StartRoutine(body(&order, id, (id % 7) * 0.013));
    Engine::RunFrames(40);
    return order;
  };
  const std::vector<int> first = run();
  Engine::Shutdown();
  // The shutdown destroyed the old host, so the second run must create a new one.
  host_ = nullptr;
  const std::vector<int> second = run();
  // 150 routines with four rounds each.
  EXPECT_EQ(first.size(), 600u);
  EXPECT_EQ(first, second);
  // Within one frame, routines go on in the order they were started.
  EXPECT_LT(std::find(first.begin(), first.end(), 0) - first.begin(),
            std::find(first.begin(), first.end(), 7) - first.begin());
}

TEST_F(Routines, PhysicsStepWaitsFollowSubStepsAndHoldWhenPaused) {
  int steps = 0;
  auto body = [](int* n) -> Routine {
    // Never ends by itself. Each round waits for a later physics step, so the count rises once per
    // step.
    for (;;) {
      co_await NextPhysicsStep();
      ++*n;
    }
  };
  host().StartRoutine(body(&steps));
  Engine::Frame(1.0 / 20);  // three sub-steps
  // One frame of 0.05 s moves the routine on three times, once for each sub-step rather than once
  // for the frame.
  EXPECT_EQ(steps, 3);
  Time::setTimeScale(0);
  Engine::RunFrames(10);
  EXPECT_EQ(steps, 3);
}

}  // namespace
}  // namespace rr::test
